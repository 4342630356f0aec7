// Random construction of codes for a transducer property.
//
// A code grows one word at a time: a candidate word can join the code C when
// it is not in C and the transducer T relates it to no word of C in either
// direction, that is when it lies outside the image of C under T united with
// its inverse (the unaddable words). Candidates are random words of one
// length; a fixed number of failed candidates in a row ends the construction.
// makeCode and makeCodeO build codes from scratch, addToCode enlarges a given
// language, constructCode grows a list by drawing non-members of the image.
//
// Every operation comes in two forms: on the property's transducer T (an
// SFT) and on a transducer property, which uses its standard-form transducer.
// The word sampler and the digit helpers are in codes_construct_words.h.
// Tested by tests/library/codes_construct_test.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codes/codes.h"
#include "codes/codes_construct_words.h"
#include "fa/fa.h"
#include "transducers/transducers.h"

namespace orvex {

// Candidates drawn for one new word before the construction gives up.
inline constexpr std::size_t kDefaultCodeTries = 2000;

// A constructed code: its automaton and its words in the order found.
struct CodeConstruction {
  std::shared_ptr<FA> automaton;   // accepts exactly `words` (an NFA, or a minimal ADFA for makeCodeO)
  std::vector<std::string> words;  // distinct; Epsilon for the empty word
};

// T united with T's inverse; unless `ipt`, also the identity on T's input
// alphabet (a one-state loop a/a per symbol).
std::shared_ptr<SFT> symmAndRefl(const SFT& transducer, bool ipt = false);

// The words that `detect` (T united with its inverse) relates from a word of
// the automaton's language: its image, trimmed.
std::shared_ptr<NFA> unaddableWords(const SFT& detect, const std::shared_ptr<FA>& automaton);

// A random digit word of length L that can join the automaton's language C
// under the transducer T, or none after n failed candidates. Digits are
// 0 .. k-1, k being `alphabetSize` or else the size of C's alphabet. With
// ovFree only overlap-free candidates count (none at once when no word of
// the length is overlap-free). A candidate symbol that T does not know raises
// DFAsymbolUnknown (the digits do not match the transducer's alphabet).
std::optional<std::string> notMaxStatW(const SFT& transducer, const std::shared_ptr<FA>& automaton, std::size_t L,
                                       std::size_t n = kDefaultCodeTries, bool ovFree = false,
                                       std::optional<std::size_t> alphabetSize = std::nullopt);

// At most N distinct words of length L over the digits 0 .. S-1 forming a
// code for T: a random first word, then words from notMaxStatW until N words
// or n failed candidates in a row. The automaton is the trie of the words.
CodeConstruction makeCode(const SFT& transducer, std::size_t N, std::size_t L, std::size_t S,
                          std::size_t n = kDefaultCodeTries, bool ovFree = false);

// The same with candidates uniform among the words of length L, optionally
// only those ending with `end`; the automaton is the minimal acyclic one.
// A side condition that no word meets gives no word at all.
CodeConstruction makeCodeO(const SFT& transducer, std::size_t N, std::size_t L, std::size_t S,
                           std::size_t n = kDefaultCodeTries, const std::optional<std::string>& end = std::nullopt,
                           bool ovFree = false);

// Up to N words added to the automaton's language (which is not changed),
// each of the length of the language's witness word, digits from the
// alphabet's size. The automaton of the enlarged language (an NFA) and the
// added words; an empty language gets no word.
CodeConstruction addToCode(const SFT& transducer, const std::shared_ptr<FA>& automaton, std::size_t N,
                           std::size_t n = kDefaultCodeTries);

// Up to n words of length l over T's input alphabet: `seed` (a word as a list
// of symbols; l copies of the alphabet's first symbol when absent or of
// another length), then random non-members of the image of the words under
// symmAndRefl(T, ipt). n = 0 gives no word, l = 0 the empty word alone.
std::vector<std::string> constructCode(std::size_t n, std::size_t l, const SFT& transducer, bool ipt = false,
                                       const std::optional<std::vector<std::string>>& seed = std::nullopt);

// ------------------------------------------------------------ property forms
// The same operations on a transducer property, through its standard-form
// transducer (PropertyTypeError for a general-form one). makeCode and
// makeCodeO also set the property's AutDetect to T united with its inverse.
std::optional<std::string> notMaxStatW(const IPTProp& property, const std::shared_ptr<FA>& automaton, std::size_t L,
                                       std::size_t n = kDefaultCodeTries, bool ovFree = false,
                                       std::optional<std::size_t> alphabetSize = std::nullopt);
CodeConstruction makeCode(IPTProp& property, std::size_t N, std::size_t L, std::size_t S,
                          std::size_t n = kDefaultCodeTries, bool ovFree = false);
CodeConstruction makeCodeO(IPTProp& property, std::size_t N, std::size_t L, std::size_t S,
                           std::size_t n = kDefaultCodeTries, const std::optional<std::string>& end = std::nullopt,
                           bool ovFree = false);
CodeConstruction addToCode(const IPTProp& property, const std::shared_ptr<FA>& automaton, std::size_t N,
                           std::size_t n = kDefaultCodeTries);
std::vector<std::string> constructCode(std::size_t n, std::size_t l, const IPTProp& property, bool ipt = false,
                                       const std::optional<std::vector<std::string>>& seed = std::nullopt);

}  // namespace orvex
