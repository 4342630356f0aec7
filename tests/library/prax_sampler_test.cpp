// The word sampler: sample sizes and maximal lengths, the cumulative table,
// the binary search, and the properties of its random draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/errors.h"
#include "common/interrupt.h"
#include "common/random.h"
#include "prax/gen_word_dis.h"

namespace orvex {
namespace {

// The two-symbol alphabet most tests pass; as a std::set its symbols come out in sorted order.
const std::set<std::string> kBinary{"0", "1"};

// Wraps a Dirichlet with parameters t and d in the shared const PDistribution pointer that the
// GenWordDis constructor takes.
std::shared_ptr<const PDistribution> dirichlet(double t, std::int64_t d) {
  return std::make_shared<const Dirichlet>(t, d);
}

// One expected row: error bound e, Dirichlet parameters t and d, and the n_tries and max_length
// the sampler must derive from them.
struct ParameterCase {
  double e;
  double t;
  std::int64_t d;
  std::int64_t nTries;
  std::int64_t maxLength;
};

// In these rows n_tries changes only with e: it is 954 for every e = 0.01 and 96 for e = 0.1. The
// maximal length depends on e, t and d together, for example 122 at t = 2.001 against 13 at t =
// 3.0.
TEST(GenWordDis, SampleSizeAndMaximalLength) {
  const std::vector<ParameterCase> cases{
      {0.01, 2.001, 1, 954, 122}, {0.1, 2.001, 1, 96, 13}, {0.01, 3.0, 1, 954, 13},
      {0.01, 2.001, 5, 954, 126}, {0.01, 10.0, 2, 954, 3}};
  for (const ParameterCase& c : cases) {
    const GenWordDis sampler(dirichlet(c.t, c.d), kBinary, c.e);
    // The streamed values name the failing row, because the loop shares one test name.
    EXPECT_EQ(sampler.prax_parameters(), std::make_pair(c.nTries, c.maxLength)) << c.e << " " << c.t << " " << c.d;
    EXPECT_EQ(sampler.n_tries(), c.nTries);
    EXPECT_EQ(sampler.max_length(), c.maxLength);
  }
}

// Each case must throw OrvexGeneralError, and its message must carry the phrase below. Any other
// exception type escapes the catch and fails the test.
TEST(GenWordDis, RefusesAMaximalLengthThatLeavesNoWordToDraw) {
  // A test on such a sampler would draw nothing and still answer.
  struct Case {
    const char* name;
    std::shared_ptr<const PDistribution> distribution;
    double e;
  };
  const std::vector<Case> cases{
      {"maximal length 1", dirichlet(3.0, 0), 0.5},
      {"maximal length 1, close to t = 2", dirichlet(2.001, 0), 0.9},
      // zeta(1.1) e / 2 exceeds 1, so the closed form gives 0.
      {"closed form below 1", dirichlet(1.1, 0), 0.5},
      {"t close to 1", dirichlet(1.001, 1), 0.01},
      // Maximal length 3 while every length below 3 has probability 0.
      {"maximal length at the displacement", dirichlet(1.2, 3), 0.5},
      // Summed: length 0 alone carries 0.9 of the mass.
      {"summed mass on length 0", std::make_shared<const Lambert>(0, 10.0), 0.5},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE tags every failure with the case name, because the cases run in one loop.
    SCOPED_TRACE(c.name);
    try {
      GenWordDis(c.distribution, kBinary, c.e);
      // ADD_FAILURE is used rather than FAIL so that one wrongly accepted case does not stop the
      // remaining cases from running.
      ADD_FAILURE() << "accepted a sampler that can draw no word";
    } catch (const OrvexGeneralError& e) {
      EXPECT_NE(std::string(e.what()).find("leaves no word of positive probability"), std::string::npos) << e.what();
    }
  }
}

TEST(GenWordDis, OneDrawableLengthIsTheOnlyLengthDrawn) {
  // Maximal length 3 with displacement 2: length 2 has probability
  // 1 / zeta(10) and everything else yields none.
  GenWordDis sampler(dirichlet(10.0, 2), kBinary, 0.01);
  // ASSERT stops the test here, because the loop's claim about length 2 holds only when the
  // maximal length is 3.
  ASSERT_EQ(sampler.max_length(), 3);
  int words = 0;
  for (int i = 0; i < 200; ++i) {
    const std::optional<Word> word = sampler.next();
    // next() returns an empty optional when a draw gives no word; such draws are skipped rather
    // than counted as failures.
    if (!word) continue;
    ++words;
    EXPECT_EQ(word->size(), 2u);
  }
  EXPECT_GT(words, 0);  // each draw is a word with probability 0.999
}

TEST(GenWordDis, TableIsCumulativeAndEndsAtOne) {
  const auto p = dirichlet(2.001, 1);
  GenWordDis sampler(p, kBinary, 0.1);
  // The table is built lazily: dist() stays empty until precompute() runs.
  EXPECT_FALSE(sampler.dist());
  sampler.precompute();
  ASSERT_TRUE(sampler.dist());
  const std::vector<double>& table = *sampler.dist();
  // The 13 entries match the maximal length 13 that the first test expects for t = 2.001, d = 1, e
  // = 0.1.
  ASSERT_EQ(table.size(), 13u);
  double cumulative = 0.0;
  // Entry i holds the summed probability of lengths 1 through i + 1. The last entry is left out of
  // this loop and checked separately.
  for (std::size_t i = 0; i + 1 < table.size(); ++i) {
    cumulative += p->f(static_cast<std::int64_t>(i) + 1);
    EXPECT_DOUBLE_EQ(table[i], cumulative) << i;
  }
  // The last entry must be exactly 1.0, not merely the rounded running sum. This lets any r below
  // 1 find an entry in the table, and the linear reference in the next test depends on it to stop.
  EXPECT_EQ(table.back(), 1.0);
  // A true fourth constructor argument builds the table during construction.
  EXPECT_TRUE(GenWordDis(p, kBinary, 0.1, true).dist());
}

// _find(r, lo, hi) must return the shortest length k whose entry table[k - 1] is at least r.
TEST(GenWordDis, FindReturnsTheShortestLengthReachingR) {
  GenWordDis sampler(dirichlet(2.001, 1), kBinary, 0.01, true);
  const std::vector<double>& table = *sampler.dist();
  // The reference scans upward from length 1. It always stops, because the last entry is 1.0 and
  // probes at or above 1 are skipped.
  const auto linear = [&](double r) {
    std::int64_t k = 1;
    while (table[static_cast<std::size_t>(k - 1)] < r) ++k;
    return k;
  };
  std::vector<double> probes{0.0, 0.5, 0.999999};
  // Probing with exact table values checks ties: an r equal to entry k - 1 must give length k, not
  // k + 1.
  for (double entry : table) probes.push_back(entry);  // ties go to the shorter length
  for (int i = 0; i < 1000; ++i) probes.push_back(i / 1000.0);
  for (double r : probes) {
    // The probes taken from the table include the final 1.0, which is skipped.
    if (r >= 1.0) continue;
    EXPECT_EQ(sampler._find(r, 0, sampler.max_length()), linear(r)) << r;
  }
  // r = 0 gives length 1, because the first entry is already at least 0.
  EXPECT_EQ(sampler._find(0.0, 0, sampler.max_length()), 1);
  // The bounds are table indices and the result is a length. The empty range 4..4 yields 5, which
  // is index 4 plus one.
  EXPECT_EQ(sampler._find(0.3, 4, 4), 5);
}

TEST(GenWordDis, FindRefusesRangesOutsideTheTable) {
  GenWordDis sampler(dirichlet(2.001, 1), kBinary, 0.1);
  // With no table yet, even an in-range call throws.
  EXPECT_THROW(sampler._find(0.5, 0, sampler.max_length()), OrvexGeneralError);  // no table yet
  sampler.precompute();
  // The upper bound may equal max_length but must not pass it.
  EXPECT_THROW(sampler._find(0.5, 0, sampler.max_length() + 1), OrvexGeneralError);
  // A lower bound above the upper bound is refused.
  EXPECT_THROW(sampler._find(0.5, 3, 2), OrvexGeneralError);
}

TEST(GenWordDis, DrawsAreWordsOverTheAlphabetWithinTheBounds) {
  const std::set<std::string> alphabet{"a", "b", "c"};
  GenWordDis sampler(dirichlet(2.001, 3), alphabet, 0.05);
  // sigma() returns the alphabet as a sorted vector.
  EXPECT_EQ(sampler.sigma(), (std::vector<std::string>{"a", "b", "c"}));
  for (int i = 0; i < 2000; ++i) {
    const std::optional<Word> word = sampler.next();
    if (!word) continue;
    EXPECT_GE(word->size(), 3u);  // lengths below the displacement have probability 0
    // Drawn lengths stay strictly below max_length.
    EXPECT_LT(static_cast<std::int64_t>(word->size()), sampler.max_length());
    // epsilonP() is false on every drawn word.
    EXPECT_FALSE(word->epsilonP());
    for (const std::string& symbol : *word) EXPECT_TRUE(alphabet.count(symbol)) << symbol;
  }
}

TEST(GenWordDis, OneSymbolAlphabetGivesRunsOfThatSymbol) {
  GenWordDis sampler(dirichlet(2.001, 1), {"x"}, 0.01);
  for (int i = 0; i < 500; ++i) {
    // Draws that give no word are skipped by the if; only the symbols of real words are checked.
    if (const auto word = sampler.next()) {
      for (const std::string& symbol : *word) EXPECT_EQ(symbol, "x");
    }
  }
}

TEST(GenWordDis, EmptyAlphabetOnlyYieldsNone) {
  GenWordDis sampler(dirichlet(2.001, 1), {}, 0.01);
  // With no symbols to spell a word, every draw is the empty optional.
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(sampler.next());
}

TEST(GenWordDis, DistributionWithoutClosedFormIsSummed) {
  // 1 - 2^-k of the mass lies on lengths below k + 1; the sum stops once the
  // rest is within e/2 = 0.05.
  EXPECT_EQ(GenWordDis(std::make_shared<const Lambert>(1, 2.0), kBinary, 0.1).max_length(), 6);
  // Length 0 carries half the mass here; counting it lets the sum finish.
  EXPECT_EQ(GenWordDis(std::make_shared<const Lambert>(0, 2.0), kBinary, 0.1).max_length(), 5);
}

TEST(GenWordDis, RefusesUnusableParameters) {
  // An error bound of zero, below zero, or this small is refused at construction.
  EXPECT_THROW(GenWordDis(dirichlet(2.001, 1), kBinary, 0.0), OrvexGeneralError);
  EXPECT_THROW(GenWordDis(dirichlet(2.001, 1), kBinary, -0.1), OrvexGeneralError);
  EXPECT_THROW(GenWordDis(dirichlet(2.001, 1), kBinary, 1e-300), OrvexGeneralError);
  // A null distribution pointer is refused.
  EXPECT_THROW(GenWordDis(nullptr, kBinary, 0.1), OrvexGeneralError);
  try {
    // With t this close to 1, the maximal length passes the cap, and the message must name the
    // cap.
    GenWordDis(dirichlet(1.01, 1), kBinary, 0.01);
    FAIL() << "accepted an astronomically long maximal length";
  } catch (const OrvexGeneralError& e) {
    EXPECT_NE(std::string(e.what()).find("exceeds 10000000"), std::string::npos) << e.what();
  }
  // A displacement past the cap is refused as well, even with an ordinary t and e.
  EXPECT_THROW(GenWordDis(dirichlet(2.001, 20'000'000), kBinary, 0.1), OrvexGeneralError);
}

TEST(GenWordDis, DrawStopsWhenInterrupted) {
  GenWordDis sampler(dirichlet(2.001, 1), kBinary, 0.01);
  const InterruptFlag flag = makeInterruptFlag();
  // The flag is already set when the scope starts, so next() throws Interrupted instead of
  // returning a draw.
  flag->store(true);
  const InterruptScope scope(flag);
  EXPECT_THROW(sampler.next(), Interrupted);
}

TEST(Random, UniformValuesStayInRange) {
  reseedRandom();
  for (int i = 0; i < 10'000; ++i) {
    const double r = uniformReal();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
    // uniformInt includes both ends, so -2 and 2 are both valid results.
    const std::int64_t k = uniformInt(-2, 2);
    EXPECT_GE(k, -2);
    EXPECT_LE(k, 2);
  }
}

// randomGenerator() must return the same object on repeated calls from one thread and a different
// object on another thread.
TEST(Random, EachThreadHasItsOwnGenerator) {
  const std::mt19937_64* here = &randomGenerator();
  const std::mt19937_64* there = nullptr;
  // The thread is joined before `there` is read, so the write is finished when it is compared.
  std::thread([&there] { there = &randomGenerator(); }).join();
  EXPECT_EQ(here, &randomGenerator());
  EXPECT_NE(here, there);
}

}  // namespace
}  // namespace orvex
