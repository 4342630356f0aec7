// Maximality of transducer properties: the word that can be added to a
// language, for input-preserving and input-altering properties and, through a
// composed transducer (the channel followed by its inverse), for
// error-correction properties.
//
// A word w can be added to a language L satisfying the property exactly when
// w is outside L and no word of L is related to w or from w: so the addable
// words are the complement of L united with its image and its inverse image
// under the transducer, over the alphabet of L and of the symbols the two
// images write. The decision engine searches that complement on the fly for
// its shortlex-least word, never building the images or their union.
// Tested by tests/library/codes_maximality_test.cpp.
#include <memory>
#include <optional>
#include <string>

#include "codes/codes.h"
#include "codes/codes_internal.h"
#include "decide/coverage.h"

namespace orvex {

namespace detail {

const FA& checkedLanguage(const std::shared_ptr<FA>& automaton) {
  if (!automaton || dynamic_cast<const Transducer*>(automaton.get()) != nullptr) {
    throw OrvexGeneralError("Incompatible objects");
  }
  if (dynamic_cast<const NFA*>(automaton.get()) == nullptr && dynamic_cast<const DFA*>(automaton.get()) == nullptr) {
    throw OrvexGeneralError("Incompatible objects");
  }
  return *automaton;
}

std::shared_ptr<NFA> languageNFA(const std::shared_ptr<FA>& automaton) {
  checkedLanguage(automaton);
  return automaton->toNFA();
}

// The addable word of the relation's coverage of the language, within the
// universe when one is given.
std::optional<std::string> uncoveredWord(const SFT& relation, const std::shared_ptr<FA>& automaton,
                                         const std::shared_ptr<FA>& universe, bool symmetric) {
  const FA* allowed = universe ? &checkedLanguage(universe) : nullptr;
  return decide::uncoveredWordW(relation, checkedLanguage(automaton), allowed, symmetric);
}

}  // namespace detail

std::optional<std::string> IPTProp::notMaximalW(const std::shared_ptr<FA>& automaton,
                                                const std::shared_ptr<FA>& universe) const {
  if (!satisfiesP(automaton)) throw PropertyNotSatisfied();
  return detail::uncoveredWord(*standardAut(), automaton, universe, false);
}

bool IPTProp::maximalP(const std::shared_ptr<FA>& automaton, const std::shared_ptr<FA>& universe) const {
  return !notMaximalW(detail::languageNFA(automaton), universe).has_value();
}

std::optional<std::string> ErrCorrectProp::notMaximalW(const std::shared_ptr<FA>& automaton,
                                                       const std::shared_ptr<FA>& universe) const {
  const std::shared_ptr<SFT> channel = standardAut();
  // (x, z) is related when the channel can turn both into one word: x goes
  // through the channel, z comes back from its output. A word can be added
  // exactly when it is confusable with no word of L and not in L.
  // The relation is its own inverse, so one image covers both directions.
  const std::shared_ptr<SFT> confusable = channel->composition(channel->inverse());
  if (!IPTProp(confusable).satisfiesP(automaton)) throw PropertyNotSatisfied();
  return detail::uncoveredWord(*confusable, automaton, universe, true);
}

}  // namespace orvex
