// The uniquely decodable code property: the factorization test with its
// witness of two factorizations, and the maximal-code test.
//
// Factorization test: two parses read one word of L* side by side along the
// automaton of L, each ending a factor at a final state or going on with it;
// two parses that split the word differently and both end between factors
// are two factorizations (the decision engine's factorization search).
// Maximal-code test: a code L is maximal exactly when every word over the
// symbols it uses is a factor of a word of L*; the decision engine searches
// for a word that is none, on the fly.
// Tested by tests/library/codes_satisfaction_test.cpp and
// codes_maximality_test.cpp.
#include <memory>

#include "codes/codes.h"
#include "codes/codes_internal.h"
#include "decide/coverage.h"
#include "decide/searches.h"

namespace orvex {

Violation UDCodeProp::notSatisfiesW(const std::shared_ptr<FA>& automaton) const {
  decide::TwoFactorizations found = decide::twoFactorizationsW(detail::checkedLanguage(automaton));
  if (found.none()) return Factorizations{};
  return Factorizations{std::move(found.first), std::move(found.second)};
}

bool UDCodeProp::maximalP(const std::shared_ptr<FA>& automaton, const std::shared_ptr<FA>&) const {
  const FA& language = detail::checkedLanguage(automaton);
  // A code gets the linear test when it is finite; satisfaction is far
  // cheaper than the subset search that any other language needs.
  const bool code = decide::twoFactorizationsW(language).none();
  return decide::factorsOfStarCompleteP(language, code);
}

}  // namespace orvex
