// Tests of the on-the-fly maximality searches against the slow, obviously
// right route: the coverage L | T(L) | T^-1(L) built as an automaton from the
// two images, complemented by determinization, and searched breadth first.
// Random languages (finite and infinite) with random and standard
// transducers; the factor completeness of L*, by subsets and by measure; the
// membership test of the randomized maximality test; and the time and memory
// guards of the new searches.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "codes/codes.h"
#include "codes_test_support.h"
#include "common/budget.h"
#include "common/interrupt.h"
#include "decide/coverage.h"
#include "decide/searches.h"
#include "fa_test_support.h"
#include "oracle/language_oracle.h"
#include "transducers_test_support.h"

namespace orvex {
namespace {

using codes_testing::languageOf;

// The coverage as an automaton, by the image products and unions.
std::shared_ptr<NFA> coverageByImages(const SFT& relation, const std::shared_ptr<FA>& language) {
  const std::shared_ptr<NFA> image = relation.runOnNFA(language);
  const std::shared_ptr<NFA> inverseImage = relation.inverse()->runOnNFA(language);
  return image->disj(inverseImage)->disj(language->toNFA());
}

std::size_t symbolCount(const std::string& word) { return word == Epsilon ? 0 : word.size(); }

// A random NFA over {a, b}: finite or not, with Epsilon transitions sometimes.
std::shared_ptr<NFA> randomLanguage(std::mt19937& random) {
  auto nfa = std::make_shared<NFA>();
  fa_testing::addRandomStatesAndTransitions(random, *nfa, 1 + random() % 4, random() % 7, random() % 3 == 0);
  nfa->addInitial(random() % nfa->size());
  for (std::size_t s = 0; s < nfa->size(); ++s) {
    if (random() % 3 == 0) nfa->addFinal(s);
  }
  return nfa;
}

std::shared_ptr<FA> randomWords(std::mt19937& random, const std::vector<std::string>& letters) {
  std::vector<std::string> words;
  for (std::size_t k = 0, count = 1 + random() % 4; k < count; ++k) {
    std::string word;
    for (std::size_t i = 0, length = random() % 4; i < length; ++i) word += letters[random() % letters.size()];
    words.push_back(word);
  }
  return languageOf(words, SymbolSet(letters.begin(), letters.end()));
}

// The new search and the complement route agree: both find a word or
// neither; the words have one length; the new word is outside the coverage.
void expectSameAnswer(const SFT& relation, const std::shared_ptr<FA>& language, const std::shared_ptr<NFA>& universe) {
  const std::shared_ptr<NFA> coverage = coverageByImages(relation, language);
  std::shared_ptr<NFA> addable = coverage->complement();
  if (universe) {
    auto allowed = universe->dup();
    allowed->elimEpsilon();
    addable = addable->conjunction(allowed);
  }
  const std::optional<std::string> expected = addable->witness();
  const std::optional<std::string> found = decide::uncoveredWordW(relation, *language, universe.get());
  ASSERT_EQ(found.has_value(), expected.has_value()) << (found ? *found : *expected) << "\n" << language->str() << "\n" << relation.str();
  if (!found) return;
  EXPECT_EQ(symbolCount(*found), symbolCount(*expected)) << *found << " against " << *expected;
  const std::vector<std::string> word = codes_testing::symbolsOfWord(*found);
  EXPECT_FALSE(oracle::accepts(*coverage, word)) << *found << " is covered";
  if (universe) EXPECT_TRUE(oracle::accepts(*universe, word)) << *found << " is outside the universe";
}

TEST(DecideMaximality, AddableWordsAgreeWithTheComplementRoute) {
  std::mt19937 random(2412);
  const SymbolSet ab{"a", "b"};
  const std::vector<std::shared_ptr<SFT>> standard{prefixTransducer(ab),    suffixTransducer(ab),
                                                   infixTransducer(ab),     outfixTransducer(ab),
                                                   hypercodeTransducer(ab), testing_support::oneSubstitution(ab)};
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    const std::shared_ptr<SFT> relation = round % 3 == 0
                                              ? standard[random() % standard.size()]
                                              : testing_support::randomSFT(random, 1 + random() % 3, random() % 7, true);
    const std::shared_ptr<FA> language = round % 2 ? randomWords(random, {"a", "b"}) : randomLanguage(random);
    const std::shared_ptr<NFA> universe = round % 5 == 0 ? randomLanguage(random) : nullptr;
    expectSameAnswer(*relation, language, universe);
  }
  // Longer lists for the relations whose sets take shortcuts: scattered
  // subwords and superwords, factors, outfixes.
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> words;
    for (std::size_t k = 0, count = 1 + random() % 6; k < count; ++k) {
      std::string word;
      for (std::size_t i = 0, length = random() % 6; i < length; ++i) word += "ab"[random() % 2];
      words.push_back(word);
    }
    expectSameAnswer(*standard[2 + random() % 3], languageOf(words, ab), nullptr);
  }
}

TEST(DecideMaximality, AddableWordsAreShortlexLeastAndRealAdditions) {
  struct Case {
    const char* what;
    std::shared_ptr<IPTProp> property;
    std::vector<std::string> words;
    std::optional<std::string> word;
  };
  const SymbolSet binary{"0", "1"};
  const std::vector<Case> cases{
      {"prefix, one word short of maximal", buildPrefixProperty(binary), {"0", "10"}, "11"},
      {"prefix, maximal", buildPrefixProperty(binary), {"0", "10", "11"}, std::nullopt},
      {"infix", buildInfixProperty(binary), {"00", "11"}, "01"},
      {"suffix of an empty start", buildSuffixProperty(binary), {"01", "11"}, "0"},
      {"outfix", buildOutfixProperty(binary), {"010"}, "1"},
      {"the empty word", std::make_shared<IPTProp>(testing_support::oneSubstitution(binary)), {"0"}, Epsilon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto language = languageOf(c.words);
    const std::optional<std::string> word = c.property->notMaximalW(language);
    EXPECT_EQ(word, c.word);
    if (word) {
      std::vector<std::string> more = c.words;
      more.push_back(*word == Epsilon ? "" : *word);
      EXPECT_TRUE(c.property->satisfiesP(languageOf(more)));
    }
  }
}

TEST(DecideMaximality, FactorCompletenessAgreesWithTheComplementRoute) {
  std::mt19937 random(77);
  int maximal = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    const std::shared_ptr<FA> language = round % 2 ? randomWords(random, {"a", "b"}) : randomLanguage(random);
    const std::shared_ptr<NFA> nfa = language->toNFA();
    const std::shared_ptr<NFA> factors = infixTransducer(nfa->Sigma, true)->runOnNFA(nfa->star());
    const bool expected = factors->complement()->emptyP();
    EXPECT_EQ(decide::factorsOfStarCompleteP(*language), expected);
    // A code may take the measure route; the answer must not change.
    if (decide::twoFactorizationsW(*language).none()) {
      EXPECT_EQ(decide::factorsOfStarCompleteP(*language, true), expected);
      maximal += expected ? 1 : 0;
    }
  }
  EXPECT_GT(maximal, 0);  // the table reached maximal codes
}

TEST(DecideMaximality, MeasureDecidesLargeFiniteCodes) {
  // Complete prefix codes are maximal; one word less makes them not.
  std::mt19937 random(5);
  std::vector<std::string> words{""};
  while (words.size() < 3000) {
    const std::size_t at = random() % words.size();
    words.push_back(words[at] + "1");
    words[at] += "0";
  }
  EXPECT_TRUE(buildUDCodeProperty({"0", "1"})->maximalP(languageOf(words)));
  words.pop_back();
  EXPECT_FALSE(buildUDCodeProperty({"0", "1"})->maximalP(languageOf(words)));
  // Words far longer than 64 symbols: the measure's numbers outgrow machine words.
  std::vector<std::string> ladder{std::string(150, '0')};
  for (std::size_t k = 0; k < 150; ++k) ladder.push_back(std::string(k, '0') + "1");
  EXPECT_TRUE(buildUDCodeProperty({"0", "1"})->maximalP(languageOf(ladder)));
  ladder.erase(ladder.begin() + 100);
  EXPECT_FALSE(buildUDCodeProperty({"0", "1"})->maximalP(languageOf(ladder)));
  EXPECT_TRUE(buildUDCodeProperty({"0", "1", "2"})->maximalP(languageOf({"0", "1", "2"})));
}

TEST(DecideMaximality, MembershipAgreesWithTheCoverageAutomaton) {
  std::mt19937 random(31);
  const std::vector<std::string> alphabet{"a", "b", "c"};
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    const std::shared_ptr<SFT> relation = testing_support::randomSFT(random, 1 + random() % 3, random() % 7, true);
    const std::shared_ptr<FA> language = round % 2 ? randomWords(random, {"a", "b"}) : randomLanguage(random);
    const std::shared_ptr<NFA> coverage = coverageByImages(*relation, language);
    decide::CoverageMembership membership(*relation, *language);
    for (const oracle::Symbols& word : oracle::allWords(alphabet, 4)) {
      ASSERT_EQ(membership.coversP(word), oracle::accepts(*coverage, word)) << oracle::text(word);
    }
  }
}

// A universal language whose subset automaton has 2^20 states: only a whole
// exploration shows that no word can be added under the identity.
std::shared_ptr<NFA> universalWithManySubsets() {
  auto nfa = std::make_shared<NFA>();
  for (int s = 0; s < 22; ++s) nfa->addState();
  nfa->addInitial(0);
  nfa->addTransition(0, "0", 0);
  nfa->addTransition(0, "1", 0);
  nfa->addTransition(0, "0", 1);
  for (int s = 1; s < 21; ++s) {
    nfa->addTransition(s, "0", s + 1);
    nfa->addTransition(s, "1", s + 1);
  }
  nfa->addFinal(21);
  nfa->addFinal(0);
  return nfa;
}

// Runs the search under a small memory budget, then with an interruption
// requested after 50 ms: it must stop with the matching failure each time.
template <class Search>
void expectGuarded(const char* what, Search search) {
  SCOPED_TRACE(what);
  {
    MemoryBudgetScope scope(std::make_shared<MemoryBudget>(std::size_t{8} << 20));
    EXPECT_THROW(search(), MemoryBudgetExceeded);
  }
  const InterruptFlag flag = makeInterruptFlag();
  InterruptScope scope(flag);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    flag->store(true);
  });
  EXPECT_THROW(search(), Interrupted);
  stopper.join();
}

TEST(DecideMaximality, SearchesStopAtTheMemoryBudgetAndOnInterruption) {
  const std::shared_ptr<NFA> language = universalWithManySubsets();
  const std::shared_ptr<SFT> identity =
      testing_support::sftOf(1, {{0, "0", "0", 0}, {0, "1", "1", 0}}, {0}, {0});
  expectGuarded("addable word", [&] { return decide::uncoveredWordW(*identity, *language, nullptr); });
  expectGuarded("factors of the star", [&] { return decide::factorsOfStarCompleteP(*language); });
}

}  // namespace
}  // namespace orvex
