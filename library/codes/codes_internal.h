// Helpers shared by the decision procedures of the code-property module.
// Tested through tests/library/codes_satisfaction_test.cpp and
// codes_maximality_test.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "fa/fa.h"
#include "transducers/transducers.h"

namespace orvex::detail {

// The language automaton itself, once checked to be an NFA or a DFA (the
// same failure as languageNFA otherwise).
const FA& checkedLanguage(const std::shared_ptr<FA>& automaton);

// The language automaton (an NFA or a DFA) as an NFA: the NFA itself, or a
// new NFA for a DFA. OrvexGeneralError "Incompatible objects" for nothing, a
// transducer or another kind of object, as the transducer products answer.
std::shared_ptr<NFA> languageNFA(const std::shared_ptr<FA>& automaton);

// The addable word of the relation's coverage of the language (the
// shortlex-least word outside L, T(L) and, unless the relation is symmetric,
// T^-1(L)), within the universe when one is given; none when there is none.
std::optional<std::string> uncoveredWord(const SFT& relation, const std::shared_ptr<FA>& automaton,
                                         const std::shared_ptr<FA>& universe, bool symmetric);

}  // namespace orvex::detail
