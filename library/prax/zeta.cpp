// Riemann zeta through the globally convergent series
//   zeta(s) = 1/(1 - 2^(1-s)) * sum_{n<terms} 2^-(n+1) sum_{k<=n} (-1)^k C(n,k) (k+1)^-s,
// which converges for every s but 1. C(n, k) is kept as the running product
// of (n - i)/(i + 1), updated once per k instead of recomputed. Both sums are
// compensated (Neumaier): the inner one alternates over binomials up to 1e28,
// and compensation is what brings zeta(2) to pi^2/6 exactly in doubles.
// Tested by tests/library/prax_zeta_test.cpp.
#include "prax/zeta.h"

#include <cmath>
#include <limits>

namespace orvex {
namespace {

// Neumaier's compensated sum: the rounding error of every addition is
// carried separately and added back at the end.
class CompensatedSum {
 public:
  void add(double x) {
    const double t = sum_ + x;
    error_ += std::fabs(sum_) >= std::fabs(x) ? (sum_ - t) + x : (x - t) + sum_;
    sum_ = t;
  }
  double value() const { return sum_ + error_; }

 private:
  double sum_ = 0.0;    // running sum
  double error_ = 0.0;  // accumulated rounding errors
};

}  // namespace

double zeta(double s, int terms) {
  if (s == 1.0) return std::numeric_limits<double>::infinity();
  CompensatedSum outer;
  for (int n = 0; n < terms; ++n) {
    CompensatedSum inner;
    double binomial = 1.0;  // C(n, k)
    for (int k = 0; k <= n; ++k) {
      const double term = binomial * std::pow(k + 1.0, -s);
      inner.add((k % 2 == 0) ? term : -term);
      binomial *= static_cast<double>(n - k) / (k + 1);
    }
    outer.add(std::ldexp(inner.value(), -(n + 1)));
  }
  return outer.value() / (1.0 - std::pow(2.0, 1.0 - s));
}

}  // namespace orvex
