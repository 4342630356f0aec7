// The pseudo-random generator the finite-language module draws from when the
// caller gives none: one per thread, seeded from the system's entropy source.
// Kept in this one place so the module can move to the library-wide
// generator by changing the body of flRandomEngine alone.
// Tested through tests/library/fl_random_test.cpp.
#pragma once

#include <random>

namespace orvex::detail {

inline std::mt19937_64& flRandomEngine() {
  thread_local std::mt19937_64 engine = [] {
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
    return std::mt19937_64(seed);
  }();
  return engine;
}

}  // namespace orvex::detail
