// Cooperative interruption of long computations.
//
// A runner that wants to be able to stop a computation arms the computing
// thread with an InterruptScope holding a shared flag; once the runner sets the
// flag, the next checkInterrupt() on that thread throws Interrupted. Threads
// that were never armed pay one thread-local load per check.
#pragma once

#include <atomic>
#include <exception>
#include <memory>

namespace orvex {

class Interrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "Computation interrupted"; }
};

// The flag a runner sets to ask the armed thread to stop.
using InterruptFlag = std::shared_ptr<std::atomic<bool>>;

inline InterruptFlag makeInterruptFlag() { return std::make_shared<std::atomic<bool>>(false); }

namespace detail {
// Flag watched by the current thread; null when no runner armed it.
inline thread_local std::atomic<bool>* armedInterruptFlag = nullptr;
}  // namespace detail

// Whether the runner of the current thread asked it to stop.
inline bool interruptRequested() {
  const std::atomic<bool>* flag = detail::armedInterruptFlag;
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

// Throws Interrupted when the runner of the current thread asked it to stop.
inline void checkInterrupt() {
  if (interruptRequested()) throw Interrupted();
}

// Arms the current thread with a flag for the scope's lifetime; scopes nest.
class InterruptScope {
 public:
  explicit InterruptScope(InterruptFlag flag)
      : flag_(std::move(flag)), previous_(detail::armedInterruptFlag) {
    detail::armedInterruptFlag = flag_.get();
  }
  ~InterruptScope() { detail::armedInterruptFlag = previous_; }
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

 private:
  InterruptFlag flag_;                  // kept alive while armed
  std::atomic<bool>* previous_;         // restored when the scope ends
};

}  // namespace orvex
