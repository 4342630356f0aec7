// The dispatcher (get_response), the time-limit runner and the memory budget
// of each request.
//
// The runner hands the handler and a copy of the record to a detached worker
// (a Computation); the caller waits until the worker reports or the limit
// passes. On expiry the caller sets the stop flag and leaves: the worker stops
// at its next checkInterrupt(), and the shared block, with whatever the
// worker produced, dies with the worker.
// Every request runs its handler inside a fresh memory budget armed on the
// thread that computes it, so a spent budget is answered as an error record
// on either path and leaves nothing charged for the next request.
// Tested by tests/requests/dispatcher_test.cpp.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include <unistd.h>

#include "common/budget.h"
#include "common/interrupt.h"
#include "requests/catalogue.h"
#include "requests/computation_thread.h"
#include "requests/handlers.h"
#include "requests/quenta_shared.h"

namespace vandrel {

namespace {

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

// Waits longer than this (about 30 years) are waited out without bound, so the
// deadline arithmetic cannot overflow.
constexpr double kLongestTimedWait = 1e9;

// How often a waiting caller looks at the limit and at its own interruption.
constexpr std::chrono::milliseconds kInterruptPoll{10};

// A whole-number field as a number: an integer, an integral real or a text
// that spells a whole number, as the handlers read such fields.
std::optional<std::int64_t> wholeNumber(const RequestRecord& data, std::string_view name) {
  if (auto number = data.integer(name)) return number;
  if (auto text = data.text(name)) return detail::readWholeNumber(*text);
  // Reals far outside the question range are left alone: converting them is undefined.
  if (auto r = data.real(name); r && std::abs(*r) < 1e9 && *r == std::trunc(*r)) {
    return static_cast<std::int64_t>(*r);
  }
  return std::nullopt;
}

// Whether a question or property field holds a choice: filled, and not a
// text that spells the number of "nothing chosen".
bool chosen(const RequestRecord& data, std::string_view name) {
  static_assert(catalogue::number(catalogue::Question::None) == catalogue::number(catalogue::Property::None));
  return filled(data.find(name)) && wholeNumber(data, name) != catalogue::number(catalogue::Question::None);
}

const Handler* handlerFor(std::optional<std::int64_t> number, const HandlerTable& handlers) {
  const std::optional<catalogue::Question> question = catalogue::questionOf(number);
  if (!question) return nullptr;
  if (*question == catalogue::Question::Construction) return &handlers.construction;
  return &handlers.satisfaction_maximality;
}

// The limit in seconds when the record sets one greater than 0, as a number
// or as a text that spells one.
std::optional<double> timeLimit(const RequestRecord& data) {
  const std::optional<std::string> text = data.text(field::time_limit);
  const std::optional<double> limit = text ? detail::readReal(*text) : data.real(field::time_limit);
  if (limit && *limit > 0) return limit;
  return std::nullopt;
}

// The handler inside a fresh budget of its own, armed on whichever thread
// runs it; a spent budget (or memory that ran out) becomes the error record.
Handler withMemoryBudget(const Handler& handler, std::size_t memoryLimitBytes) {
  return [handler, memoryLimitBytes](const RequestRecord& data) {
    const orvex::MemoryBudgetScope armed(std::make_shared<orvex::MemoryBudget>(memoryLimitBytes));
    try {
      return handler(data);
    } catch (const std::bad_alloc& spent) {
      // The request's objects are gone by now, and with them its charges.
      return error_for_failure(spent);
    }
  };
}

}  // namespace

std::optional<ResultRecord> run_with_time_limit(double seconds, const Handler& handler, const RequestRecord& data) {
  auto run = std::make_shared<Computation>(handler, data);
  workerStarted();
  try {
    // The caller's work counter goes along, so whoever watches the caller
    // sees the worker's progress.
    startComputation(run, orvex::currentWorkCounter(), workerFinished).detach();
  } catch (...) {
    workerFinished();  // no thread could be started; the failure goes on
    throw;
  }

  std::unique_lock lock(run->mutex);
  auto reported = [&] { return run->done; };
  const bool bounded = seconds <= kLongestTimedWait;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(bounded && seconds > 0 ? seconds : 0.0));
  // The wait is cut in slices so that a caller that is itself interruptible
  // (a window's Stop) passes its interruption on to the worker.
  while (!run->finished.wait_for(lock, kInterruptPoll, reported)) {
    if (orvex::interruptRequested()) {
      run->stop->store(true);
      throw orvex::Interrupted();
    }
    if (bounded && std::chrono::steady_clock::now() >= deadline) {
      run->stop->store(true);
      return std::nullopt;
    }
  }
  lock.unlock();
  return run->outcome();
}

bool wait_for_abandoned_computations(double seconds) {
  LiveWorkers& workers = liveWorkers();
  std::unique_lock lock(workers.mutex);
  const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::clamp(seconds, 0.0, kLongestTimedWait)));
  return workers.changed.wait_for(lock, wait, [&] { return workers.count == 0; });
}

std::size_t default_memory_limit() {
  static const std::size_t limit = [] {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize);
  }();
  return limit;
}

HandlerTable standard_handlers() { return {handle_satisfaction_maximality, handle_construction}; }

ResultRecord get_response(const RequestRecord& data) { return get_response(data, default_memory_limit()); }

ResultRecord get_response(const RequestRecord& data, std::size_t memoryLimitBytes, double spentSeconds) {
  static const HandlerTable handlers = standard_handlers();
  return get_response(data, handlers, memoryLimitBytes, spentSeconds);
}

ResultRecord get_response(const RequestRecord& data, const HandlerTable& handlers) {
  return get_response(data, handlers, default_memory_limit());
}

ResultRecord get_response(const RequestRecord& data, const HandlerTable& handlers, std::size_t memoryLimitBytes,
                          double spentSeconds) {
  if (!chosen(data, field::question)) return error("Please select a question.");
  if (!chosen(data, field::property_type)) return error("Please select a property type.");
  const Handler* handler = handlerFor(wholeNumber(data, field::question), handlers);
  if (handler == nullptr) return ResultRecord{};

  const Handler budgeted = withMemoryBudget(*handler, memoryLimitBytes);
  const std::optional<double> limit = timeLimit(data);
  if (!limit) return budgeted(data);
  const double rest = *limit - std::max(spentSeconds, 0.0);
  if (rest <= 0) return error("The function timed out.");
  std::optional<ResultRecord> result = run_with_time_limit(rest, budgeted, data);
  if (!result) return error("The function timed out.");
  return std::move(*result);
}

}  // namespace vandrel
