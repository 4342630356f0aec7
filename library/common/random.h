// The pseudo-random generator behind every random choice of the library.
//
// One Mersenne Twister per thread, seeded from the system's entropy source on
// first use, so a computation never shares generator state with another
// thread and needs no lock. Code construction reseeds it before every word.
// Tested by tests/library/prax_sampler_test.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace orvex {

namespace detail {
// A full-width seed sequence drawn from std::random_device.
inline std::mt19937_64 freshGenerator() {
  std::random_device device;
  std::array<std::seed_seq::result_type, 8> words{};
  for (auto& word : words) word = device();
  std::seed_seq sequence(words.begin(), words.end());
  return std::mt19937_64(sequence);
}
}  // namespace detail

// The generator of the calling thread.
inline std::mt19937_64& randomGenerator() {
  thread_local std::mt19937_64 generator = detail::freshGenerator();
  return generator;
}

// Starts the calling thread's generator afresh from the entropy source.
inline void reseedRandom() { randomGenerator() = detail::freshGenerator(); }

// Uniform real in [0, 1): the top 53 bits of one draw, so 1 never comes out
// (std::uniform_real_distribution may round up to 1).
inline double uniformReal() { return static_cast<double>(randomGenerator()() >> 11) * 0x1.0p-53; }

// Uniform whole number from lo to hi, both included; lo must not exceed hi.
inline std::int64_t uniformInt(std::int64_t lo, std::int64_t hi) {
  return std::uniform_int_distribution<std::int64_t>(lo, hi)(randomGenerator());
}

}  // namespace orvex
