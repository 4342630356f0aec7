// Memory budget of long computations, and the work counter that keeps them
// interruptible.
//
// A computation that may grow without bound (products, subset constructions,
// derivative automata, the decision searches) counts the bytes of the tables
// it holds against the budget of its thread through MemoryCharge objects. Past
// the budget the charge throws MemoryBudgetExceeded, a std::bad_alloc, so every
// caller that already answers "out of memory" answers it here too, long before
// the machine runs short. A runner arms a thread with its own budget through a
// MemoryBudgetScope (the request layer gives each request one); charges on a
// thread that was never armed are counted without a limit. A runner may also
// arm a thread with a WorkCounter, which the WorkTickers of that thread
// advance, to show on another thread how much work was done so far.
// Tested by tests/library/common_test.cpp.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "common/interrupt.h"

namespace orvex {

// Thrown when a charge would take the thread's budget past its limit.
class MemoryBudgetExceeded : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "Memory budget exceeded"; }
};

// Bytes one computation may hold at once, and how many it holds now.
class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t limitBytes) : limit_(limitBytes) {}
  // Adds to the bytes held; MemoryBudgetExceeded (nothing added) past the limit.
  void charge(std::size_t bytes) {
    if (bytes > limit_ - used_) throw MemoryBudgetExceeded();
    used_ += bytes;
  }
  void release(std::size_t bytes) { used_ -= bytes < used_ ? bytes : used_; }
  std::size_t used() const { return used_; }
  std::size_t limit() const { return limit_; }

 private:
  std::size_t limit_;     // the most bytes that may be held
  std::size_t used_ = 0;  // bytes held now; never above limit_
};

namespace detail {
// Budget of the current thread; null when no runner armed one.
inline thread_local MemoryBudget* armedMemoryBudget = nullptr;
// The budget of threads that were never armed: no limit.
inline MemoryBudget& unarmedMemoryBudget() {
  thread_local MemoryBudget budget(static_cast<std::size_t>(-1));
  return budget;
}
}  // namespace detail

// The budget that charges on this thread go to.
inline MemoryBudget& currentMemoryBudget() {
  MemoryBudget* budget = detail::armedMemoryBudget;
  return budget != nullptr ? *budget : detail::unarmedMemoryBudget();
}

// Arms the current thread with a budget for the scope's lifetime; scopes nest.
class MemoryBudgetScope {
 public:
  explicit MemoryBudgetScope(std::shared_ptr<MemoryBudget> budget)
      : budget_(std::move(budget)), previous_(detail::armedMemoryBudget) {
    detail::armedMemoryBudget = budget_.get();
  }
  ~MemoryBudgetScope() { detail::armedMemoryBudget = previous_; }
  MemoryBudgetScope(const MemoryBudgetScope&) = delete;
  MemoryBudgetScope& operator=(const MemoryBudgetScope&) = delete;

 private:
  std::shared_ptr<MemoryBudget> budget_;  // kept alive while armed
  MemoryBudget* previous_;                // restored when the scope ends
};

// The bytes one table (or one computation) holds, charged to the budget of the
// thread that created it and given back when it dies. Grow it as the table
// grows: `reserve` before allocating, so the budget refuses first.
class MemoryCharge {
 public:
  MemoryCharge() : budget_(&currentMemoryBudget()) {}
  ~MemoryCharge() { budget_->release(bytes_); }
  MemoryCharge(const MemoryCharge&) = delete;
  MemoryCharge& operator=(const MemoryCharge&) = delete;

  // Charges `bytes` more.
  void add(std::size_t bytes) {
    budget_->charge(bytes);
    bytes_ += bytes;
  }
  // Charges or gives back the difference, so that `bytes` in all are held.
  void setTo(std::size_t bytes) {
    if (bytes > bytes_) {
      add(bytes - bytes_);
    } else {
      budget_->release(bytes_ - bytes);
      bytes_ = bytes;
    }
  }
  std::size_t bytes() const { return bytes_; }

 private:
  MemoryBudget* budget_;   // the budget of the creating thread; outlives the charge
  std::size_t bytes_ = 0;  // charged and not yet given back
};

// What the computations armed with it have done so far; read from any thread
// (a window showing progress).
struct WorkProgress {
  std::atomic<std::uint64_t> steps{0};   // units of work done
  std::atomic<std::uint64_t> drawn{0};   // words a randomized test has drawn
  std::atomic<std::uint64_t> toDraw{0};  // words that test draws in all; 0 when none runs

  std::uint64_t load(std::memory_order order = std::memory_order_seq_cst) const { return steps.load(order); }
};
using WorkCounter = std::shared_ptr<WorkProgress>;

inline WorkCounter makeWorkCounter() { return std::make_shared<WorkProgress>(); }

namespace detail {
// Counter of the current thread; null when no runner armed one.
inline thread_local WorkCounter armedWorkCounter;
}  // namespace detail

// The counter of the current thread (null when none), so a runner can arm the
// threads it starts with the same one.
inline const WorkCounter& currentWorkCounter() { return detail::armedWorkCounter; }

// Adds units of work to the counter of the current thread, if it has one.
inline void reportWork(std::size_t units) {
  if (WorkProgress* progress = detail::armedWorkCounter.get()) {
    progress->steps.fetch_add(units, std::memory_order_relaxed);
  }
}

// Tells the counter of the current thread, if it has one, how many of its
// words a randomized test has drawn so far.
inline void reportDraws(std::uint64_t drawn, std::uint64_t toDraw) {
  if (WorkProgress* progress = detail::armedWorkCounter.get()) {
    progress->toDraw.store(toDraw, std::memory_order_relaxed);
    progress->drawn.store(drawn, std::memory_order_relaxed);
  }
}

// Arms the current thread with a counter for the scope's lifetime; scopes nest.
class WorkCounterScope {
 public:
  explicit WorkCounterScope(WorkCounter counter) : previous_(std::move(detail::armedWorkCounter)) {
    detail::armedWorkCounter = std::move(counter);
  }
  ~WorkCounterScope() { detail::armedWorkCounter = std::move(previous_); }
  WorkCounterScope(const WorkCounterScope&) = delete;
  WorkCounterScope& operator=(const WorkCounterScope&) = delete;

 private:
  WorkCounter previous_;  // restored when the scope ends
};

// Counts units of work (arcs created, elements visited) and checks for
// interruption once per kInterruptEvery units, so that a loop whose single
// steps can be huge (a state with a million arcs) still stops promptly. The
// units also go to the thread's work counter at each check.
class WorkTicker {
 public:
  static constexpr std::size_t kInterruptEvery = 4096;
  void tick(std::size_t units = 1) {
    pending_ += units;
    if (pending_ >= kInterruptEvery) {
      reportWork(pending_);
      pending_ = 0;
      checkInterrupt();
    }
  }

 private:
  std::size_t pending_ = 0;  // units since the last check
};

}  // namespace orvex
