// The computation's thread: armed, it runs the handler, stores what came of
// it and signals; failures are kept for the caller, never swallowed.
#include "requests/computation_thread.h"

namespace vandrel {

bool Computation::waitFor(std::chrono::steady_clock::duration wait) const {
  std::unique_lock lock(mutex);
  return finished.wait_for(lock, wait, [&] { return done; });
}

std::optional<ResultRecord> Computation::outcome() const {
  std::lock_guard lock(mutex);
  if (failure) std::rethrow_exception(failure);
  return result;
}

namespace {

void compute(Computation& computation, orvex::WorkCounter work) {
  std::optional<ResultRecord> result;
  std::exception_ptr failure;
  {
    const orvex::InterruptScope armed(computation.stop);
    const orvex::WorkCounterScope counted(std::move(work));
    try {
      result = computation.handler(computation.data);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  {
    std::lock_guard lock(computation.mutex);
    computation.result = std::move(result);
    computation.failure = failure;
    computation.done = true;
    if (computation.onDone) computation.onDone();
  }
  computation.finished.notify_all();
}

}  // namespace

std::thread startComputation(const std::shared_ptr<Computation>& computation, orvex::WorkCounter work,
                             std::function<void()> afterwards) {
  return std::thread([computation = computation, work = std::move(work), afterwards = std::move(afterwards)]() mutable {
    compute(*computation, std::move(work));
    computation.reset();  // the thread's objects die before it reports its end
    if (afterwards) afterwards();
  });
}

}  // namespace vandrel
