// Typed lists of words: the fast reader gives the language of the expression
// route on random lists (oracle), with repeats, "@epsilon", blanks and
// parentheses; and it leaves every text that is not a plain list, faulty
// ones included, to the expression parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fa/fa.h"
#include "fl/fl.h"
#include "library/oracle/language_oracle.h"
#include "reex/reex.h"

namespace orvex {
namespace {

const oracle::Symbols kAlphabet{"0", "1", "a"};

// A random list in the ways people type one: blanks, grouped parts of a
// word, "@epsilon" alone or inside a word, repeats, maybe wrapped whole.
std::string randomListText(std::mt19937& random) {
  std::string text;
  const std::size_t count = 1 + random() % 8;
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) text += random() % 3 == 0 ? " + " : "+";
    const std::size_t length = random() % 5;
    if (length == 0) text += "@epsilon";
    for (std::size_t i = 0; i < length; ++i) {
      const std::string symbol = kAlphabet[random() % kAlphabet.size()];
      switch (random() % 6) {
        case 0: text += "(" + symbol + ")"; break;
        case 1: text += symbol + "@epsilon"; break;
        case 2: text += " " + symbol; break;
        default: text += symbol; break;
      }
    }
  }
  if (random() % 3 == 0) text = "(" + text + ")";
  return text;
}

TEST(WordListAutomaton, SameLanguageAsTheExpressionOnRandomLists) {
  std::mt19937 random(25);
  for (int round = 0; round < 200; ++round) {
    const std::string text = randomListText(random);
    const std::shared_ptr<DFA> fast = wordListAutomaton(text);
    ASSERT_NE(fast, nullptr) << text;
    const std::shared_ptr<NFA> slow = str2regexp(text)->toNFA();
    ASSERT_TRUE(oracle::sameLanguage(*fast, *slow, kAlphabet, 5)) << text;
    EXPECT_EQ(fast->Sigma, slow->Sigma) << text;
  }
}

TEST(WordListAutomaton, BuildsTheMinimalAutomatonOfTheWords) {
  const auto automaton = wordListAutomaton("000+010+100+110+0+1");
  ASSERT_NE(automaton, nullptr);
  EXPECT_EQ(automaton->size(), FL({"000", "010", "100", "110", "0", "1"}).MADFA()->size());
  const std::set<std::string> words{"000", "010", "100", "110", "0", "1"};
  EXPECT_TRUE(oracle::languageIs(*automaton, kAlphabet, 4, [&](const std::string& w) { return words.count(w) != 0; }));
}

TEST(WordListAutomaton, LeavesEveryOtherTextToTheParser) {
  // Valid expressions that are not plain lists, and faulty texts: the
  // parser gives their meaning or their error.
  for (const char* text : {"a*", "a?", "a&b", "a:b", "~a", "!a", "@sigmaS", "@empty_set", "(a+b)c", "a(b+c)",
                           "(a+b)+c", "a+(b+c)", "(a+b)(c)", "", "a++b", "+a", "a+", "()", "a()",
                           "(a", "a)", "(a))", "a^2", "a.b", "@epsilo", "a#b"}) {
    EXPECT_EQ(wordListAutomaton(text), nullptr) << text;
  }
}

TEST(WordListAutomaton, ReadsListsWrappedOrGroupedAsTheParserDoes) {
  struct Case {
    const char* text;
    std::vector<std::string> words;  // "" for the empty word
  };
  const Case cases[] = {
      {"a", {"a"}},
      {"@epsilon", {""}},
      {"((0 1) + @epsilon)", {"01", ""}},
      {"(a)(0)1+0", {"a01", "0"}},
      {"((a+1))", {"a", "1"}},
      {"(a)+(b)", {"a", "b"}},
      {"0@epsilon1 + 0 1 + 01", {"01"}},
      {"\n0\t+\r1 ", {"0", "1"}},
  };
  for (const Case& c : cases) {
    const auto automaton = wordListAutomaton(c.text);
    ASSERT_NE(automaton, nullptr) << c.text;
    EXPECT_TRUE(oracle::languageIs(*automaton, kAlphabet, 4, [&](const std::string& w) {
      return std::find(c.words.begin(), c.words.end(), w) != c.words.end();
    })) << c.text;
  }
}

}  // namespace
}  // namespace orvex
