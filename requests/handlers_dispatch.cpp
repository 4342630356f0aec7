// The dispatcher (get_response) and the time-limit runner.
//
// The runner hands the handler, a copy of the record and an interrupt flag to
// a detached worker through one shared block; the caller waits on a condition
// variable until the worker reports or the limit passes. On expiry the caller
// sets the flag and leaves: the worker stops at its next checkInterrupt(), and
// the shared block, with whatever the worker produced, dies with the worker.
// Tested by tests/requests/dispatcher_test.cpp.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "common/interrupt.h"
#include "requests/handlers.h"

namespace vandrel {

namespace {

// Everything one limited run shares between caller and worker.
struct LimitedRun {
  LimitedRun(Handler h, RequestRecord d) : handler(std::move(h)), data(std::move(d)) {}

  const Handler handler;                                   // the worker's own copy
  const RequestRecord data;                                // the worker's own copy
  const orvex::InterruptFlag stop = orvex::makeInterruptFlag();  // set by the caller on expiry
  std::mutex mutex;                                        // guards the three fields below
  std::condition_variable finished;                        // signalled once `done` is set
  bool done = false;                                       // the worker has reported
  std::optional<ResultRecord> result;                      // the handler's record, if it returned
  std::exception_ptr failure;                              // what the handler raised, if it did
};

// Workers still running, abandoned ones included. Never destroyed: a worker
// may still finish while the program's static objects are being destroyed.
struct LiveWorkers {
  std::mutex mutex;                 // guards `count`
  std::condition_variable changed;  // signalled when `count` drops
  int count = 0;                    // started and not yet finished
};

LiveWorkers& liveWorkers() {
  static auto* workers = new LiveWorkers;
  return *workers;
}

void workerStarted() {
  std::lock_guard lock(liveWorkers().mutex);
  ++liveWorkers().count;
}

void workerFinished() {
  {
    std::lock_guard lock(liveWorkers().mutex);
    --liveWorkers().count;
  }
  liveWorkers().changed.notify_all();
}

void runOnWorker(const std::shared_ptr<LimitedRun>& run) {
  orvex::InterruptScope armed(run->stop);
  std::optional<ResultRecord> result;
  std::exception_ptr failure;
  try {
    result = run->handler(run->data);
  } catch (...) {
    // Not swallowed: the caller rethrows it, unless it already gave up.
    failure = std::current_exception();
  }
  {
    std::lock_guard lock(run->mutex);
    run->result = std::move(result);
    run->failure = failure;
    run->done = true;
  }
  run->finished.notify_all();
}

// Waits longer than this (about 30 years) are waited out without bound, so the
// deadline arithmetic cannot overflow.
constexpr double kLongestTimedWait = 1e9;

// The question as a whole number, when it is one (an integral real counts).
std::optional<std::int64_t> questionNumber(const RequestRecord& data) {
  if (auto q = data.integer(field::question)) return q;
  // Reals far outside the question range are left alone: converting them is undefined.
  if (auto r = data.real(field::question); r && std::abs(*r) < 1e9 && *r == std::trunc(*r)) {
    return static_cast<std::int64_t>(*r);
  }
  return std::nullopt;
}

const Handler* handlerFor(std::optional<std::int64_t> question, const HandlerTable& handlers) {
  if (!question) return nullptr;
  switch (*question) {
    case 1:
    case 2:
    case 4:
      return &handlers.satisfaction_maximality;
    case 3:
      return &handlers.construction;
    default:
      return nullptr;
  }
}

// The limit in seconds when the record sets one greater than 0.
std::optional<double> timeLimit(const RequestRecord& data) {
  std::optional<double> limit = data.real(field::time_limit);
  if (limit && *limit > 0) return limit;
  return std::nullopt;
}

}  // namespace

std::optional<ResultRecord> run_with_time_limit(double seconds, const Handler& handler, const RequestRecord& data) {
  auto run = std::make_shared<LimitedRun>(handler, data);
  workerStarted();
  try {
    std::thread([run]() mutable {
      runOnWorker(run);
      run.reset();  // the worker's objects die before it reports its end
      workerFinished();
    }).detach();
  } catch (...) {
    workerFinished();  // no thread could be started; the failure goes on
    throw;
  }

  std::unique_lock lock(run->mutex);
  auto reported = [&] { return run->done; };
  if (seconds <= kLongestTimedWait) {
    const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds > 0 ? seconds : 0.0));
    if (!run->finished.wait_until(lock, std::chrono::steady_clock::now() + wait, reported)) {
      run->stop->store(true);
      return std::nullopt;
    }
  } else {
    run->finished.wait(lock, reported);
  }
  if (run->failure) std::rethrow_exception(run->failure);
  return std::move(run->result);
}

bool wait_for_abandoned_computations(double seconds) {
  LiveWorkers& workers = liveWorkers();
  std::unique_lock lock(workers.mutex);
  const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::clamp(seconds, 0.0, kLongestTimedWait)));
  return workers.changed.wait_for(lock, wait, [&] { return workers.count == 0; });
}

HandlerTable standard_handlers() { return {handle_satisfaction_maximality, handle_construction}; }

ResultRecord get_response(const RequestRecord& data) {
  static const HandlerTable handlers = standard_handlers();
  return get_response(data, handlers);
}

ResultRecord get_response(const RequestRecord& data, const HandlerTable& handlers) {
  if (!filled(data.find(field::question))) return error("Please select a question.");
  if (!filled(data.find(field::property_type))) return error("Please select a property type.");
  const Handler* handler = handlerFor(questionNumber(data), handlers);
  if (handler == nullptr) return ResultRecord{};

  const std::optional<double> limit = timeLimit(data);
  if (!limit) return (*handler)(data);
  std::optional<ResultRecord> result = run_with_time_limit(*limit, *handler, data);
  if (!result) return error("The function timed out.");
  return std::move(*result);
}

}  // namespace vandrel
