// Finite languages as values: adding words, the alphabet, and the set
// operations, which merge the two sorted word sets in one pass.
// Tested by tests/library/fl_language_test.cpp.
#include <algorithm>
#include <iterator>

#include "common/errors.h"
#include "common/budget.h"
#include "common/symbols.h"
#include "fl/fl.h"

namespace orvex {

namespace {


// The result alphabet: a copy of `a` with every symbol of `b` added; symbols found in both sets
// appear once.
SymbolSet unionOf(const SymbolSet& a, const SymbolSet& b) {
  SymbolSet out = a;
  out.insert(b.begin(), b.end());
  return out;
}

}  // namespace

// Always throws OrvexGeneralError, so no caller ever gets control back from it.
void incompatibleObjects() { throw OrvexGeneralError("Incompatible objects"); }

void FL::checkAlphabet(const SymbolSet& alphabet) {
  // Epsilon is reserved, so any alphabet that contains it is refused with DFAepsilonRedefinition.
  if (alphabet.count(Epsilon) != 0) throw DFAepsilonRedefinition();
}

// The alphabet is checked before any word is added; each new word then also adds its own symbols
// to Sigma.
FL::FL(const std::vector<std::string>& words, SymbolSet alphabet) : Sigma(std::move(alphabet)) {
  checkAlphabet(Sigma);
  addWords(words);
}

void FL::addWord(const Word& word) {
  if (word.contains(Epsilon)) throw DFAepsilonRedefinition();
  // A word that is already present changes nothing; only a new word adds its symbols to Sigma.
  if (!Words.insert(word).second) return;
  Sigma.insert(word.begin(), word.end());
}

void FL::addWords(const std::vector<Word>& words) {
  WorkTicker ticker;
  for (std::size_t i = 0; i < words.size(); ++i) {
    ticker.tick();
    addWord(words[i]);
  }
}

// Each string becomes a Word and goes through addWord; the ticker counts one step per word.
void FL::addWords(const std::vector<std::string>& words) {
  WorkTicker ticker;
  for (std::size_t i = 0; i < words.size(); ++i) {
    ticker.tick();
    addWord(Word(words[i]));
  }
}

void FL::setSigma(const SymbolSet& alphabet, bool strict) {
  checkAlphabet(alphabet);
  if (strict) {
    // Strict mode replaces the alphabet outright, even if stored words use symbols outside it;
    // otherwise symbols are only added.
    Sigma = alphabet;
  } else {
    Sigma.insert(alphabet.begin(), alphabet.end());
  }
}

FL FL::union_(const FL& other) const {
  FL result;
  // One linear merge of the two sorted word sets, with WordOrder as the comparison.
  std::set_union(Words.begin(), Words.end(), other.Words.begin(), other.Words.end(),
                 std::inserter(result.Words, result.Words.end()), WordOrder{});
  result.Sigma = unionOf(Sigma, other.Sigma);
  return result;
}

FL FL::intersection(const FL& other) const {
  FL result;
  std::set_intersection(Words.begin(), Words.end(), other.Words.begin(), other.Words.end(),
                        std::inserter(result.Words, result.Words.end()), WordOrder{});
  // The result keeps both alphabets, even if no word is shared.
  result.Sigma = unionOf(Sigma, other.Sigma);
  return result;
}

FL FL::diff(const FL& other) const {
  FL result;
  std::set_difference(Words.begin(), Words.end(), other.Words.begin(), other.Words.end(),
                      std::inserter(result.Words, result.Words.end()), WordOrder{});
  result.Sigma = unionOf(Sigma, other.Sigma);
  return result;
}

// A finite language combined with an automaton is refused: each of these three overloads throws
// through incompatibleObjects.
FL FL::union_(const std::shared_ptr<FA>&) const { incompatibleObjects(); }
FL FL::intersection(const std::shared_ptr<FA>&) const { incompatibleObjects(); }
FL FL::diff(const std::shared_ptr<FA>&) const { incompatibleObjects(); }

// Builds the trie automaton of the words, then converts it to an ANFA.
std::shared_ptr<ANFA> FL::toNFA() const { return trieFA()->toANFA(); }

}  // namespace orvex
