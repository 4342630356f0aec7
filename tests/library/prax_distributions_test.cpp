// Word-length distributions: Dirichlet and Lambert, their closed forms
// checked against direct sums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/errors.h"
#include "prax/distributions.h"
#include "prax/zeta.h"

namespace orvex {
namespace {

// Mean of a distribution by summing n f(n) up to a length where the rest is
// negligible for the tails used here.
double bruteForceMean(const PDistribution& p, std::int64_t upTo) {
  // The sum stops at upTo, so the tail beyond it is dropped and the result falls slightly short of
  // the true mean.
  double mean = 0.0;
  for (std::int64_t n = 0; n <= upTo; ++n) mean += static_cast<double>(n) * p.f(n);
  return mean;
}

// Yields the message of an OrvexGeneralError, or "accepted" if make throws nothing. Any other
// exception type passes through.
template <typename Make>
std::string refusal(Make make) {
  try {
    make();
  } catch (const OrvexGeneralError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(Dirichlet, DefaultsAndFields) {
  const Dirichlet p;
  EXPECT_DOUBLE_EQ(p.t(), 2.000001);
  EXPECT_EQ(p.d(), 1);
}

TEST(Dirichlet, DisplacementIsTheMostLikelyLength) {
  const Dirichlet p(2.5, 3);
  // Lengths below d = 3 weigh nothing. Here f(n) equals (n - d + 1)^-t / zeta(t): f(3) = 1 /
  // zeta(2.5) and f(4) = 2^-2.5 / zeta(2.5).
  EXPECT_EQ(p.f(0), 0.0);
  EXPECT_EQ(p.f(1), 0.0);
  EXPECT_EQ(p.f(2), 0.0);
  EXPECT_DOUBLE_EQ(p.f(3), 1.0 / zeta(2.5));
  EXPECT_DOUBLE_EQ(p.f(4), std::pow(2.0, -2.5) / zeta(2.5));
  EXPECT_GT(p.f(3), p.f(4));
}

TEST(Dirichlet, SumsOfProbabilities) {
  const Dirichlet p(3.0, 2);
  double direct = 0.0;
  for (std::int64_t n = 0; n <= 40; ++n) direct += p.f(n);
  EXPECT_NEAR(p.sum(40), direct, 1e-15);
  // With d = 2, both lengths 0 and 1 have probability 0.
  EXPECT_EQ(p.sum(1), 0.0);
  // For t = 3 the tail past two million is of order 1e-13, well inside the 1e-9 tolerance.
  EXPECT_NEAR(p.sum(2'000'000), 1.0, 1e-9);

  const std::vector<std::int64_t> lengths{0, 1, 2, 5};  // 0 and 1 lie below d and weigh nothing
  EXPECT_NEAR(p.sum_minus(lengths), 1.0 - p.f(2) - p.f(5), 1e-15);
  EXPECT_DOUBLE_EQ(p.sum_minus({}), 1.0);
}

TEST(Dirichlet, FractionsOfLengths) {
  const Dirichlet p(2.001, 1);
  const std::vector<std::int64_t> L{1, 3, 0};
  const std::vector<std::int64_t> F{1, 2, 0};
  // The expected value treats each pair (L[i], F[i]) as f(L[i]) / 2^F[i]. So (1, 1) gives f(1)/2,
  // (3, 2) gives f(3)/4, and (0, 0) adds f(0), which is 0.
  const double expected = p.f(1) / 2 + p.f(3) / 4;
  EXPECT_NEAR(p.sum_list2(L, F), expected, 1e-15);
  EXPECT_NEAR(p.sum_minus2(L, F), 1.0 - expected, 1e-15);
  const std::vector<std::int64_t> shortF{1};
  // Length lists and fraction lists of different sizes are refused.
  EXPECT_THROW(p.sum_list2(L, shortF), OrvexGeneralError);
}

TEST(Dirichlet, AverageMatchesDirectSumAndIsInfiniteForHeavyTails) {
  const Dirichlet p(4.0, 2);
  EXPECT_NEAR(p.average(), bruteForceMean(p, 200'000), 1e-8);
  // The mean is d - 1 + zeta(t - 1) / zeta(t), which is 1 + zeta(3) / zeta(4) for d = 2. For t at
  // most 2, zeta(t - 1) diverges, so the mean is infinite.
  EXPECT_NEAR(p.average(), 1.0 + zeta(3.0) / zeta(4.0), 1e-12);
  EXPECT_TRUE(std::isinf(Dirichlet(2.0, 1).average()));
  EXPECT_TRUE(std::isinf(Dirichlet(1.5, 1).average()));
}

struct MaxLengthCase {
  double e;
  double t;
  std::int64_t d;
  std::int64_t expected;
};

TEST(Dirichlet, MaxLengthOfTheWorkedExamples) {
  // The sampler asks for half its error bound, so e = 0.01 appears as 0.005.
  const std::vector<MaxLengthCase> cases{
      {0.005, 2.001, 1, 122}, {0.05, 2.001, 1, 13}, {0.005, 3.0, 1, 13}, {0.005, 2.001, 5, 126}};
  for (const MaxLengthCase& c : cases) {
    EXPECT_EQ(Dirichlet(c.t, c.d).max_length(c.e), c.expected) << c.e << " " << c.t << " " << c.d;
  }
}

TEST(Dirichlet, MaxLengthSaturatesAndRejectsBadBounds) {
  // A t this close to 1 gives a tail so heavy that the bound saturates at the int64 maximum.
  EXPECT_EQ(Dirichlet(1.01, 1).max_length(1e-3), std::numeric_limits<std::int64_t>::max());
  EXPECT_THROW(Dirichlet().max_length(0.0), OrvexGeneralError);
  EXPECT_THROW(Dirichlet().max_length(-0.1), OrvexGeneralError);
}

TEST(Dirichlet, RefusesParametersThatGiveNoDistribution) {
  EXPECT_EQ(refusal([] { Dirichlet(1.0, 1); }), "Orvex: The Dirichlet parameter t must be greater than 1");
  EXPECT_EQ(refusal([] { Dirichlet(0.5, 1); }), "Orvex: The Dirichlet parameter t must be greater than 1");
  // NaN is refused with the same message as t at most 1.
  EXPECT_EQ(refusal([] { Dirichlet(std::nan(""), 1); }), "Orvex: The Dirichlet parameter t must be greater than 1");
  EXPECT_EQ(refusal([] { Dirichlet(2.0, -1); }), "Orvex: The displacement must be non-negative, not -1");
}

TEST(Lambert, GeometricProbabilitiesFromTheDisplacement) {
  const Lambert p(1, 2.0);
  EXPECT_EQ(p.d(), 1);
  EXPECT_EQ(p.z(), 2.0);
  EXPECT_EQ(p.f(0), 0.0);
  // With d = 1 and z = 2 the probabilities halve at each length: 1/2, 1/4 and so on, down to 1/16
  // at length 4.
  EXPECT_DOUBLE_EQ(p.f(1), 0.5);
  EXPECT_DOUBLE_EQ(p.f(2), 0.25);
  EXPECT_DOUBLE_EQ(p.f(4), 0.0625);
  EXPECT_FALSE(p.max_length(0.01));
}

TEST(Lambert, AverageIsTheTrueMean) {
  for (const Lambert& p : {Lambert(1, 2.0), Lambert(0, 5.0), Lambert(3, 1.25)}) {
    EXPECT_NEAR(p.average(), bruteForceMean(p, 2'000), 1e-9) << p.d() << " " << p.z();
  }
  // The sum over n of n * 2^-n is 2.
  EXPECT_DOUBLE_EQ(Lambert(1, 2.0).average(), 2.0);
}

TEST(Lambert, RefusesValuesOfZThatGiveNoProbabilities) {
  // Zero gets its own message, distinct from the one for other values of z at most 1.
  EXPECT_EQ(refusal([] { Lambert(1, 0.0); }), "Orvex: Value of z cannot be null");
  for (double z : {0.9, 1.0, -2.0, std::nan("")}) {
    EXPECT_EQ(refusal([z] { Lambert(1, z); }), "Orvex: Value of z must be greater than 1") << z;
  }
  EXPECT_EQ(refusal([] { Lambert(-1, 2.0); }), "Orvex: The displacement must be non-negative, not -1");
}

}  // namespace
}  // namespace orvex
