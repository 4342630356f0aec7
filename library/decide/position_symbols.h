// Pruning of the shared-output search: which symbols the words from an
// automaton state can have at each of their first positions.
//
// Two runs that read their words in step from now on, so that the two words
// still to be read have one length and differ in at most k positions
// (diverging_runs.h), can only reach acceptance when the two word states
// accept such a pair. At a position where the states allow no common symbol
// the words differ; positions below the shorter state's least remaining
// length lie inside both words. Each state keeps one bit per (position,
// symbol) for the first 64 / |symbols| positions, so the test is a few word
// operations. It is necessary, never sufficient: pruning with it never
// changes an answer, and for words far apart it ends their pair at once.
// Tested by tests/library/decide_test.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "common/budget.h"
#include "decide/compiled.h"
#include "decide/length_bounds.h"

namespace orvex::decide {

class PositionSymbols {
 public:
  PositionSymbols(const CompiledAutomaton& automaton, MemoryCharge& charge);
  // Whether the two states may accept words of one length that differ in at
  // most `differences` positions, given their remaining lengths.
  bool mayDifferIn(std::uint32_t p1, std::uint32_t p2, const LengthRange& lengths1, const LengthRange& lengths2,
                   unsigned differences) const;

 private:
  std::uint32_t width_ = 0;               // symbols of the automaton; 0 when too many to track
  std::uint32_t positions_ = 0;           // positions tracked: 64 / width_
  std::vector<std::uint32_t> local_;      // symbol id -> its bit within a position
  std::vector<std::uint64_t> masks_;      // state -> bit position * width_ + symbol
};

}  // namespace orvex::decide
