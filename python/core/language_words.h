// The words of a deterministic automaton: all words up to a length, in order
// of length and then symbol by symbol, and the number of words of a finite
// language. Only states from which a final state can be reached are
// followed, so every partial word kept leads to at least one word.
// Tested by tests/python/test_language.py.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fa/dfa.h"

namespace vandrel::python {

// The accepted words of at most `maxLength` symbols, each as its symbols one
// after another ("" for the empty word). Charged to the thread's memory
// budget; checks for interruption.
std::vector<std::string> wordsUpTo(const orvex::DFA& dfa, std::size_t maxLength);

// The number of accepted words, or nullopt when there are infinitely many.
// Throws std::overflow_error past 2^64 - 1.
std::optional<std::uint64_t> wordCount(const orvex::DFA& dfa);

}  // namespace vandrel::python
