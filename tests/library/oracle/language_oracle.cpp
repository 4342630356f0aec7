// Brute-force language oracle shared by the automaton test suites.
#include "library/oracle/language_oracle.h"

#include "common/errors.h"
#include "common/symbols.h"

namespace orvex::oracle {

// Builds the words level by level: each word of length L is made by extending every word of length
// L - 1 with each symbol in turn. For alphabet {a, b} and maxLength 2 this gives @epsilon, a, b,
// aa, ab, ba, bb, which is 1 + 2 + 4 = 7 words. The count grows as the alphabet size to the power
// maxLength.
std::vector<Symbols> allWords(const Symbols& alphabet, std::size_t maxLength) {
  std::vector<Symbols> words{Symbols{}};
  std::size_t levelStart = 0;
  for (std::size_t length = 1; length <= maxLength; ++length) {
    // Taken before this level's push_back calls, so the words added now are not extended again in
    // the same pass.
    const std::size_t levelEnd = words.size();
    for (std::size_t k = levelStart; k < levelEnd; ++k) {
      for (const std::string& symbol : alphabet) {
        // Indexing with k rather than holding a reference matters here, because push_back may
        // reallocate the vector.
        Symbols longer = words[k];
        longer.push_back(symbol);
        words.push_back(std::move(longer));
      }
    }
    levelStart = levelEnd;
  }
  return words;
}

std::string text(const Symbols& word) {
  if (word.empty()) return Epsilon;
  std::string out;
  for (const std::string& symbol : word) out += symbol;
  return out;
}

bool accepts(const FA& automaton, const Symbols& word) {
  try {
    return automaton.evalWordP(word);
  } catch (const DFAsymbolUnknown&) {
    return false;
  }
}

std::set<std::string> acceptedWords(const FA& automaton, const Symbols& alphabet, std::size_t maxLength) {
  std::set<std::string> out;
  for (const Symbols& word : allWords(alphabet, maxLength)) {
    // The set holds texts, so two words whose symbols join to the same text make a single entry.
    if (accepts(automaton, word)) out.insert(text(word));
  }
  return out;
}

::testing::AssertionResult languageIs(const FA& automaton, const Symbols& alphabet, std::size_t maxLength,
                                      const std::function<bool(const std::string&)>& expected) {
  for (const Symbols& word : allWords(alphabet, maxLength)) {
    const std::string shown = text(word);
    // The predicate sees "" for the empty word, while the failure message shows Epsilon.
    const bool want = expected(word.empty() ? std::string() : shown);
    // Returns at the first disagreement in allWords order, so the reported word is a shortest one.
    if (accepts(automaton, word) != want) {
      return ::testing::AssertionFailure() << "word " << shown << " should be " << (want ? "accepted" : "rejected")
                                           << "\n" << automaton.str();
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameLanguage(const FA& left, const FA& right, const Symbols& alphabet,
                                        std::size_t maxLength) {
  for (const Symbols& word : allWords(alphabet, maxLength)) {
    // If the two answers differ, l tells which automaton accepted the word.
    const bool l = accepts(left, word);
    if (l != accepts(right, word)) {
      return ::testing::AssertionFailure() << "word " << text(word) << " accepted only by the "
                                           << (l ? "left" : "right") << " automaton\n"
                                           << left.str() << right.str();
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace orvex::oracle
