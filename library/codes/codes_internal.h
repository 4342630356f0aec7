// Helpers shared by the decision procedures of the code-property module.
// Tested through tests/library/codes_satisfaction_test.cpp and
// codes_maximality_test.cpp.
#pragma once

#include <memory>

#include "fa/fa.h"

namespace orvex::detail {

// The language automaton itself, once checked to be an NFA or a DFA (the
// same failure as languageNFA otherwise).
const FA& checkedLanguage(const std::shared_ptr<FA>& automaton);

// The language automaton (an NFA or a DFA) as an NFA: the NFA itself, or a
// new NFA for a DFA. OrvexGeneralError "Incompatible objects" for nothing, a
// transducer or another kind of object, as the transducer products answer.
std::shared_ptr<NFA> languageNFA(const std::shared_ptr<FA>& automaton);

// The automaton as an NFA without epsilon transitions: itself when it has
// none, else a copy with them removed (the caller's automaton is not changed).
std::shared_ptr<NFA> epsilonFreeNFA(const std::shared_ptr<FA>& automaton);

// The complement of an automaton built from transducer images. Images keep the language automaton's state beside
// the transducer's even where nothing reads it any more; such copies are
// merged before the subset construction, which would otherwise tell them
// apart in every subset (for a block code, every set of words seen).
std::shared_ptr<NFA> complementOfImages(const NFA& images);

}  // namespace orvex::detail
