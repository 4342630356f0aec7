// Running a library computation for Python: on a pooled worker thread, with the GIL
// released, under a memory budget and an optional time limit. The calling
// thread watches the clock and, every few milliseconds, Python's signal
// handlers; Ctrl+C or the end of the time limit sets the worker's interrupt
// flag, so the computation stops at its next orvex::checkInterrupt(). The
// caller then raises KeyboardInterrupt (the pending Python error) or
// TimeLimitReached; a spent budget gives MemoryLimitReached.
// Tested by tests/python/test_limits.py.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace vandrel::python {

// The limits of one call, as the keyword arguments time_limit= and memory_limit= give them.
struct Limits {
  std::optional<double> seconds;  // none: no time limit
  std::size_t memoryBytes;        // the budget of the computation
};

// The limits of a call: none for the time limit is no limit; none for the
// memory is the request layer's default. Throws std::invalid_argument
// (ValueError) for a time limit that is not positive or a memory limit of 0.
Limits limitsOf(std::optional<double> seconds, std::optional<std::size_t> memoryBytes);

// The same sentences as the request layer's refusals, so a library call and
// a request fail alike.
class TimeLimitReached : public std::runtime_error {
 public:
  TimeLimitReached() : std::runtime_error("The function timed out.") {}
};
class MemoryLimitReached : public std::runtime_error {
 public:
  MemoryLimitReached() : std::runtime_error("There is not enough memory to answer this request.") {}
};

// Runs `work` as described above; called with the GIL held, returns with it
// held. A failure `work` raises is raised again here.
void runReleased(const Limits& limits, const std::function<void()>& work);

}  // namespace vandrel::python
