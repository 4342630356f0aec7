// Tested by tests/python/test_limits.py.
#include "python/core/run_call.h"

#include <pybind11/pybind11.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include <pthread.h>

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

// Threads kept for the computations: starting a thread per call would cost
// more than a small request itself. A worker is added when none is idle, so
// concurrent callers never wait for each other; idle workers wait for the
// next job. The pool is never destroyed (its threads may still wait at exit),
// and a child process made by fork starts a new one, as it has no threads.
class Workers {
 public:
  static Workers& instance() {
    static const bool registered = (pthread_atfork(nullptr, nullptr, [] { current = new Workers; }), true);
    (void)registered;
    if (current == nullptr) current = new Workers;
    return *current;
  }

  void submit(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (idle_ > 0) {
      wake_.notify_one();
    } else {
      std::thread([this] { serve(); }).detach();
    }
  }

 private:
  void serve() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        wake_.wait(lock, [this] { return !jobs_.empty(); });
        --idle_;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  static inline Workers* current = nullptr;  // the pool of this process
  std::mutex mutex_;                         // guards jobs_ and idle_
  std::condition_variable wake_;             // a job was added
  std::deque<std::function<void()>> jobs_;   // submitted, not yet taken
  std::size_t idle_ = 0;                     // workers waiting for a job
};

// One call's computation as the worker and the watching caller share it.
struct Call {
  std::mutex mutex;                   // guards done
  std::condition_variable finished;   // done became true
  bool done = false;
  std::exception_ptr failure;         // what the computation raised; read after done
};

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

Clock::time_point deadlineOf(const Limits& limits) {
  if (!limits.seconds) return Clock::time_point::max();
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*limits.seconds));
}

// Waits for the call to finish, setting the flag on Ctrl+C or at the deadline.
Watch watch(Call& call, const orvex::InterruptFlag& flag, Clock::time_point deadline) {
  Watch seen;
  std::unique_lock lock(call.mutex);
  while (!call.done) {
    call.finished.wait_until(lock, std::min(Clock::now() + kSignalPoll, deadline));
    if (call.done || flag->load()) continue;  // once asked to stop, only wait for the worker
    if (Clock::now() >= deadline) {
      seen.timedOut = true;
      flag->store(true);
      continue;
    }
    lock.unlock();
    seen.signalled = pythonSignalRaised();
    lock.lock();
    if (seen.signalled) flag->store(true);
  }
  return seen;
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
  const auto call = std::make_shared<Call>();  // shared: the worker may outlive this frame by a few instructions
  Watch seen;
  {
    py::gil_scoped_release released;
    Workers::instance().submit([call, flag, budget, &work] {
      {
        orvex::InterruptScope armed(flag);
        orvex::MemoryBudgetScope budgeted(budget);
        try {
          work();  // `work` lives until done is seen
        } catch (...) {
          call->failure = std::current_exception();  // raised again on the caller's thread
        }
      }
      std::lock_guard lock(call->mutex);
      call->done = true;
      call->finished.notify_one();
    });
    seen = watch(*call, flag, deadlineOf(limits));
  }
  if (seen.signalled) throw py::error_already_set();
  if (!call->failure) return;  // finished, even if just past the limit
  try {
    std::rethrow_exception(call->failure);
  } catch (const orvex::Interrupted&) {
    if (seen.timedOut) throw TimeLimitReached();
    throw;
  } catch (const std::bad_alloc&) {
    throw MemoryLimitReached();
  }
}

}  // namespace vandrel::python
