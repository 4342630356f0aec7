// The uniform measure of a finite language compared exactly with one: the
// linear maximality test of finite codes (see code_measure.cpp).
// Tested by tests/library/decide_maximality_test.cpp.
#pragma once

#include <cstddef>
#include <optional>

#include "common/budget.h"
#include "decide/compiled.h"

namespace orvex::decide {

// The sign of (the sum over the words w of the automaton's language of
// symbols^-|w|) - 1: -1, 0 or 1. None when the automaton is not a reduced
// deterministic acyclic one (as compileLanguage gives for a finite
// language), when `symbols` is 0 or too large, or when the words are so
// long that the exact sum would be costly.
std::optional<int> compareMeasureWithOne(const CompiledAutomaton& automaton, std::size_t symbols,
                                         MemoryCharge& charge);

}  // namespace orvex::decide
