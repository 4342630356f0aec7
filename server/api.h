// The JSON API's computing endpoints, apart from HTTP: each takes the body
// of a request and gives the status, type and body of the reply. Answers are
// the command line's own records, written by its own functions, so a request
// gets the same bytes from both.
// Tested by tests/server/server_test.cpp.
#pragma once

#include <cstddef>
#include <string>

#include "server/admission.h"
#include "server/running_requests.h"

namespace vandrel::server {

struct Reply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
};

// What every computation shares.
struct ComputeLimits {
  double maxTimeSeconds;         // cap on a request's time limit
  std::size_t memoryLimitBytes;  // budget of one computation
};

// The client behind one HTTP request.
struct Caller {
  std::string id;        // the client's request id, or empty
  ConnectionEnds ends;   // its connection, watched for a hang-up
};

class Api {
 public:
  Api(ComputeLimits limits, std::size_t workers, std::size_t queue) : limits_(limits), admission_(workers, queue) {}

  // POST /api/answer: the record the command line prints for the request.
  Reply answer(const std::string& body, const Caller& caller);
  // POST /api/diagram: the SVG of the language automaton with the answer's witnesses.
  Reply diagram(const std::string& body, const Caller& caller);
  // POST /api/check: which texts have an accepted form. Matching a long text
  // takes a while, so a check waits for a worker like a computation does.
  Reply check(const std::string& body);

  RunningRequests& running() { return running_; }
  const Admission& admission() const { return admission_; }

 private:
  const ComputeLimits limits_;  // the server's caps
  Admission admission_;         // places for computations
  RunningRequests running_;     // stoppable, watched computations
};

// A reply holding the error record with the message.
Reply errorReply(int status, const std::string& message);

}  // namespace vandrel::server
