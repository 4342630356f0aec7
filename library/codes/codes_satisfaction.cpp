// Satisfaction of transducer properties: the input-altering, input-preserving
// and error-correction tests, and the quick prefix-code test of PrefixProp.
//
// Each test restricts the property's transducer to the language and asks one
// question of what remains. Input-altering: restricted on both sides, any pair
// left violates the property (emptiness search). Input-preserving: the
// restriction still holds (u, u) for every u of L, so a second output for
// some input (functionality search) is the violation. Error correction: the
// inverse restricted on its outputs to L has an input y with two outputs
// exactly when two words of L share the output y.
// Tested by tests/library/codes_satisfaction_test.cpp.
#include <memory>

#include "codes/codes.h"

namespace orvex {

namespace {

// The transducer with inputs and outputs restricted to the language.
std::shared_ptr<SFT> restrictedToLanguage(const SFT& transducer, const std::shared_ptr<FA>& automaton) {
  return transducer.inIntersection(automaton)->outIntersection(automaton);
}

}  // namespace

Violation IATProp::notSatisfiesW(const std::shared_ptr<FA>& automaton) const {
  return restrictedToLanguage(*standardAut(), automaton)->nonEmptyW();
}

Violation IPTProp::notSatisfiesW(const std::shared_ptr<FA>& automaton) const {
  const WitnessTriple triple = restrictedToLanguage(*standardAut(), automaton)->nonFunctionalW();
  if (triple.none()) return WitnessPair{};
  // One of the two outputs may be the input itself; report the other one.
  if (triple.first == triple.input) return WitnessPair{triple.input, triple.second};
  return WitnessPair{triple.input, triple.first};
}

Violation ErrCorrectProp::notSatisfiesW(const std::shared_ptr<FA>& automaton) const {
  return standardAut()->inverse()->outIntersection(automaton)->nonFunctionalW();
}

bool PrefixProp::satisfiesPrefixP(const std::shared_ptr<FA>& automaton) const {
  const auto dfa = std::dynamic_pointer_cast<DFA>(automaton);
  if (!dfa) return satisfiesP(automaton);
  const std::shared_ptr<DFA> trimmed = dfa->dup();
  trimmed->trim();
  for (std::size_t state : trimmed->Final) {
    if (!trimmed->delta[state].empty()) return false;
  }
  return true;
}

}  // namespace orvex
