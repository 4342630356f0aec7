// Pruning of the shared-output search: the pairs of transducer states from
// which two runs that have read the same word so far can still come to read
// different words while writing the same output.
//
// Two runs keep reading one word as long as every move they make reads the
// same input on both sides: a joint move on arcs with equal outputs and equal
// inputs, or a lone move on an arc that reads and writes nothing. A pair of
// states is diverging when some sequence of such moves leads to a pair with a
// move that reads differently: a joint move with equal outputs and different
// inputs, or a lone move that reads a symbol and writes nothing. A tuple of
// the search whose two words are still equal can lead to a witness only from
// a diverging pair; after a channel's one error both runs copy, and those
// pairs are not diverging.
//
// When every move reachable from a pair keeps the two words aligned (each
// run reads one symbol, or neither does), the words still to be read have
// one length and differ in at most as many positions as the most moves
// reading differently along any path: for a channel of k substitutions, 2k
// before the first error and none once both runs have used theirs. The
// tests ignore the language, so they are necessary, never sufficient, and
// pruning with them never changes an answer.
// Tested by tests/library/decide_test.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "common/budget.h"
#include "decide/bit_matrix.h"
#include "decide/compiled.h"

namespace orvex::decide {

class DivergingRuns {
 public:
  DivergingRuns(const CompiledTransducer& transducer, MemoryCharge& charge);
  static constexpr std::uint8_t kUnbounded = 255;

  bool diverging(std::uint32_t t1, std::uint32_t t2) const {
    if (all_) return true;
    return bits_.test(static_cast<std::uint64_t>(t1) * width_ + t2, 0);
  }
  // The most positions in which the aligned words still to be read can
  // differ, or kUnbounded when a move out of alignment is reachable or a
  // cycle reads differently.
  std::uint8_t mostDifferences(std::uint32_t t1, std::uint32_t t2) const {
    return all_ ? kUnbounded : most_[static_cast<std::uint64_t>(t1) * width_ + t2];
  }

 private:
  void boundDifferences(const CompiledTransducer& transducer, MemoryCharge& charge);

  // Pairs past this many are not analysed: every pair counts as diverging.
  static constexpr std::uint64_t kMostPairs = std::uint64_t{1} << 22;

  bool all_ = false;                 // too many pairs to analyse
  std::uint64_t width_ = 0;          // number of transducer states
  BitMatrix bits_;                   // row t1 * width_ + t2: the pair is diverging; no rows when all_
  std::vector<std::uint8_t> most_;   // pair t1 * width_ + t2 -> mostDifferences
};

}  // namespace orvex::decide
