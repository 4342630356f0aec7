// Pruning of the decision searches: the pairs (transducer state, automaton
// state) from which the transducer can still reach a final state while one of
// its tapes is read along the automaton to a final state.
//
// A triple (input state, transducer state, output state) can lead to a
// witness only when both of its pairs are live, so the searches never enqueue
// one that is not. The pairs are found backwards from the final pairs, in time
// linear in the product of the two operands' sizes at worst and usually far
// less: for a prefix test on a trie, only the pairs near the ends of words.
// Tested by tests/library/decide_test.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "common/budget.h"
#include "decide/compiled.h"

namespace orvex::decide {

// Which tape of the transducer is read along the automaton.
enum class Tape { Input, Output };

// The arcs into each state, sorted by label: state s owns [start[s],
// start[s+1]). Built once per automaton and shared by its live pairs.
struct IncomingArcs {
  struct Arc {
    std::uint32_t label;
    std::uint32_t source;
  };
  std::vector<std::uint32_t> start;
  std::vector<Arc> arcs;
};
IncomingArcs incomingArcs(const CompiledAutomaton& automaton, MemoryCharge& charge);

class LivePairs {
 public:
  LivePairs(const CompiledTransducer& transducer, const CompiledAutomaton& automaton,
            const IncomingArcs& intoAutomaton, Tape tape, MemoryCharge& charge);
  bool live(std::uint32_t transducerState, std::uint32_t automatonState) const {
    const std::uint64_t bit = static_cast<std::uint64_t>(transducerState) * width_ + automatonState;
    return (bits_[bit >> 6] >> (bit & 63)) & 1;
  }

 private:
  bool mark(std::uint32_t t, std::uint32_t a);

  std::uint64_t width_;               // number of automaton states
  std::vector<std::uint64_t> bits_;   // bit t * width_ + a set for a live pair
};

}  // namespace orvex::decide
