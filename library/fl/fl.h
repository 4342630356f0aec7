// The finite-language module: finite word sets (FL), their trie and minimal
// acyclic automata (ADFA, ANFA), the initial segments of Sigma* and uniformly
// random words of a finite language (RndWGen).
//
// Include this header to use finite languages. FL is a value: copies are
// independent and the set operators return new languages:
//   a | b   union          (a.union_(b))
//   a & b   intersection   (a.intersection(b))
//   a - b   difference     (a.diff(b))
// Mixing an FL with an automaton in these operations raises
// OrvexGeneralError "Incompatible objects".
// The language operations are in fl_language.cpp, the trie and the minimal
// acyclic automaton in fl_automata.cpp.
// Tested by tests/library/fl_language_test.cpp.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/word.h"
#include "fa/fa_base.h"
#include "fl/adfa.h"
#include "fl/rnd_wgen.h"

namespace orvex {

// The order of words: symbol by symbol as texts, a proper prefix before its
// extensions. The flagged and the unflagged empty word are the same key.
struct WordOrder {
  bool operator()(const Word& a, const Word& b) const { return a.data < b.data; }
};
using WordSet = std::set<Word, WordOrder>;

class FL {
 public:
  WordSet Words;    // the words, iterated in the word order
  SymbolSet Sigma;  // holds every symbol of every non-empty word added; may hold more

  // The empty language over an empty alphabet.
  FL() = default;
  // The empty language over the alphabet, then every word added (a text is
  // read one character per symbol; the text "@epsilon" is the empty word).
  explicit FL(const std::vector<std::string>& words, SymbolSet alphabet = {});
  // (A template so that a braced list of texts never reads as a pair of
  // iterators into a vector of words.)
  template <typename Words>
    requires std::same_as<Words, std::vector<Word>>
  explicit FL(const Words& words, SymbolSet alphabet = {}) : Sigma(std::move(alphabet)) {
    checkAlphabet(Sigma);
    addWords(words);
  }

  // Adds the word unless present; the symbols of a non-empty word enter
  // Sigma. A word holding the symbol Epsilon raises DFAepsilonRedefinition and
  // changes nothing.
  void addWord(const Word& word);
  void addWord(std::string_view text) { addWord(Word(text)); }
  void addWords(const std::vector<Word>& words);
  void addWords(const std::vector<std::string>& words);
  // Strict: Sigma becomes the alphabet; otherwise the alphabet is added to
  // it. Epsilon raises DFAepsilonRedefinition.
  void setSigma(const SymbolSet& alphabet, bool strict = false);

  // Number of words.
  std::size_t size() const { return Words.size(); }
  bool contains(const Word& word) const { return Words.count(word) != 0; }
  bool contains(std::string_view text) const { return contains(Word(text)); }
  auto begin() const { return Words.begin(); }
  auto end() const { return Words.end(); }

  // Set union, intersection and difference of the words; the alphabet of the
  // result is always the union of both alphabets.
  FL union_(const FL& other) const;
  FL intersection(const FL& other) const;
  FL diff(const FL& other) const;
  // An automaton is not a finite language: OrvexGeneralError
  // "Incompatible objects".
  [[noreturn]] FL union_(const std::shared_ptr<FA>& other) const;
  [[noreturn]] FL intersection(const std::shared_ptr<FA>& other) const;
  [[noreturn]] FL diff(const std::shared_ptr<FA>& other) const;

  // The trie: one state per distinct prefix of the words (state 0, the
  // empty prefix, is initial), the ends of words final. States are numbered
  // in the word order of their first prefix. Its alphabet is a copy of Sigma.
  std::shared_ptr<ADFA> trieFA() const;
  // The trie.
  std::shared_ptr<ADFA> toDFA() const { return trieFA(); }
  // The trie as an ANFA.
  std::shared_ptr<ANFA> toNFA() const;
  // The minimal acyclic automaton (trim, flagged Minimal), built from the
  // sorted words by replace-or-register. The empty language raises
  // OrvexGeneralError "Something unexpected in _last_child(0)".
  std::shared_ptr<ADFA> MADFA() const;

 private:
  // DFAepsilonRedefinition when the alphabet holds Epsilon.
  static void checkAlphabet(const SymbolSet& alphabet);
};

inline FL operator|(const FL& left, const FL& right) { return left.union_(right); }
inline FL operator&(const FL& left, const FL& right) { return left.intersection(right); }
inline FL operator-(const FL& left, const FL& right) { return left.diff(right); }

// An FL combined with an automaton, in either order: "Incompatible objects".
[[noreturn]] void incompatibleObjects();

template <typename A>
  requires std::derived_from<A, FA>
FL operator|(const FL&, const std::shared_ptr<A>&) {
  incompatibleObjects();
}
template <typename A>
  requires std::derived_from<A, FA>
FL operator&(const FL&, const std::shared_ptr<A>&) {
  incompatibleObjects();
}
template <typename A>
  requires std::derived_from<A, FA>
FL operator-(const FL&, const std::shared_ptr<A>&) {
  incompatibleObjects();
}
template <typename A>
  requires std::derived_from<A, FA>
FL operator|(const std::shared_ptr<A>&, const FL&) {
  incompatibleObjects();
}
template <typename A>
  requires std::derived_from<A, FA>
FL operator&(const std::shared_ptr<A>&, const FL&) {
  incompatibleObjects();
}
template <typename A>
  requires std::derived_from<A, FA>
FL operator-(const std::shared_ptr<A>&, const FL&) {
  incompatibleObjects();
}

}  // namespace orvex
