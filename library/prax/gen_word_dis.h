// GenWordDis: the random word sampler of the approximate maximality test.
// A draw picks a length from a PDistribution through a cumulative table and
// then each symbol uniformly; lengths too long to consider yield none.
// Tested by tests/library/prax_sampler_test.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/budget.h"
#include "common/word.h"
#include "prax/distributions.h"

namespace orvex {

// The longest maximal length a sampler accepts: its table holds one real per
// length, so larger values are refused before anything is allocated.
inline constexpr std::int64_t MAX_SAMPLER_LENGTH = 10'000'000;

// The sample size of a test with error bound e: ceil(9.53206 / e).
// OrvexGeneralError for a bound that is not positive or too small to count.
std::int64_t praxSampleSize(double e);

class GenWordDis {
 public:
  // Sampler over the alphabet `alf` with length distribution `f` for the
  // error bound e (> 0); `strict` builds the table at once. Refuses, with
  // OrvexGeneralError, a bound that is not positive or too small to count
  // draws, a maximal length over MAX_SAMPLER_LENGTH, and a maximal length
  // that leaves no length of positive probability to draw (a test on such a
  // sampler would draw nothing and answer without looking). The table is
  // charged to the memory budget of the constructing thread, so a sampler
  // can be neither copied nor moved.
  GenWordDis(std::shared_ptr<const PDistribution> f, const std::set<std::string>& alf, double e,
             bool strict = false);

  // One draw: a word of length 1 to max_length - 1, or none.
  std::optional<Word> next();
  // (n_tries, max_length).
  std::pair<std::int64_t, std::int64_t> prax_parameters() const { return {n_tries_, max_length_}; }
  // Builds the cumulative table if it is missing.
  void precompute();
  // The smallest length k in (mi, ma + 1] whose table entry k - 1 is at least
  // r, by binary search over the built table; first called with 0 and max_length.
  std::int64_t _find(double r, std::int64_t mi, std::int64_t ma) const;

  const std::vector<std::string>& sigma() const { return sigma_; }
  const PDistribution& pd() const { return *pd_; }
  std::int64_t n_tries() const { return n_tries_; }
  std::int64_t max_length() const { return max_length_; }
  const std::optional<std::vector<double>>& dist() const { return dist_; }

 private:
  std::int64_t computeMaxLength(double e) const;
  // Whether some length 1 .. max_length - 1 has positive probability.
  bool drawsSomeWordP() const;

  std::vector<std::string> sigma_;           // the alphabet, in the set's order
  std::shared_ptr<const PDistribution> pd_;  // the length distribution; never null
  std::int64_t n_tries_;                     // sample size of a test: ceil(9.53206 / e)
  std::int64_t max_length_;                  // lengths 1 .. max_length - 1 are drawn; one has positive probability
  MemoryCharge tableCharge_;                 // the bytes of dist_, once built
  WorkTicker ticker_;                        // counts the draws and their symbols
  std::optional<std::vector<double>> dist_;  // entry i: P(length 1 .. i + 1); last entry 1; max_length entries
};

}  // namespace orvex
