// Merging the states of an NFA that behave alike step by step.
// Tested by tests/library/fa_bisimulation_test.cpp.
#pragma once

#include <memory>

#include "fa/nfa.h"

namespace orvex {

// The quotient of the automaton by forward bisimulation: states merged when
// both or neither are final and, label by label (Epsilon included), their
// successors fall into the same classes. Merged states accept the same
// words, so the result accepts what the automaton accepts, over the same
// alphabet; its states are the classes of the states reachable from the
// initial ones, with default names.
//
// Determinizing automata built from products gains most from it: their
// copies of one state that differ only in a component nothing reads any
// more would otherwise be told apart in every subset.
std::shared_ptr<NFA> mergeBisimilarStates(const NFA& nfa);

}  // namespace orvex
