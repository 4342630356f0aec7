// Uniformly random words of finite languages: frequencies on small languages
// with wide bounds (tens of standard deviations, fixed seeds), validity of
// every word, the one-state and empty languages, and the counts that no
// longer fit in 64 bits.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "common/errors.h"
#include "common/symbols.h"
#include "fl/fl.h"

namespace orvex {
namespace {

// Draws `count` words and tallies them by their text form.
std::map<std::string, int> tally(RndWGen& generator, std::mt19937_64& engine, int count) {
  std::map<std::string, int> seen;
  for (int i = 0; i < count; ++i) ++seen[generator.next(engine).str()];
  return seen;
}

// Each of the expected words was drawn about count / words times: within
// ten per cent, which is over ten standard deviations for these counts.
void expectUniform(const std::map<std::string, int>& seen, const std::vector<std::string>& words, int count) {
  ASSERT_EQ(seen.size(), words.size());
  const double expected = static_cast<double>(count) / static_cast<double>(words.size());
  for (const std::string& word : words) {
    ASSERT_EQ(seen.count(word), 1u) << word << " never drawn";
    EXPECT_NEAR(seen.at(word), expected, expected / 10) << word;
  }
}

TEST(RndWGen, EightWordsOfLengthThreeAreEquallyLikely) {
  RndWGen generator(sigmaInitialSegment({"0", "1"}, 3, true));
  EXPECT_TRUE(generator.exactCountsP());
  std::mt19937_64 engine(2024);
  const int count = 80000;  // 10000 expected per word, standard deviation about 94
  expectUniform(tally(generator, engine, count),
                {"'000'", "'001'", "'010'", "'011'", "'100'", "'101'", "'110'", "'111'"}, count);
}

TEST(RndWGen, WordsOfDifferentLengthsAreEquallyLikely) {
  // Final states inside the automaton: stopping early must not favour the
  // short words.
  const FL language({"@epsilon", "0", "01", "011", "1", "10", "110"});
  RndWGen generator(language.MADFA());
  std::mt19937_64 engine(99);
  const int count = 70000;
  expectUniform(tally(generator, engine, count), {"@epsilon", "'0'", "'01'", "'011'", "'1'", "'10'", "'110'"}, count);
}

TEST(RndWGen, EveryWordBelongsToTheLanguage) {
  const FL language({"abc", "b", "bca", "cab", "ca", "a"}, SymbolSet{"a", "b", "c", "d"});
  for (const std::shared_ptr<ADFA>& automaton : {language.trieFA(), language.MADFA()}) {
    RndWGen generator(automaton);
    for (int i = 0; i < 500; ++i) {
      const Word word = generator.next();  // the library's own generator
      EXPECT_TRUE(language.contains(word)) << word.str();
      EXPECT_FALSE(word.epsilonP());
    }
  }
}

TEST(RndWGen, DrawnWordsCarryTheFieldsOfAppendedWords) {
  FL language;
  language.addWord(Word(std::vector<std::string>{"ab", "c", "c"}));
  language.addWord(Word(std::vector<std::string>{"c"}));
  RndWGen generator(language.MADFA());
  std::mt19937_64 engine(3);
  for (int i = 0; i < 50; ++i) {
    const Word drawn = generator.next(engine);
    Word appended;
    for (const std::string& symbol : drawn) appended.append(symbol);
    EXPECT_EQ(drawn.data, appended.data);
    EXPECT_EQ(drawn.Sigma, appended.Sigma);
    EXPECT_EQ(drawn.simple, appended.simple);
    EXPECT_EQ(drawn.Epsilon, appended.Epsilon);
    EXPECT_EQ(drawn.simple, drawn.size() == 1);
  }
}

TEST(RndWGen, OnlyTheEmptyWordFromOneState) {
  const std::shared_ptr<ADFA> single = FL({"@epsilon"}, SymbolSet{"a"}).MADFA();
  ASSERT_EQ(single->size(), 1u);
  RndWGen generator(single);
  EXPECT_EQ(single->size(), 1u);  // the automaton is not changed
  for (int i = 0; i < 20; ++i) {
    const Word word = generator();
    EXPECT_TRUE(word.epsilonP());
    EXPECT_EQ(word.str(), Epsilon);
  }
  RndWGen fromSegment(sigmaInitialSegment({"0", "1"}, 0, true));
  EXPECT_TRUE(fromSegment.next().epsilonP());
}

TEST(RndWGen, EmptyAndCyclicLanguagesAreRefused) {
  try {
    RndWGen generator(FL({}, SymbolSet{"a"}).trieFA());
    FAIL() << "expected OrvexGeneralError";
  } catch (const OrvexGeneralError& e) {
    EXPECT_STREQ(e.what(), "Orvex: No word to draw: the language is empty");
  }
  auto noFinal = FL({"ab", "b"}).trieFA();
  noFinal->delFinals();
  EXPECT_THROW(RndWGen{noFinal}, OrvexGeneralError);
  auto noInitial = FL({"ab"}).trieFA();
  noInitial->Initial.reset();
  EXPECT_THROW(RndWGen{noInitial}, OrvexGeneralError);

  auto loop = std::make_shared<ADFA>();
  loop->addState();
  loop->setInitial(0);
  loop->addFinal(0);
  loop->addTransition(0, "a", 0);
  EXPECT_THROW(RndWGen{loop}, notAcyclic);
  auto cycle = FL({"ab"}).trieFA();
  cycle->addTransition(2, "a", 0);
  EXPECT_THROW(RndWGen{cycle}, notAcyclic);
}

TEST(RndWGen, CountsBeyondSixtyFourBitsStayUniform) {
  // All binary words up to length 100: 2^101 - 1 of them. Half have the
  // full length and a quarter one symbol less; each position is 0 or 1
  // evenly.
  RndWGen generator(sigmaInitialSegment({"0", "1"}, 100));
  EXPECT_FALSE(generator.exactCountsP());
  std::mt19937_64 engine(7);
  const int count = 4000;  // standard deviations about 32 (halves) and 27 (quarter)
  int full = 0;
  int shorter = 0;
  int zeros = 0;
  for (int i = 0; i < count; ++i) {
    const Word word = generator.next(engine);
    ASSERT_LE(word.size(), 100u);
    full += word.size() == 100;
    shorter += word.size() == 99;
    zeros += !word.epsilonP() && word[0] == "0";
  }
  EXPECT_NEAR(full, count / 2, count / 20);
  EXPECT_NEAR(shorter, count / 4, count / 20);
  EXPECT_NEAR(zeros, count / 2, count / 20);
}

TEST(RndWGen, CountsBeyondFloatingRangeStayFinite) {
  // 2^16501 - 1 words: more than a long double can hold (about 2^16384).
  const std::size_t length = 16500;
  RndWGen generator(sigmaInitialSegment({"0", "1"}, length));
  EXPECT_FALSE(generator.exactCountsP());
  std::mt19937_64 engine(31);
  const int count = 100;  // standard deviation 5
  int full = 0;
  for (int i = 0; i < count; ++i) {
    const Word word = generator.next(engine);
    ASSERT_LE(word.size(), length);
    ASSERT_GE(word.size(), length - 50);  // shorter words have probability below 2^-50
    full += word.size() == length;
  }
  EXPECT_NEAR(full, count / 2, 30);
}

}  // namespace
}  // namespace orvex
