// The computations the server is running, by the id their client chose: the
// flag that stops each one, the counter of its work and its start, so that
// another request can stop it (DELETE) or read its progress. A watcher
// thread also stops every computation whose client has hung up: it looks at
// each connection a few times per second. It finds a connection's socket on
// its first look, so the many requests answered within moments never pay
// for the search. The same watcher keeps the computations' time limits: a
// computation runs on the thread that took its request, and the watcher
// stops it once its deadline passes, so no request pays for a thread of its
// own.
// Tested by tests/server/server_test.cpp.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/budget.h"
#include "common/interrupt.h"
#include "server/connection_socket.h"

namespace vandrel::server {

struct Progress {
  double elapsedSeconds = 0;  // since the computation started
  std::uint64_t work = 0;     // steps counted by the library so far
  std::uint64_t drawn = 0;    // words a randomized test has drawn so far
  std::uint64_t toDraw = 0;   // words it draws in all; 0 when none runs
};

class RunningRequests {
 public:
  RunningRequests();
  ~RunningRequests();
  RunningRequests(const RunningRequests&) = delete;
  RunningRequests& operator=(const RunningRequests&) = delete;

  struct Entry {
    std::string id;                 // the client's id; may be empty (then not addressable)
    ConnectionEnds ends;            // the client's connection, as the HTTP library names it
    int socket = -1;                // its descriptor once the watcher looked: -1 when none, kNotSearched before
    orvex::InterruptFlag stop = orvex::makeInterruptFlag();  // set to stop the computation
    orvex::WorkCounter work = orvex::makeWorkCounter();      // advanced by the computation
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> deadline;  // when the watcher stops it; none: no limit
    bool timedOut = false;          // the watcher stopped it at its deadline (and nothing had stopped it before)
  };

  // Registers a computation for the lifetime of the handle.
  class Handle {
   public:
    Handle(RunningRequests& owner, std::list<Entry>::iterator entry) : owner_(owner), entry_(entry) {}
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    const Entry& entry() const { return *entry_; }
    // Starts the time limit: the computation is stopped `seconds` from now
    // (a limit too long to wait for is none).
    void startClock(double seconds);
    // Ends the time limit; true when it had passed and stopped the
    // computation, whose flag is then cleared for the work that follows.
    bool stopClock();

   private:
    RunningRequests& owner_;               // the registry it leaves on destruction
    std::list<Entry>::iterator entry_;     // stable while registered
  };
  std::unique_ptr<Handle> add(std::string id, ConnectionEnds ends);

  // Stops every computation with the id; false when none runs.
  bool stop(const std::string& id);
  // The progress of the computation with the id, if one runs.
  std::optional<Progress> progress(const std::string& id) const;

 private:
  void watchConnections();

  mutable std::mutex mutex_;            // guards entries_, closing_, nextLook_ and rewatch_
  std::list<Entry> entries_;            // running computations; iterators stay valid
  bool closing_ = false;                // tells the watcher to end
  std::chrono::steady_clock::time_point nextLook_;  // when the watcher wakes next, unless woken
  bool rewatch_ = false;                // a deadline before nextLook_ arrived; the watcher plans again
  static constexpr int kNotSearched = -2;  // Entry::socket before the watcher looked for it
  std::condition_variable wake_;        // wakes the watcher to end or to plan again
  std::thread watcher_;                 // stops the computations of clients that left
};

}  // namespace vandrel::server
