// The flat word list and its minimal acyclic automaton: the language against
// the oracle for words in any order with repeats, the empty word and
// symbols longer than one character, and minimality against the finite
// language's own minimal automaton.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/symbols.h"
#include "fl/fl.h"
#include "fl/word_list.h"
#include "library/oracle/language_oracle.h"

namespace orvex {
namespace {

using Words = std::vector<std::vector<std::string>>;

std::shared_ptr<ADFA> minimalOf(const Words& words) {
  WordList list;
  for (const auto& word : words) {
    for (const std::string& symbol : word) list.addSymbol(symbol);
    list.endWord();
  }
  return list.minimalADFA();
}

std::function<bool(const std::string&)> memberOf(const Words& words) {
  std::set<std::string> texts;
  for (const auto& word : words) {
    std::string text;
    for (const std::string& symbol : word) text += symbol;
    texts.insert(text);
  }
  return [texts](const std::string& w) { return texts.count(w) != 0; };
}

TEST(WordList, AcceptsExactlyItsWordsWhateverTheOrderAndRepeats) {
  const oracle::Symbols alphabet{"a", "bc", "d"};
  std::mt19937 random(7);
  for (int round = 0; round < 60; ++round) {
    Words words;
    const std::size_t count = 1 + random() % 12;
    for (std::size_t k = 0; k < count; ++k) {
      std::vector<std::string> word;
      const std::size_t length = random() % 5;  // the empty word included
      for (std::size_t i = 0; i < length; ++i) word.push_back(alphabet[random() % alphabet.size()]);
      words.push_back(word);
      if (random() % 4 == 0) words.push_back(word);  // a repeat
    }
    const std::shared_ptr<ADFA> automaton = minimalOf(words);
    // "bc" is one symbol: the text "bc" read as the two symbols b, c is not accepted.
    ASSERT_TRUE(oracle::languageIs(*automaton, alphabet, 5, memberOf(words))) << "round " << round;
    EXPECT_TRUE(automaton->Minimal);
    ASSERT_TRUE(automaton->Initial.has_value());
    EXPECT_EQ(*automaton->Initial, 0u);

    FL language;
    for (const auto& word : words) language.addWord(Word(word));
    EXPECT_EQ(automaton->size(), language.MADFA()->size()) << "round " << round;
  }
}

TEST(WordList, SymbolsOfOneAndOfSeveralCharactersAreDistinct) {
  WordList list;
  list.addSymbol('a');
  list.addSymbol(std::string("ab"));
  list.endWord();
  list.addSymbol(std::string("a"));
  list.addSymbol('b');
  list.endWord();
  const auto automaton = list.minimalADFA();
  EXPECT_EQ(automaton->Sigma, (SymbolSet{"a", "ab", "b"}));
  EXPECT_TRUE(oracle::accepts(*automaton, {"a", "ab"}));
  EXPECT_TRUE(oracle::accepts(*automaton, {"a", "b"}));
  EXPECT_FALSE(oracle::accepts(*automaton, {"ab", "a"}));
}

TEST(WordList, OnlyTheEmptyWordAndNoWordAtAll) {
  WordList empty;
  empty.endWord();
  const auto onlyEmpty = empty.minimalADFA();
  EXPECT_EQ(onlyEmpty->size(), 1u);
  EXPECT_TRUE(onlyEmpty->Sigma.empty());
  EXPECT_TRUE(oracle::accepts(*onlyEmpty, {}));

  const auto none = WordList().minimalADFA();
  EXPECT_EQ(none->size(), 0u);
  EXPECT_FALSE(none->Initial.has_value());
}

}  // namespace
}  // namespace orvex
