// Length pruning of the decision searches: how long the words still to be
// read from an automaton state can be, and by how much a transducer's input
// can outgrow its output from a state on to acceptance.
//
// A tuple (input state, transducer state, output state) can lead to a
// violation only when some remaining input length a and output length b of
// the two automaton states differ by a shift the transducer state allows.
// For a list of words of one length and a transducer that deletes (prefix,
// infix, hypercode codes), no tuple passes: the search ends at its start.
// The test is necessary for acceptance, never sufficient, so pruning with it
// never changes the answer.
//
// For candidates of one length checked against a code of one length, the
// exact pairs (input length, output length) of each transducer state's runs
// to acceptance are kept too (LengthPairs), for lengths up to a bound.
// Tested by tests/library/decide_test.cpp and
// tests/library/decide_construct_test.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "common/budget.h"
#include "decide/bit_matrix.h"
#include "decide/compiled.h"

namespace orvex::decide {

// A range of whole numbers; the ends may stand for minus or plus infinity.
struct LengthRange {
  static constexpr std::int64_t kInfinity = std::numeric_limits<std::int64_t>::max() / 4;
  std::int64_t low = -kInfinity;
  std::int64_t high = kInfinity;
};

// For each state, the lengths of the words leading from it to a final state.
std::vector<LengthRange> remainingLengths(const CompiledAutomaton& automaton);

// The longest word of the automaton's language (every state useful), given
// its remaining lengths; none when the language is infinite.
std::optional<std::size_t> longestWord(const CompiledAutomaton& automaton, const std::vector<LengthRange>& remaining);

// For each transducer state, the values of |input| - |output| over the runs
// from it to a final state (the full range when the transducer is too large
// to bound them cheaply).
std::vector<LengthRange> lengthShifts(const CompiledTransducer& transducer);

// Whether some a in `input` and b in `output` have a - b in `shift`.
inline bool lengthsAgree(const LengthRange& input, const LengthRange& shift, const LengthRange& output) {
  // a - b ranges over [input.low - output.high, input.high - output.low].
  const std::int64_t low = input.low - output.high;
  const std::int64_t high = input.high - output.low;
  return low <= shift.high && shift.low <= high;
}

// Whether two runs with the given shifts can read words of the two given
// remaining lengths and write one common output: some y >= 0 with
// a1 - y in shift1 and a2 - y in shift2.
inline bool commonOutputLengthP(const LengthRange& first, const LengthRange& shift1, const LengthRange& shift2,
                                const LengthRange& second) {
  const std::int64_t low = std::max({std::int64_t{0}, first.low - shift1.high, second.low - shift2.high});
  const std::int64_t high = std::min(first.high - shift1.low, second.high - shift2.low);
  return low <= high;
}

// For each transducer state, the pairs (input length, output length) of the
// runs from it to a final state, both lengths at most a bound. Not built
// (enabled() false) when the table would be large; callers then go without.
class LengthPairs {
 public:
  LengthPairs(const CompiledTransducer& transducer, std::size_t bound, MemoryCharge& charge);
  bool enabled() const { return bits_.rows() != 0; }
  // Whether a run from the state reads exactly `input` and writes exactly
  // `output` symbols; both at most the bound.
  bool allows(std::uint32_t state, std::size_t input, std::size_t output) const {
    return bits_.test(input * (bound_ + 1) + output, state);
  }

 private:
  std::size_t bound_;  // the longest length kept, on either tape
  BitMatrix bits_;     // cell (input, output) -> the states with such a run; no rows when not built
};

}  // namespace orvex::decide
