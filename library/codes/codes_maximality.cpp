// Maximality of transducer properties: the word that can be added to a
// language, for input-preserving and input-altering properties and, through a
// composed transducer (the channel followed by its inverse), for
// error-correction properties.
//
// A word w can be added to a language L satisfying the property exactly when
// w is outside L and no word of L is related to w or from w: so the addable
// words are the complement of L united with its image and its inverse image
// under the transducer. That complement is built by determinization, over the
// alphabet of L and of the symbols the two images write.
// Tested by tests/library/codes_maximality_test.cpp.
#include <memory>
#include <optional>
#include <string>

#include "codes/codes.h"
#include "codes/codes_internal.h"
#include "fa/nfa_bisimulation.h"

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

std::shared_ptr<NFA> epsilonFreeNFA(const std::shared_ptr<FA>& automaton) {
  std::shared_ptr<NFA> nfa = languageNFA(automaton);
  if (!nfa->epsilonP()) return nfa;
  std::shared_ptr<NFA> copy = nfa->dup();
  copy->elimEpsilon();
  return copy;
}

std::shared_ptr<NFA> complementOfImages(const NFA& images) {
  return mergeBisimilarStates(images)->complement();
}

}  // namespace detail

std::optional<std::string> IPTProp::notMaximalW(const std::shared_ptr<FA>& automaton,
                                                const std::shared_ptr<FA>& universe) const {
  if (!satisfiesP(automaton)) throw PropertyNotSatisfied();
  const std::shared_ptr<SFT> transducer = standardAut();
  const std::shared_ptr<NFA> image = transducer->runOnNFA(automaton);
  const std::shared_ptr<NFA> inverseImage = transducer->inverse()->runOnNFA(automaton);
  const std::shared_ptr<NFA> covered = image->disj(inverseImage)->disj(detail::languageNFA(automaton));
  std::shared_ptr<NFA> addable = detail::complementOfImages(*covered);
  // The intersection refuses epsilon transitions, which a universe read from
  // text may have; they are removed from a copy first.
  if (universe) addable = addable->conjunction(detail::epsilonFreeNFA(universe));
  return addable->witness();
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
  const auto confusable = std::make_shared<IPTProp>(channel->composition(channel->inverse()));
  return confusable->notMaximalW(automaton, universe);
}

}  // namespace orvex
