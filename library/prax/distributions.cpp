// Word-length distributions. Dirichlet keeps zeta(t) from construction, so
// f costs one power; its sums reuse f, which gives lengths below the
// displacement probability 0 rather than dividing by zero.
// Tested by tests/library/prax_distributions_test.cpp.
#include "prax/distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "common/errors.h"
#include "common/budget.h"
#include "prax/zeta.h"

namespace orvex {
namespace {

// Shared by the Dirichlet and Lambert constructors, so both reject a negative displacement the
// same way.
void requireNonNegativeDisplacement(std::int64_t d) {
  if (d < 0) throw OrvexGeneralError("The displacement must be non-negative, not " + std::to_string(d));
}

}  // namespace

std::optional<std::int64_t> PDistribution::max_length(double) const { return std::nullopt; }

// The check on t also rejects NaN, since every comparison with NaN is false; zetaT_ is set only
// after both checks pass.
Dirichlet::Dirichlet(double t, std::int64_t d) : t_(t), d_(d), zetaT_(0.0) {
  if (!(t > 1.0) || !std::isfinite(t)) throw OrvexGeneralError("The Dirichlet parameter t must be greater than 1");
  requireNonNegativeDisplacement(d);
  zetaT_ = zeta(t);
}

// Length d weighs 1 and each later length weighs less: with t = 2 and d = 3, length 4 weighs 2^-2
// = 0.25. Callers keep n at or above d.
double Dirichlet::weight(std::int64_t n) const { return std::pow(static_cast<double>(n - d_ + 1), -t_); }

double Dirichlet::f(std::int64_t n) const { return n < d_ ? 0.0 : weight(n) / zetaT_; }

std::optional<std::int64_t> Dirichlet::max_length(double e) const {
  if (!(e > 0.0)) throw OrvexGeneralError("The error bound must be positive");
  // Worked example: with t = 2, zeta(2) ≈ 1.645, e = 0.01 and d = 0, this gives ceil(60.8 - 1) =
  // 60.
  const double bound = std::ceil(std::pow(1.0 / (zetaT_ * e), 1.0 / (t_ - 1.0)) + static_cast<double>(d_) - 1.0);
  // 2^63 itself is not representable, so the comparison is strict.
  constexpr double kTooLarge = 9223372036854775808.0;
  // A NaN bound fails this test too and gives the largest 64-bit length.
  if (!(bound < kTooLarge)) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(bound);
}

double Dirichlet::average() const {
  // zeta(t - 1) is finite only for t - 1 > 1.
  if (t_ <= 2.0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(d_) - 1.0 + zeta(t_ - 1.0) / zetaT_;
}

double Dirichlet::sum(std::int64_t n) const {
  double total = 0.0;
  WorkTicker ticker;
  // When n < d_ the loop does not run and the sum is 0.
  for (std::int64_t i = d_; i <= n; ++i) {
    ticker.tick();
    total += weight(i);
  }
  return total / zetaT_;
}

double Dirichlet::sum_minus(std::span<const std::int64_t> l) const {
  double total = 0.0;
  for (std::int64_t length : l) total += f(length);
  // A length listed twice is subtracted twice.
  return 1.0 - total;
}

double Dirichlet::sum_list2(std::span<const std::int64_t> L, std::span<const std::int64_t> F) const {
  if (L.size() != F.size()) throw OrvexGeneralError("Length and fraction lists differ in size");
  double total = 0.0;
  for (std::size_t i = 0; i < L.size(); ++i) {
    // Clamping keeps the cast to int in range; it changes no result, because 2^-2000 already
    // underflows to 0 and 2^2000 overflows to infinity.
    const double fraction = std::ldexp(1.0, static_cast<int>(std::clamp<std::int64_t>(-F[i], -2000, 2000)));
    total += fraction * f(L[i]);
  }
  return total;
}

double Dirichlet::sum_minus2(std::span<const std::int64_t> L, std::span<const std::int64_t> F) const {
  return 1.0 - sum_list2(L, F);
}

Lambert::Lambert(std::int64_t d, double z) : d_(d), z_(z), q_(0.0) {
  if (z == 0.0) throw OrvexGeneralError("Value of z cannot be null");
  // For z <= 1 the ratio 1/z is not below 1 and f would not be a probability.
  if (!(z > 1.0)) throw OrvexGeneralError("Value of z must be greater than 1");
  requireNonNegativeDisplacement(d);
  // Since z > 1, q lies in (0, 1).
  q_ = 1.0 / z;
}

double Lambert::f(std::int64_t n) const {
  // With z = 2, q = 0.5, so f(d) = 0.5 and f(d + 1) = 0.25.
  return n < d_ ? 0.0 : (1.0 - q_) * std::pow(q_, static_cast<double>(n - d_));
}

double Lambert::average() const { return static_cast<double>(d_) + q_ / (1.0 - q_); }

}  // namespace orvex
