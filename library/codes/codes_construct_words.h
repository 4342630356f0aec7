// Random words for the code constructions: digit expansion and spelling,
// random digit words, random non-members of an automaton (or of a language
// given by its membership test), and a membership test that treats symbols
// outside an automaton's alphabet as rejection.
//
// A digit word over 0 .. S-1 is a text of one-character digits, so S is at
// most 10. Word lengths are bounded (kMaxCodeWordLength) before anything is
// allocated for them.
// Tested by tests/library/codes_construct_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fa/fa_base.h"

namespace orvex {

// The longest word the constructions draw; longer requests are refused with
// CodesError before a word is allocated.
inline constexpr std::size_t kMaxCodeWordLength = 100'000;
// The most digits a digit word may use: one character per digit.
inline constexpr std::size_t kMaxDigitAlphabet = 10;
// Redraws of a candidate that misses a side condition (overlap-freeness) are
// not counted as tries; this many in a row end the draw with no word, so a
// condition that no word meets cannot loop forever.
inline constexpr std::size_t kMaxRedraws = 10'000;

// Digits of `number` in `base` (at least 2, else CodesError), least
// significant first; the empty list for 0.
std::vector<std::uint64_t> long2base(std::uint64_t number, std::uint64_t base);

// The texts symbols[d] of the digits d, concatenated in order. CodesError for
// a digit without a symbol.
std::string list2string(const std::vector<std::uint64_t>& digits, const std::vector<std::string>& symbols);

// A text of L digits, each uniform in 0 .. S-1, after reseeding the thread's
// generator from the entropy source ("" for L = 0). CodesError when L exceeds
// kMaxCodeWordLength, or when L > 0 and S is 0 or above kMaxDigitAlphabet.
std::string pickFrom(std::size_t S, std::size_t L);

// Whether some word of length L over S symbols is overlap-free: the empty
// word, any single symbol, and for S >= 2 the word 0...01 have no border.
bool overlapFreeWordsExistP(std::size_t S, std::size_t L);

// Whether the automaton accepts the word (a list of symbols). A symbol outside
// its alphabet means the word is not accepted (evalWordP would raise).
bool acceptsWordP(const FA& automaton, const std::vector<std::string>& word);

// A random word of length l that the automaton rejects, and the number of
// draws it took.
struct NonMemberDraw {
  std::optional<std::string> word;  // Epsilon for the empty word; none when no word was found
  std::uint64_t draws = 0;          // draws made (or the number of words, once all were tried)
  friend bool operator==(const NonMemberDraw&, const NonMemberDraw&) = default;
};

// Draws uniform words of length l over the automaton's alphabet (in its
// sorted order) until one is rejected, at most maxIter times, stopping early
// once every word of the length was tried. Alphabets of fewer than two
// symbols are answered by enumerating their at most one word. CodesError when
// l exceeds kMaxCodeWordLength.
NonMemberDraw notUniversalStatW(const FA& automaton, std::size_t l, std::uint64_t maxIter = 20000);

// The same draws over a given alphabet (digit i standing for alphabet[i]),
// with the language given by its membership test: for callers that know the
// language better than by an automaton.
using WordMembership = std::function<bool(const std::vector<std::string>&)>;
NonMemberDraw notUniversalStatW(const std::vector<std::string>& alphabet, std::size_t l,
                                const WordMembership& accepts, std::uint64_t maxIter = 20000);

}  // namespace orvex
