// One request answered on a thread of its own, armed for interruption: the
// block the caller and the thread share, and the thread that fills it. The
// dispatcher's time limit and the window's background requests both run
// their computations this way.
// Tested by tests/requests/dispatcher_test.cpp and tests/app/window_test.cpp.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "common/budget.h"
#include "common/interrupt.h"
#include "requests/records.h"

namespace vandrel {

using Handler = std::function<ResultRecord(const RequestRecord&)>;

// Everything one computation shares between its caller and its thread. The
// thread owns copies of the handler and the record, so it shares nothing
// with later requests and may outlive its caller.
struct Computation {
  Computation(Handler h, RequestRecord d) : handler(std::move(h)), data(std::move(d)) {}

  const Handler handler;
  const RequestRecord data;
  const orvex::InterruptFlag stop = orvex::makeInterruptFlag();  // set to stop the thread at its next check
  mutable std::mutex mutex;                                      // guards the fields below
  mutable std::condition_variable finished;                      // signalled once `done` is set
  bool done = false;                                             // the thread has stored its outcome
  std::optional<ResultRecord> result;                            // the handler's record, if it returned
  std::exception_ptr failure;                                    // what the handler raised, if it did
  std::function<void()> onDone;  // called by the thread under `mutex` once done; cleared to unhook

  // Waits at most `wait` for the outcome; true when it is there.
  bool waitFor(std::chrono::steady_clock::duration wait) const;
  // Once done: the record, or the handler's failure rethrown.
  std::optional<ResultRecord> outcome() const;
};

// Starts the computation's thread: the handler runs armed with the stop flag
// and counts its work into `work` (none when null); its outcome is stored and
// onDone called. The thread then drops its share of the block and calls
// `afterwards`, if given. The caller joins or detaches the thread.
std::thread startComputation(const std::shared_ptr<Computation>& computation, orvex::WorkCounter work,
                             std::function<void()> afterwards = {});

}  // namespace vandrel
