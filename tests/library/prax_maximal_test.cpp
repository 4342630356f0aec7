// The randomized maximality test: the coverage automaton against a brute-force
// definition (for error correction, against the satisfaction test of each
// enlarged language), maximal languages giving no witness, witnesses
// re-checked exactly, the indices, the block variants and minI. Random
// results are checked by their properties, never by particular draws; where
// a draw could in principle fail, the odds are noted.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/budget.h"
#include "common/interrupt.h"
#include "common/symbols.h"
#include "fl/fl.h"
#include "library/oracle/language_oracle.h"
#include "library/transducers_test_support.h"
#include "prax/prax_maximal.h"
#include "prax/prax_maximal_membership.h"

namespace orvex {
namespace {

using testing_support::nfaOf;
using testing_support::oneSubstitution;
using testing_support::randomSFT;
using testing_support::relationOf;

const SymbolSet kBinary{"0", "1"};
const std::vector<std::string> kBinaryList{"0", "1"};

// The window's default sampler: error bound 0.01, t = 2.001, displacement 1
// (954 draws of lengths 1 to 121).
GenWordDis defaultSampler(const SymbolSet& alphabet = kBinary, double e = 0.01, double t = 2.001,
                          std::int64_t d = 1) {
  return GenWordDis(std::make_shared<const Dirichlet>(t, d), alphabet, e);
}

std::string textOf(const Word& w) {
  std::string text;
  for (const std::string& s : w.data) text += s;
  return text;
}

// Whether w can join the language `words` under t: not in it and related to
// none of its words in either direction.
bool canJoin(const SFT& t, const std::set<std::string>& words, const std::string& w) {
  if (words.count(w)) return false;
  for (const std::string& u : words) {
    if (t.evalWordP(std::make_pair(u, w)) || t.evalWordP(std::make_pair(w, u))) return false;
  }
  return true;
}

// A random NFA over {a, b} with empty-word transitions.
std::shared_ptr<NFA> randomNFA(std::mt19937& random, std::size_t states, std::size_t transitions) {
  static const std::vector<std::string> labels{"a", "b", Epsilon};
  auto a = std::make_shared<NFA>();
  for (std::size_t i = 0; i < states; ++i) a->addState();
  for (std::size_t k = 0; k < transitions; ++k) {
    a->addTransition(random() % states, labels[random() % labels.size()], random() % states);
  }
  a->addInitial(random() % states);
  a->addInitial(random() % states);
  for (std::size_t i = 0; i < states; ++i) {
    if (random() % 3 == 0) a->addFinal(i);
  }
  return a;
}

TEST(MembershipTester, AgreesWithTheAutomatonOnAllShortWords) {
  std::mt19937 random(7);
  // c is outside every alphabet: words holding it are rejected.
  const std::vector<std::string> alphabet{"a", "b", "c"};
  for (int round = 0; round < 30; ++round) {
    const auto nfa = randomNFA(random, 2 + round % 7, 3 + round % 13);
    // A budget of 1 drops the cache at nearly every step.
    for (std::size_t budget : {MembershipTester::kDefaultBudget, std::size_t{1}}) {
      MembershipTester tester(*nfa, budget);
      for (const auto& word : oracle::allWords(alphabet, 5)) {
        ASSERT_EQ(tester.acceptsP(word), oracle::accepts(*nfa, word)) << round << " " << oracle::text(word);
      }
    }
    const auto dfa = nfa->toDFA();
    MembershipTester onDFA(*dfa);
    for (const auto& word : oracle::allWords(alphabet, 4)) {
      ASSERT_EQ(onDFA.acceptsP(word), oracle::accepts(*nfa, word)) << round << " " << oracle::text(word);
    }
  }
}

TEST(CoverageAutomaton, IsTheLanguageWithBothImages) {
  const auto t = infixTransducer(kBinary);
  const std::set<std::string> words{"01", "110"};
  const auto coverage = coverageAutomaton(*t, FL(std::vector<std::string>(words.begin(), words.end())).toNFA());
  EXPECT_TRUE(oracle::languageIs(*coverage, kBinaryList, 6,
                                 [&](const std::string& w) { return !canJoin(*t, words, w); }));
}

TEST(PraxMaximal, MaximalLanguageGivesNoWitness) {
  // {0, 10, 11} is a maximal prefix code: every word is in it, a prefix of
  // one of its words, or an extension of one.
  const auto property = buildPrefixProperty(kBinary);
  GenWordDis sampler = defaultSampler();
  EXPECT_FALSE(prax_maximal_nfa(sampler, FL({"0", "10", "11"}).toNFA(), *property));
  EXPECT_FALSE(prax_maximal_nfa(sampler, FL({"0", "10", "11"}).toNFA()->toDFA(), *property));
  EXPECT_DOUBLE_EQ(maximality_index(sampler, FL({"0", "10", "11"}).toNFA(), *property), 1.0);
  // The exact test agrees.
  EXPECT_FALSE(property->notMaximalW(FL({"0", "10", "11"}).toNFA()));
}

TEST(PraxMaximal, ReportsTheWordsDrawnOfTheTotal) {
  const auto property = buildPrefixProperty(kBinary);
  GenWordDis sampler = defaultSampler();
  const WorkCounter progress = makeWorkCounter();
  {
    const WorkCounterScope armed(progress);
    EXPECT_FALSE(prax_maximal_nfa(sampler, FL({"0", "10", "11"}).toNFA(), *property));
  }
  const auto draws = static_cast<std::uint64_t>(sampler.prax_parameters().first);
  EXPECT_GT(draws, 0u);
  EXPECT_EQ(progress->toDraw.load(), draws);
  EXPECT_EQ(progress->drawn.load(), draws);  // a maximal language: every word is drawn
}

TEST(PraxMaximal, WitnessCanReallyBeAdded) {
  struct Case {
    const char* name;
    std::shared_ptr<IPTProp> property;
    std::set<std::string> words;
  };
  const std::vector<Case> cases{
      {"infix", buildInfixProperty(kBinary), {"00"}},
      {"suffix", buildSuffixProperty(kBinary), {"10", "100"}},
      {"trajectory", buildTrajPropS("0*1*0*", kBinary), {"0110", "0000"}},
      {"one substitution", std::make_shared<IPTProp>(oneSubstitution(kBinary)), {"0000", "1111"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GenWordDis sampler = defaultSampler();
    std::vector<std::string> words(c.words.begin(), c.words.end());
    ASSERT_TRUE(c.property->satisfiesP(FL(words).toNFA()));
    // Each draw is the word 1 with probability about 0.3, and 1 can join
    // every one of these languages: 954 draws all failing is out of reach.
    const std::optional<Word> witness = prax_maximal_nfa(sampler, FL(words).toNFA(), *c.property);
    ASSERT_TRUE(witness);
    ASSERT_GE(witness->size(), 1u);
    ASSERT_LE(witness->size(), 121u);
    const std::string w = textOf(*witness);
    EXPECT_TRUE(canJoin(*c.property->standardAut(), c.words, w)) << w;
    // The same test as a request runs it: satisfaction first, its compiled
    // operands kept for the draws.
    ApproximateMaximalityTest test(*c.property, FL(words).toNFA());
    ASSERT_TRUE(noViolationP(test.notSatisfiesW()));
    const std::optional<Word> offered = test.firstUncoveredW(sampler);
    ASSERT_TRUE(offered);
    EXPECT_TRUE(canJoin(*c.property->standardAut(), c.words, textOf(*offered))) << textOf(*offered);
    words.push_back(w);
    EXPECT_TRUE(c.property->satisfiesP(FL(words).toNFA())) << w;
  }
}

TEST(PraxMaximal, SamplerWithOneDrawableLengthFindsAWordOfIt) {
  // t = 10 and displacement 2: every word drawn has length 2, and none of
  // them is covered by the empty language. 954 draws all yielding none has
  // probability 0.001^954.
  const auto empty = nfaOf(1, {}, {0}, {});
  empty->addSigma("0");
  empty->addSigma("1");
  GenWordDis sampler = defaultSampler(kBinary, 0.01, 10.0, 2);
  const std::optional<Word> witness = prax_maximal_nfa(sampler, empty, *infixTransducer(kBinary));
  ASSERT_TRUE(witness);
  EXPECT_EQ(witness->size(), 2u);
}

TEST(PraxUniv, RejectedDrawsAndIndices) {
  GenWordDis sampler = defaultSampler();
  const auto all = nfaOf(1, {{0, "0", 0}, {0, "1", 0}}, {0}, {0});
  EXPECT_FALSE(prax_univ_nfa(sampler, *all));
  EXPECT_DOUBLE_EQ(unive_index(sampler, *all), 1.0);
  // Words starting with 0 only: a witness starts with 1; about half the
  // draws are accepted.
  const auto zeroFirst = nfaOf(2, {{0, "0", 1}, {1, "0", 1}, {1, "1", 1}}, {0}, {1});
  zeroFirst->addSigma("1");
  const std::optional<Word> witness = prax_univ_nfa(sampler, *zeroFirst);
  ASSERT_TRUE(witness);
  EXPECT_EQ(witness->data.front(), "1");
  const double index = unive_index(sampler, *zeroFirst);
  EXPECT_GT(index, 0.0);
  EXPECT_LT(index, 1.0);
  // Symbols the automaton does not know make a draw rejected, not a failure.
  const auto zerosOnly = nfaOf(1, {{0, "0", 0}}, {0}, {0});
  ASSERT_TRUE(prax_univ_nfa(sampler, *zerosOnly));
}

TEST(PraxMaximal, StopsWhenInterrupted) {
  GenWordDis sampler = defaultSampler();
  const InterruptFlag flag = makeInterruptFlag();
  flag->store(true);
  InterruptScope scope(flag);
  EXPECT_THROW(prax_maximal_nfa(sampler, FL({"0", "10", "11"}).toNFA(), *prefixTransducer(kBinary)), Interrupted);
}

// ------------------------------------------------------- error correction

// Channels as a user writes them.
const char* const kOneSubstitutionText =
    "@Transducer 0 1 * 0\n0 0 0 0\n0 1 1 0\n0 0 1 1\n0 1 0 1\n1 0 0 1\n1 1 1 1\n";
// Identity, or delete the first symbol: not symmetric.
const char* const kDeleteFirstText =
    "@Transducer S C * S\nS 0 0 C\nS 1 1 C\nS 0 @epsilon C\nS 1 @epsilon C\nC 0 0 C\nC 1 1 C\n";

std::shared_ptr<NFA> languageOf(const std::set<std::string>& words, const SymbolSet& alphabet) {
  return FL(std::vector<std::string>(words.begin(), words.end()), alphabet).toNFA();
}

// Whether w can join `words` under the property, by the library's own
// satisfaction test of the enlarged language.
bool joinsBySatisfaction(const ErrCorrectProp& property, const std::set<std::string>& words,
                         const SymbolSet& alphabet, const std::string& w) {
  std::set<std::string> enlarged = words;
  if (!enlarged.insert(w.empty() ? Epsilon : w).second) return false;
  return property.satisfiesP(languageOf(enlarged, alphabet));
}

// The coverage holds exactly the short words that cannot join, and every
// witness of the randomized test joins.
void expectCoverageAndWitnessesRight(const ErrCorrectProp& property, const std::set<std::string>& words,
                                     const SymbolSet& alphabet) {
  const auto language = languageOf(words, alphabet);
  ASSERT_TRUE(property.satisfiesP(language));
  const std::vector<std::string> symbols(alphabet.begin(), alphabet.end());
  EXPECT_TRUE(oracle::languageIs(*coverageAutomaton(property, language), symbols, 4, [&](const std::string& w) {
    return !joinsBySatisfaction(property, words, alphabet, w);
  }));
  for (int run = 0; run < 5; ++run) {
    GenWordDis sampler = defaultSampler(alphabet);
    if (const std::optional<Word> witness = prax_maximal_nfa(sampler, language, property)) {
      EXPECT_TRUE(joinsBySatisfaction(property, words, alphabet, textOf(*witness))) << textOf(*witness);
    }
  }
}

TEST(PraxErrorCorrection, CoverageIsTheWordsSharingAnOutputWithTheLanguage) {
  struct Case {
    const char* name;
    const char* channel;
    std::set<std::string> words;
  };
  const std::vector<Case> cases{
      {"one substitution, 1 and 00", kOneSubstitutionText, {"1", "00"}},
      {"one substitution, 000 and 111", kOneSubstitutionText, {"000", "111"}},
      {"delete first, 00 and 11", kDeleteFirstText, {"00", "11"}},
      {"delete first, 0 and 101", kDeleteFirstText, {"0", "101"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectCoverageAndWitnessesRight(*buildErrorCorrectPropS(c.channel), c.words, kBinary);
  }
}

TEST(PraxErrorCorrection, RandomAsymmetricChannels) {
  std::mt19937 random(11);
  const SymbolSet alphabet{"a", "b"};
  const std::vector<std::string> candidates{"a", "b", "aa", "ab", "ba", "bb", "aab", "aba", "bba", "bbb"};
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const ErrCorrectProp property(randomSFT(random, 2 + round % 3, 4 + round % 5, round % 2 == 1));
    // A language that satisfies the property, grown greedily.
    std::set<std::string> words;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      const std::string& w = candidates[(k + static_cast<std::size_t>(round)) % candidates.size()];
      if (words.size() < 3 && joinsBySatisfaction(property, words, alphabet, w)) words.insert(w);
    }
    expectCoverageAndWitnessesRight(property, words, alphabet);
  }
}

TEST(PraxErrorCorrection, CoveredLanguageGivesNoWitness) {
  // {1, 00} under one substitution: every word of length 2 shares an output
  // with 00, and t = 10 with displacement 2 draws only length 2.
  const auto property = buildErrorCorrectPropS(kOneSubstitutionText);
  const auto language = FL({"1", "00"}).toNFA();
  GenWordDis sampler = defaultSampler(kBinary, 0.01, 10.0, 2);
  EXPECT_FALSE(prax_maximal_nfa(sampler, language, *property));
  EXPECT_DOUBLE_EQ(maximality_index(sampler, language, *property), 1.0);
  // The channel's own coverage misses 11, which cannot be added.
  EXPECT_FALSE(property->satisfiesP(FL({"1", "00", "11"}).toNFA()));
  EXPECT_TRUE(prax_maximal_nfa(sampler, language, *property->standardAut()));
}

// ----------------------------------------------------------------- blocks

TEST(PraxBlock, EmptyLanguage) {
  const auto empty = nfaOf(2, {{0, "0", 1}}, {0}, {});
  const auto t = infixTransducer(kBinary);
  EXPECT_FALSE(prax_block_univ_nfa(0.01, empty));
  EXPECT_DOUBLE_EQ(block_unive_index(0.01, empty), 0.0);
  EXPECT_FALSE(prax_block_maximal_nfa(0.01, empty, *t));
  EXPECT_DOUBLE_EQ(block_maximality_index(0.01, empty, *t), 0.0);
}

TEST(PraxBlock, UniversalAndPartialBlocks) {
  const auto all2 = FL({"00", "01", "10", "11"}).toNFA();
  EXPECT_TRUE(prax_block_univ_nfa(0.01, all2));
  EXPECT_DOUBLE_EQ(block_unive_index(0.01, all2), 1.0);
  // Two words of four: 954 draws all hitting them has probability 2^-954.
  const auto half = FL({"00", "01"}).toNFA();
  EXPECT_FALSE(prax_block_univ_nfa(0.01, half));
  const double index = block_unive_index(0.01, half);
  EXPECT_GT(index, 0.0);
  EXPECT_LT(index, 1.0);
}

TEST(PraxBlock, PropertyFormsUseThePropertysTransducer) {
  const auto all2 = FL({"00", "01", "10", "11"}).toNFA();
  const auto property = buildInfixProperty(kBinary);
  EXPECT_TRUE(prax_block_maximal_nfa(0.01, all2, *property));
  EXPECT_DOUBLE_EQ(block_maximality_index(0.01, all2, *property), 1.0);
}

TEST(PraxBlock, MaximalityOfBlockCodes) {
  // Draws and coverage both range over the language's alphabet.
  struct Case {
    const char* name;
    std::shared_ptr<SFT> transducer;
    std::vector<std::string> words;
    SymbolSet alphabet;
    double lowestIndex;   // the index lies in [lowestIndex, highestIndex]
    double highestIndex;  // 1 exactly when the block is maximal
  };
  const auto sub = oneSubstitution(kBinary);
  const std::vector<Case> cases{
      // All words of length 2 are an infix code that no word of length 2 can join.
      {"infix, every word of length 2", infixTransducer(kBinary), {"00", "01", "10", "11"}, {}, 1.0, 1.0},
      // {00} covers 00, 01 and 10; 11 can join and is drawn with
      // probability 1/4 each time.
      {"one substitution, 00 over 0 and 1", sub, {"00"}, kBinary, 0.5, 0.99},
      // Over the alphabet {0}, 00 is the only word of its length.
      {"one substitution, 00 over 0", sub, {"00"}, {}, 1.0, 1.0},
      {"one substitution, 0 over 0", sub, {"0"}, {}, 1.0, 1.0},
      {"one substitution, 00 and 11", sub, {"00", "11"}, {}, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto block = FL(c.words, c.alphabet).toNFA();
    EXPECT_EQ(prax_block_maximal_nfa(0.01, block, *c.transducer), c.highestIndex == 1.0);
    const double index = block_maximality_index(0.01, block, *c.transducer);
    EXPECT_GE(index, c.lowestIndex);
    EXPECT_LE(index, c.highestIndex);
  }
}

TEST(PraxBlock, ErrorCorrectionBlocksUseTheClashRelation) {
  // Every word of length 4 is within two substitutions of 0000 or 1111, so
  // it shares an output with one of them; the channel's own coverage only
  // reaches one substitution and misses 0011.
  const auto property = buildErrorCorrectPropS(kOneSubstitutionText);
  const auto block = FL({"0000", "1111"}).toNFA();
  ASSERT_TRUE(property->satisfiesP(block));
  EXPECT_TRUE(prax_block_maximal_nfa(0.01, block, *property));
  EXPECT_DOUBLE_EQ(block_maximality_index(0.01, block, *property), 1.0);
  EXPECT_FALSE(prax_block_maximal_nfa(0.01, block, *property->standardAut()));
}

// ------------------------------------------------------------------- minI

TEST(MinI, IndependentAndOutsideTheImages) {
  const auto t = prefixTransducer(kBinary);
  const auto both = t->disj(t->inverse());
  const auto a = FL({"01"}).toNFA();
  const auto result = minI(a, *t);
  const std::set<std::string> words = oracle::acceptedWords(*result, kBinaryList, 5);
  // b is everything but the image {@epsilon, 0} and 01 followed by a
  // symbol or more; the words of b with no proper prefix in b remain.
  EXPECT_EQ(words, (std::set<std::string>{"1", "00", "01"}));
  const auto relation = relationOf(*t, 5, 5);
  for (const auto& [u, v] : relation) {
    EXPECT_FALSE(words.count(u.empty() ? Epsilon : u) && words.count(v.empty() ? Epsilon : v)) << u << " " << v;
  }
  for (const std::string& w : words) {
    EXPECT_FALSE(both->evalWordP(std::make_pair(std::string("01"), w))) << w;
  }
}

TEST(MinI, StaysInsideTheUniverse) {
  const auto t = infixTransducer(kBinary);
  const auto universe = sigmaInitialSegment(kBinary, 3);
  const auto result = minI(FL({"00"}).toNFA(), *t, universe);
  // b: the words of length at most 3 except the factors @epsilon and 0 of 00
  // and the words 000, 001, 100 that hold it; of those, the words with no
  // proper factor in b remain, and every longer one holds 1 or 00.
  EXPECT_EQ(oracle::acceptedWords(*result, kBinaryList, 5), (std::set<std::string>{"1", "00"}));
}

}  // namespace
}  // namespace orvex
