// The words a language covers for a property: L itself, its image T(L) and
// its inverse image T^-1(L) under the property's transducer T. A word outside
// the coverage can be added to a language that has the property; a language
// whose coverage holds every word is maximal.
//
// Both questions run on the compiled forms, never on image automata: the
// coverage is an automaton whose states are the language's states and the
// live (transducer state, language state) pairs of the two images, stepped a
// set at a time. The addable-word search is the on-the-fly subset
// construction of subset_search.h; the membership test follows one word,
// keeping the sets it meets for the next words.
// Tested by tests/library/decide_maximality_test.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/budget.h"
#include "decide/operands.h"
#include "fa/fa.h"
#include "transducers/transducers.h"

namespace orvex::decide {

// The shortlex-least word (symbols ordered by their text) outside L, T(L) and
// T^-1(L), inside the universe when one is given (an NFA or a DFA), or none.
// Words range over L's alphabet and the symbols the two images write. With
// `symmetric` the relation is its own inverse and T^-1(L) is not searched.
std::optional<std::string> uncoveredWordW(const SFT& relation, const FA& language, const FA* universe,
                                          bool symmetric = false);

// Whether every word over the symbols on L's reachable transitions is a
// factor of a word of L*: for a code, whether it is a maximal one. With
// `knownCode` the caller vouches that L is a code, which lets a finite L be
// decided by its measure.
bool factorsOfStarCompleteP(const FA& language, bool knownCode = false);

// Membership of single words in the coverage, for many words in a row.
class CoverageMembership {
 public:
  CoverageMembership(const SFT& relation, const FA& language, bool symmetric = false);
  // On a relation and a language compiled already, from `language`; a
  // satisfaction search may have run on the same operands.
  CoverageMembership(std::shared_ptr<Operands> operands, const FA& language, bool symmetric = false);
  ~CoverageMembership();
  CoverageMembership(const CoverageMembership&) = delete;
  CoverageMembership& operator=(const CoverageMembership&) = delete;
  // Whether the word (a list of symbols) is in L, T(L) or T^-1(L).
  bool coversP(const std::vector<std::string>& word);

 private:
  struct Checks;
  std::unique_ptr<Checks> checks_;  // the coverage automaton and the sets met
};

}  // namespace orvex::decide
