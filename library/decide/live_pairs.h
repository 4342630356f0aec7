// Pruning of the decision searches: the pairs (transducer state, automaton
// state) from which the transducer can still reach a final state while one of
// its tapes is read along the automaton to a final state.
//
// A triple (input state, transducer state, output state) can lead to a
// witness only when both of its pairs are live, so the searches never enqueue
// one that is not. The pairs are found backwards from the final pairs, in time
// linear in the product of the two operands' sizes at worst and usually far
// less: for a prefix test on a trie, only the pairs near the ends of words.
// The live pairs of a transducer with one word on its output tape (pairs
// with the word's positions) are found the same way, per word.
// Tested by tests/library/decide_test.cpp and
// tests/library/decide_construct_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/budget.h"
#include "decide/bit_matrix.h"
#include "decide/compiled.h"
#include "decide/reverse_arcs.h"

namespace orvex::decide {

// Which tape of the transducer is read along the automaton.
enum class Tape { Input, Output };

// An arc into a state: its label and where it comes from.
struct IncomingArc {
  std::uint32_t label;
  std::uint32_t source;
};
// The arcs into each state, sorted by (label, source) within each state.
// Built once per automaton and shared by its live pairs.
using IncomingArcs = ReverseArcs<IncomingArc>;
IncomingArcs incomingArcs(const CompiledAutomaton& automaton, MemoryCharge& charge);

class LivePairs {
 public:
  LivePairs(const CompiledTransducer& transducer, const CompiledAutomaton& automaton,
            const IncomingArcs& intoAutomaton, Tape tape, MemoryCharge& charge);
  bool live(std::uint32_t transducerState, std::uint32_t automatonState) const {
    return bits_.test(transducerState, automatonState);
  }

 private:
  BitMatrix bits_;  // (transducer state, automaton state) -> live
};

// The pairs (transducer state, position) from which the transducer can reach
// a final state writing exactly the rest of one word on its output tape (its
// input tape unconstrained). Computed on first use after each reset.
class WordLivePairs {
 public:
  explicit WordLivePairs(const CompiledTransducer& transducer);
  void reset(std::span<const std::uint32_t> word);
  bool live(std::uint32_t state, std::size_t position) {
    if (!computed_) compute();
    return bits_.test(position, state);
  }

 private:
  void compute();
  void close(std::size_t position);

  MemoryCharge charge_;                     // bits_ and silentInto_; bits_ grown to the longest word seen
  const CompiledTransducer& transducer_;    // the relation, outliving this
  std::span<const std::uint32_t> word_;     // the word of the last reset
  bool computed_ = false;                   // bits_ holds the pairs of word_
  BitMatrix bits_;                          // (position, state) -> live
  ReverseArcs<std::uint32_t> silentInto_;   // sources of the arcs writing nothing, by target
  std::vector<std::uint32_t> work_;         // states marked at one position, not yet walked back from
};

}  // namespace orvex::decide
