// Brute-force language oracle for the automaton tests: enumerates every word
// over an alphabet up to a small length and compares an automaton's answers
// with an expected predicate or with another automaton. Words with a symbol
// outside an automaton's alphabet count as rejected (evalWordP would raise).
// Words are shown as texts, Epsilon standing for the empty word.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fa/fa_base.h"

namespace orvex::oracle {

using Symbols = std::vector<std::string>;

// Every word of length 0..maxLength over the alphabet, shortest first, then in
// the alphabet's order.
std::vector<Symbols> allWords(const Symbols& alphabet, std::size_t maxLength);

// The symbols joined into a text; Epsilon for the empty word.
std::string text(const Symbols& word);

// Whether the automaton accepts the word; a symbol outside its alphabet
// rejects.
bool accepts(const FA& automaton, const Symbols& word);

// The accepted words up to maxLength, as texts.
std::set<std::string> acceptedWords(const FA& automaton, const Symbols& alphabet, std::size_t maxLength);

// Success when the automaton accepts exactly the words (up to maxLength) on
// which the predicate holds; else the first word where they disagree. The
// predicate receives the word as a plain text ("" for the empty word).
::testing::AssertionResult languageIs(const FA& automaton, const Symbols& alphabet, std::size_t maxLength,
                                      const std::function<bool(const std::string&)>& expected);

// Success when both automata accept the same words up to maxLength.
::testing::AssertionResult sameLanguage(const FA& left, const FA& right, const Symbols& alphabet,
                                        std::size_t maxLength);

}  // namespace orvex::oracle
