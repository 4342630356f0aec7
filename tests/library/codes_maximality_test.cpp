// Tests of the maximality decisions: addable words of transducer properties
// (checked by adding them and testing satisfaction again), the universe, the
// failure on a language that violates the property, error correction through
// the composed transducer, and the maximal-code test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "codes/codes.h"
#include "codes_test_support.h"
#include "fl/fl.h"

namespace orvex {
namespace {

using codes_testing::inLanguage;
using codes_testing::languageOf;

const SymbolSet kBinary{"0", "1"};

// The word can be added: it is outside L and L with it still satisfies.
::testing::AssertionResult addable(const CodeProperty& property, const std::vector<std::string>& words,
                                   const std::string& word) {
  if (inLanguage(*languageOf(words), word)) return ::testing::AssertionFailure() << word << " is already in L";
  std::vector<std::string> more = words;
  more.push_back(word);
  if (!property.satisfiesP(languageOf(more))) {
    return ::testing::AssertionFailure() << "adding " << word << " breaks the property";
  }
  return ::testing::AssertionSuccess();
}

// All words of exactly the given length over {0, 1}.
std::shared_ptr<FA> wordsOfLength(std::size_t length) {
  std::vector<std::string> words{""};
  for (std::size_t k = 0; k < length; ++k) {
    std::vector<std::string> next;
    for (const std::string& w : words) {
      next.push_back(w + "0");
      next.push_back(w + "1");
    }
    words = std::move(next);
  }
  return languageOf(words);
}

// All words over {0, 1}: one state, initial and final, looping on both.
std::shared_ptr<NFA> allBinaryWords() {
  auto all = std::make_shared<NFA>();
  all->addState();
  all->addInitial(0);
  all->addFinal(0);
  all->addTransition(0, "0", 0);
  all->addTransition(0, "1", 0);
  return all;
}

TEST(CodesMaximality, PrefixCases) {
  const auto prefix = buildPrefixProperty(kBinary);
  EXPECT_EQ(prefix->notMaximalW(languageOf({"0", "10", "11"})), std::nullopt);
  EXPECT_TRUE(prefix->maximalP(languageOf({"0", "10", "11"})));

  const std::optional<std::string> word = prefix->notMaximalW(languageOf({"0", "10"}));
  ASSERT_TRUE(word.has_value());
  EXPECT_EQ(word->rfind("11", 0), 0u) << *word;
  EXPECT_TRUE(addable(*prefix, {"0", "10"}, *word));
  EXPECT_FALSE(prefix->maximalP(languageOf({"0", "10"})));
}

TEST(CodesMaximality, UniverseLimitsTheAddableWords) {
  const auto prefix = buildPrefixProperty(kBinary);
  EXPECT_EQ(prefix->notMaximalW(languageOf({"0", "10"}), wordsOfLength(2)), "11");
  EXPECT_FALSE(prefix->maximalP(languageOf({"0", "10"}), wordsOfLength(2)));
  EXPECT_TRUE(prefix->maximalP(languageOf({"0", "10"}), wordsOfLength(1)));
}

TEST(CodesMaximality, UniverseWithEpsilonTransitions) {
  const std::shared_ptr<NFA> universe = wordsOfLength(1)->toNFA()->disj(wordsOfLength(2));
  ASSERT_TRUE(universe->epsilonP());
  const auto prefix = buildPrefixProperty(kBinary);
  EXPECT_EQ(prefix->notMaximalW(languageOf({"0", "10"}), universe), "11");
  EXPECT_TRUE(universe->epsilonP());  // the caller's universe is untouched
}

TEST(CodesMaximality, ViolatedPropertyFails) {
  const auto prefix = buildPrefixProperty(kBinary);
  try {
    prefix->notMaximalW(languageOf({"0", "01"}));
    FAIL() << "no failure";
  } catch (const PropertyNotSatisfied& e) {
    EXPECT_STREQ(e.what(), "Property not satisfied");
  }
  EXPECT_THROW(prefix->maximalP(languageOf({"0", "01"})), PropertyNotSatisfied);
  const auto channel = std::make_shared<ErrCorrectProp>(codes_testing::oneSubstitution({"0", "1"}));
  EXPECT_THROW(channel->notMaximalW(languageOf({"000", "001"})), PropertyNotSatisfied);
}

TEST(CodesMaximality, AddableWordsOfEveryFixedProperty) {
  struct Case {
    const char* what;
    std::shared_ptr<IPTProp> property;
    std::vector<std::string> words;
    bool maximal;
  };
  const std::vector<Case> cases{
      {"suffix", buildSuffixProperty(kBinary), {"0", "01"}, false},
      {"suffix, maximal", buildSuffixProperty(kBinary), {"0", "01", "11"}, true},
      {"infix", buildInfixProperty(kBinary), {"00", "11"}, false},
      {"outfix", buildOutfixProperty(kBinary), {"010"}, false},
      {"hypercode", buildHypercodeProperty(kBinary), {"01", "10"}, false},
      {"hypercode, maximal", buildHypercodeProperty(kBinary), {"0", "1"}, true},
      {"bifix", std::dynamic_pointer_cast<IPTProp>(buildPrefixProperty(kBinary) & buildSuffixProperty(kBinary)),
       {"01"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string> word = c.property->notMaximalW(languageOf(c.words));
    EXPECT_EQ(!word.has_value(), c.maximal);
    if (word) {
      EXPECT_TRUE(addable(*c.property, c.words, *word));
    }
    // A DFA gives the same answer.
    EXPECT_EQ(c.property->maximalP(FL(c.words).trieFA()), c.maximal);
  }
}

TEST(CodesMaximality, BlockCodesOfLongWordsStaySmallWhenComplemented) {
  // The images of a trie remember which leaf a match ended in; without
  // merging those copies the complement's subset construction tells apart
  // every set of words seen (hundreds of thousands of subsets here).
  std::vector<std::string> words;
  for (unsigned seed = 1; words.size() < 12; ++seed) {
    std::string word;
    for (unsigned k = 0; k < 16; ++k) word += ((seed * 2654435761u) >> (k + 7)) & 1u ? '1' : '0';
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
  }
  const auto infix = buildInfixProperty(kBinary);
  const std::optional<std::string> word = infix->notMaximalW(languageOf(words));  // words of one length: a code
  ASSERT_TRUE(word.has_value());
  EXPECT_TRUE(addable(*infix, words, *word));
}

TEST(CodesMaximality, IdentityTransducerAddsAnyOtherWord) {
  const auto identity = codes_testing::sftOf(1, {{0, "0", "0", 0}, {0, "1", "1", 0}}, {0}, {0});
  const auto property = std::make_shared<IPTProp>(identity);
  const std::optional<std::string> word = property->notMaximalW(languageOf({"0", "1"}));
  ASSERT_TRUE(word.has_value());
  EXPECT_FALSE(inLanguage(*languageOf({"0", "1"}), *word));

  // All words over {0, 1}: nothing is left.
  const auto all = allBinaryWords();
  EXPECT_EQ(property->notMaximalW(all), std::nullopt);
  EXPECT_TRUE(property->maximalP(all));
}

TEST(CodesMaximality, ComplementIsOverTheSymbolsOfLanguageAndImages) {
  // The identity knows 2, but neither L nor its images use it: no word with
  // 2 is considered.
  const auto identity = codes_testing::sftOf(
      1, {{0, "0", "0", 0}, {0, "1", "1", 0}, {0, "2", "2", 0}}, {0}, {0});
  const auto all = allBinaryWords();
  EXPECT_EQ(std::make_shared<IPTProp>(identity)->notMaximalW(all), std::nullopt);
  // The inverse prefix transducer writes 2 after the words of L, so 2 counts.
  const auto prefix = buildPrefixProperty({"0", "1", "2"});
  EXPECT_EQ(prefix->notMaximalW(languageOf({"0", "10", "11"})), "2");
}

TEST(CodesMaximality, ErrorCorrectionThroughTheComposedTransducer) {
  const auto channel = std::make_shared<ErrCorrectProp>(codes_testing::oneSubstitution({"0", "1"}));
  // Every word of length 3 is within two substitutions of 000 or 111.
  EXPECT_EQ(channel->notMaximalW(languageOf({"000", "111"}), wordsOfLength(3)), std::nullopt);
  EXPECT_TRUE(channel->maximalP(languageOf({"000", "111"}), wordsOfLength(3)));
  EXPECT_EQ(channel->notMaximalW(languageOf({"000"}), wordsOfLength(3)), "111");
  // Without a universe, words of other lengths can be added.
  const std::optional<std::string> other = channel->notMaximalW(languageOf({"000", "111"}));
  ASSERT_TRUE(other.has_value());
  EXPECT_NE(codes_testing::symbolsOfWord(*other).size(), 3u);
}

// The channel "copy every symbol, or delete the first one": not symmetric,
// so the order of the composition decides the answer.
std::shared_ptr<SFT> deleteFirstOrCopy() {
  return testing_support::sftOf(2, {{0, "0", "0", 1}, {0, "1", "1", 1}, {0, "0", Epsilon, 1}, {0, "1", Epsilon, 1},
                                    {1, "0", "0", 1}, {1, "1", "1", 1}},
                                {0}, {1});
}

TEST(CodesMaximality, ErrorCorrectionWithAnAsymmetricChannel) {
  const auto channel = std::make_shared<ErrCorrectProp>(deleteFirstOrCopy());
  // 0 and 1 both lose their only symbol: the language violates the property.
  EXPECT_FALSE(channel->satisfiesP(languageOf({"0", "1"})));
  EXPECT_THROW(channel->notMaximalW(languageOf({"0", "1"})), PropertyNotSatisfied);
  // 1 would clash with 0; whatever is offered really can be added.
  const std::optional<std::string> offered = channel->notMaximalW(languageOf({"0"}));
  ASSERT_TRUE(offered.has_value());
  EXPECT_NE(*offered, "1");
  EXPECT_TRUE(addable(*channel, {"0"}, *offered));
}

TEST(CodesMaximality, ErrorCorrectionAnswersAgreeWithSatisfactionOnRandomChannels) {
  std::mt19937 random(1216);
  int offeredCount = 0;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    const auto channel = std::make_shared<ErrCorrectProp>(testing_support::randomSFT(random, 2 + random() % 2, 4 + random() % 4, true));
    std::vector<std::string> words;
    for (std::size_t k = 0, count = 1 + random() % 3; k < count; ++k) {
      std::string word;
      for (std::size_t i = 0, length = 1 + random() % 3; i < length; ++i) word += (random() % 2) ? 'a' : 'b';
      words.push_back(word);
    }
    const auto language = languageOf(words);
    if (!channel->satisfiesP(language)) {
      EXPECT_THROW(channel->notMaximalW(language), PropertyNotSatisfied);
      continue;
    }
    const std::optional<std::string> offered = channel->notMaximalW(language);
    if (offered) {
      ++offeredCount;
      EXPECT_TRUE(addable(*channel, words, *offered));
    }
  }
  EXPECT_GT(offeredCount, 0);  // the table exercised the witness path
}

TEST(CodesMaximality, MaximalCodes) {
  const auto code = buildUDCodeProperty(kBinary);
  EXPECT_TRUE(code->maximalP(languageOf({"0", "1"})));
  EXPECT_FALSE(code->maximalP(languageOf({"0", "10"})));  // 11 is no factor of {0, 10}*
  EXPECT_TRUE(code->maximalP(languageOf({"0", "10", "11"})));
  // Only the symbols the language uses count.
  EXPECT_TRUE(code->maximalP(languageOf({"a"}, {"a", "b"})));
  EXPECT_TRUE(code->maximalP(FL(std::vector<std::string>{"0", "1"}).trieFA()));
  // The universe is ignored and no witness is ever given.
  EXPECT_FALSE(code->maximalP(languageOf({"0", "10"}), wordsOfLength(1)));
  EXPECT_EQ(code->notMaximalW(languageOf({"0", "10"})), std::nullopt);
}

}  // namespace
}  // namespace orvex
