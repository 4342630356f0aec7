// Tested by tests/python/test_limits.py.
#include "python/core/run_call.h"

#include <pybind11/pybind11.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "common/budget.h"
#include "common/interrupt.h"
#include "requests/handlers.h"

namespace py = pybind11;

namespace vandrel::python {

namespace {

using Clock = std::chrono::steady_clock;

// How often the watcher looks at Python's signals: Ctrl+C feels immediate.
constexpr auto kSignalPoll = std::chrono::milliseconds(10);
// Time limits beyond this are no limit (the deadline would overflow the clock).
constexpr double kLongestLimitSeconds = 1e9;

// What the watcher saw while the worker ran.
struct Watch {
  bool signalled = false;  // a Python signal handler raised (Ctrl+C): its error is pending
  bool timedOut = false;   // the time limit ended first
};

// Whether a Python signal handler raised; takes the GIL for the check.
bool pythonSignalRaised() {
  py::gil_scoped_acquire held;
  return PyErr_CheckSignals() != 0;
}

}  // namespace

Limits limitsOf(std::optional<double> seconds, std::optional<std::size_t> memoryBytes) {
  if (seconds && !(*seconds > 0)) throw std::invalid_argument("time_limit must be a positive number of seconds.");
  if (memoryBytes && *memoryBytes == 0) throw std::invalid_argument("memory_limit must be a positive number of bytes.");
  if (seconds && *seconds > kLongestLimitSeconds) seconds.reset();
  return Limits{seconds, memoryBytes.value_or(default_memory_limit())};
}

void runReleased(const Limits& limits, const std::function<void()>& work) {
  const orvex::InterruptFlag flag = orvex::makeInterruptFlag();
  const auto budget = std::make_shared<orvex::MemoryBudget>(limits.memoryBytes);
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;  // guarded by mutex
  Watch watch;
  {
    py::gil_scoped_release released;
    std::thread worker([&] {
      {
        orvex::InterruptScope armed(flag);
        orvex::MemoryBudgetScope budgeted(budget);
        try {
          work();
        } catch (...) {
          failure = std::current_exception();  // raised again on the caller's thread
        }
      }
      std::lock_guard lock(mutex);
      done = true;
      finished.notify_one();
    });
    const Clock::time_point deadline =
        limits.seconds ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(*limits.seconds))
                       : Clock::time_point::max();
    std::unique_lock lock(mutex);
    while (!done) {
      finished.wait_until(lock, std::min(Clock::now() + kSignalPoll, deadline));
      if (done || flag->load()) continue;  // once asked to stop, only wait for the worker
      if (Clock::now() >= deadline) {
        watch.timedOut = true;
        flag->store(true);
        continue;
      }
      lock.unlock();
      watch.signalled = pythonSignalRaised();
      lock.lock();
      if (watch.signalled) flag->store(true);
    }
    lock.unlock();
    worker.join();
  }
  if (watch.signalled) throw py::error_already_set();
  if (!failure) return;  // finished, even if just past the limit
  try {
    std::rethrow_exception(failure);
  } catch (const orvex::Interrupted&) {
    if (watch.timedOut) throw TimeLimitReached();
    throw;
  } catch (const std::bad_alloc&) {
    throw MemoryLimitReached();
  }
}

}  // namespace vandrel::python
