// `vandrel serve`: the HTTP server in front of the API and the page. A thin
// layer over cpp-httplib: routes, security headers, time-outs, the body
// limit, cross-origin access for one named origin, one log line per request.
// Tested by tests/server/server_test.cpp.
#pragma once

#include <memory>
#include <ostream>
#include <thread>

#include "server/serve_options.h"

namespace httplib {
class Server;
}

namespace vandrel::server {

class Api;

class WebServer {
 public:
  // `log` gets one line per request; it must outlive the server.
  WebServer(const ServeOptions& options, std::ostream& log);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds the address; the port (the chosen one for port 0), or -1 when the
  // address cannot be bound.
  int bind();
  // Serves until stop(); false when serving failed.
  bool serve();
  // Serves on a thread of its own (tests).
  void start();
  void stop();

 private:
  void addRoutes();

  ServeOptions options_;                  // as given
  std::ostream& log_;                     // request log
  std::unique_ptr<Api> api_;              // the endpoints
  std::unique_ptr<httplib::Server> http_; // the library's server
  std::thread serving_;                   // start(): runs serve()
};

// The memory one computation may hold: --memory-limit, or the default share
// of the machine among the workers.
std::size_t computationMemoryLimit(const ServeOptions& options);

// `vandrel serve ARGS`: serves until the process is ended; the exit status.
int runServe(const ServeOptions& options, std::ostream& log);

}  // namespace vandrel::server
