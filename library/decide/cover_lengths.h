// The length of the shortest word each (transducer state, language state)
// pair of a coverage side covers: the fewest symbols the side writes on a
// run from the pair to a final pair. A breadth-first search backwards from
// the final pairs in which writing nothing costs nothing (a 0-1 search), in
// time linear in the pairs and their arcs.
//
// The addable-word search uses it as a bound: once a word of length U is
// known to be addable, a pair met after d symbols that covers no word of at
// most U - d symbols cannot decide any shorter answer and is left out.
// Tested by tests/library/decide_maximality_test.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "common/budget.h"
#include "decide/compiled.h"
#include "decide/live_pairs.h"

namespace orvex::decide {

class CoverLengths {
 public:
  static constexpr std::uint16_t kNever = UINT16_MAX;  // no final pair ahead, or too far to count

  // `readsInput`: the language is read on the transducer's input tape and the
  // covered word is its output (the image side), or the other way round.
  CoverLengths(const CompiledTransducer& transducer, const CompiledAutomaton& language,
               const IncomingArcs& intoLanguage, bool readsInput, MemoryCharge& charge);
  std::uint16_t at(std::uint32_t t, std::uint32_t p) const { return lengths_[std::size_t{t} * width_ + p]; }

 private:
  std::size_t width_;                  // number of language states
  std::vector<std::uint16_t> lengths_;  // pair t * width_ + p -> shortest covered length, or kNever
};

}  // namespace orvex::decide
