// Probability distributions on word lengths: the base PDistribution and its
// kinds Dirichlet (a shifted zeta distribution) and Lambert (geometric).
// Tested by tests/library/prax_distributions_test.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace orvex {

class PDistribution {
 public:
  virtual ~PDistribution() = default;
  // Probability of length n (n >= 0).
  virtual double f(std::int64_t n) const = 0;
  // The greatest length worth considering for an error e, when the kind knows
  // one in closed form; none otherwise (the sampler then sums f).
  virtual std::optional<std::int64_t> max_length(double e) const;
  // A length below which every probability is 0 (0 when the kind cannot say);
  // the sampler starts its search for a drawable length there.
  virtual std::int64_t least_length() const { return 0; }
};

// f(n) = (n + 1 - d)^-t / zeta(t) for n >= d, 0 below d.
class Dirichlet : public PDistribution {
 public:
  // t must exceed 1 and d must not be negative, else OrvexGeneralError.
  explicit Dirichlet(double t = 2.000001, std::int64_t d = 1);

  double f(std::int64_t n) const override;
  // The rounding up of (1 / (zeta(t) e))^(1/(t-1)) + d - 1, saturated at the
  // largest int64; e must be positive.
  std::optional<std::int64_t> max_length(double e) const override;
  std::int64_t least_length() const override { return d_; }
  // The mean length; infinite for t <= 2, where the series diverges.
  double average() const;
  // Probability of the lengths d to n.
  double sum(std::int64_t n) const;
  // 1 minus the probability of the listed lengths.
  double sum_minus(std::span<const std::int64_t> l) const;
  // Probability of the fraction 2^-F[i] of the words of length L[i], over all
  // i; L and F must be equally long.
  double sum_list2(std::span<const std::int64_t> L, std::span<const std::int64_t> F) const;
  double sum_minus2(std::span<const std::int64_t> L, std::span<const std::int64_t> F) const;

  double t() const { return t_; }
  std::int64_t d() const { return d_; }

 private:
  // (n + 1 - d)^-t without the normalization; n must be at least d.
  double weight(std::int64_t n) const;

  double t_;       // exponent, > 1
  std::int64_t d_;  // displacement: the least length with non-zero probability, >= 0
  double zetaT_;   // zeta(t), evaluated once
};

// Geometric lengths from d on: with q = 1/z, f(n) = (1 - q) q^(n - d) for
// n >= d. Only z > 1 gives probabilities, so other values are refused.
class Lambert : public PDistribution {
 public:
  // OrvexGeneralError "Value of z cannot be null" for z = 0, and a refusal
  // for any other z not above 1; d must not be negative.
  Lambert(std::int64_t d, double z);

  double f(std::int64_t n) const override;
  std::int64_t least_length() const override { return d_; }
  // The mean length d + q / (1 - q).
  double average() const;

  std::int64_t d() const { return d_; }
  double z() const { return z_; }

 private:
  std::int64_t d_;  // displacement, >= 0
  double z_;        // > 1
  double q_;        // 1 / z, in (0, 1)
};

}  // namespace orvex
