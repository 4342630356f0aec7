// The zeta function of the word-length distributions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "prax/zeta.h"

namespace orvex {
namespace {

TEST(Zeta, PoleAtOne) {
  EXPECT_TRUE(std::isinf(zeta(1.0)));
  EXPECT_GT(zeta(1.0), 0.0);
}

TEST(Zeta, KnownValues) {
  const double pi = std::numbers::pi;
  EXPECT_EQ(zeta(2.0), 1.6449340668482264);  // pi^2/6 rounded to double
  EXPECT_EQ(zeta(2.0), pi * pi / 6);
  EXPECT_DOUBLE_EQ(zeta(4.0), pi * pi * pi * pi / 90);
  EXPECT_DOUBLE_EQ(zeta(3.0), 1.2020569031595942);
  EXPECT_NEAR(zeta(2.001), 1.643998, 5e-7);
  // The series converges beyond s > 1 too: zeta(0) = -1/2.
  EXPECT_NEAR(zeta(0.0), -0.5, 1e-12);
}

TEST(Zeta, FewerTermsGiveACoarserValue) {
  EXPECT_NEAR(zeta(2.0, 10), std::numbers::pi * std::numbers::pi / 6, 1e-2);
  EXPECT_NE(zeta(2.0, 10), zeta(2.0));
}

}  // namespace
}  // namespace orvex
