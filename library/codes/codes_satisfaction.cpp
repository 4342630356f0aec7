// Satisfaction of transducer properties: the input-altering, input-preserving
// and error-correction tests, and the quick prefix-code test of PrefixProp.
//
// Each test is one search of the decision engine on the product of the
// property's transducer with the language, stopping at the first violation:
// input-altering, any pair of the relation between words of L; input-
// preserving, such a pair of two different words; error correction, two
// different words of L with a common output. A transducer whose tapes drift
// too far apart for the engine's delay bound takes the general route: the
// transducer restricted to L on both tapes (or, for error correction, its
// inverse restricted on the output tape) searched for non-functionality.
// Tested by tests/library/codes_satisfaction_test.cpp.
#include <memory>

#include "codes/codes.h"
#include "codes/codes_internal.h"
#include "decide/searches.h"

namespace orvex {

namespace {

// The transducer with inputs and outputs restricted to the language.
std::shared_ptr<SFT> restrictedToLanguage(const SFT& transducer, const std::shared_ptr<FA>& automaton) {
  return transducer.inIntersection(automaton)->outIntersection(automaton);
}

}  // namespace

Violation IATProp::notSatisfiesW(const std::shared_ptr<FA>& automaton) const {
  return decide::relatedPairW(*standardAut(), detail::checkedLanguage(automaton));
}

Violation IPTProp::notSatisfiesW(const std::shared_ptr<FA>& automaton) const {
  const std::shared_ptr<SFT> transducer = standardAut();
  if (auto pair = decide::differentPairW(*transducer, detail::checkedLanguage(automaton))) return *pair;
  const WitnessTriple triple = restrictedToLanguage(*transducer, automaton)->nonFunctionalW();
  if (triple.none()) return WitnessPair{};
  // One of the two outputs may be the input itself; report the other one.
  if (triple.first == triple.input) return WitnessPair{triple.input, triple.second};
  return WitnessPair{triple.input, triple.first};
}

Violation ErrCorrectProp::notSatisfiesW(const std::shared_ptr<FA>& automaton) const {
  const std::shared_ptr<SFT> channel = standardAut();
  if (auto triple = decide::sharedOutputW(*channel, detail::checkedLanguage(automaton))) return *triple;
  return channel->inverse()->outIntersection(automaton)->nonFunctionalW();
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
