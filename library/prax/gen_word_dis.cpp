// The word sampler.
//
// The maximal length comes from the distribution's closed form for half the
// error bound, or else from summing f until the remaining mass falls below
// it; a maximal length that leaves no drawable length of positive
// probability is refused. The cumulative table gives lengths 1 .. max_length - 1
// their probabilities and puts the rest of the mass on the last entry, which
// stands for "too long" and yields none. Lengths are found by an iterative binary
// search; randomness comes from the thread's generator, never reseeded here.
// Tested by tests/library/prax_sampler_test.cpp.
#include "prax/gen_word_dis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/errors.h"
#include "common/interrupt.h"
#include "common/budget.h"
#include "common/random.h"

namespace orvex {

std::int64_t praxSampleSize(double e) {
  if (!(e > 0.0)) throw OrvexGeneralError("The error bound must be positive");
  const double tries = std::ceil(9.53206 / e);
  // Beyond 2^53 the count is neither exact nor ever reached.
  if (!(tries <= 9007199254740992.0)) throw OrvexGeneralError("The error bound is too small");
  return static_cast<std::int64_t>(tries);
}

GenWordDis::GenWordDis(std::shared_ptr<const PDistribution> f, const std::set<std::string>& alf, double e,
                       bool strict)
    : sigma_(alf.begin(), alf.end()), pd_(std::move(f)), n_tries_(praxSampleSize(e)), max_length_(0) {
  if (!pd_) throw OrvexGeneralError("The sampler needs a length distribution");
  max_length_ = computeMaxLength(e);
  if (!drawsSomeWordP()) {
    throw OrvexGeneralError(
        "The maximal word length to sample leaves no word of positive probability to draw; choose a smaller "
        "error bound or a faster decreasing distribution");
  }
  if (strict) precompute();
}

std::int64_t GenWordDis::computeMaxLength(double e) const {
  const double half = e / 2;
  std::int64_t length = 0;
  if (const auto closedForm = pd_->max_length(half)) {
    length = *closedForm;
  } else {
    // The mass of length 0 is counted as well: it is never drawn, and leaving
    // it out would keep a distribution that gives it weight from ever
    // reaching 1 - e/2, so the sum would not end.
    double mass = pd_->f(0);
    length = 1;
    WorkTicker ticker;
    while (mass + half < 1.0 && length <= MAX_SAMPLER_LENGTH) {
      ticker.tick();
      mass += pd_->f(length);
      ++length;
    }
  }
  if (length > MAX_SAMPLER_LENGTH) {
    throw OrvexGeneralError("The maximal word length to sample exceeds " + std::to_string(MAX_SAMPLER_LENGTH) +
                            "; choose a larger error bound or a faster decreasing distribution");
  }
  return length;
}

bool GenWordDis::drawsSomeWordP() const {
  // The empty word is never drawn; below least_length every probability is 0.
  WorkTicker ticker;
  for (std::int64_t n = std::max<std::int64_t>(1, pd_->least_length()); n < max_length_; ++n) {
    ticker.tick();
    if (pd_->f(n) > 0) return true;
  }
  return false;
}

void GenWordDis::precompute() {
  if (dist_) return;
  tableCharge_.add(static_cast<std::size_t>(max_length_) * sizeof(double));
  std::vector<double> table(static_cast<std::size_t>(max_length_));
  double cumulative = 0.0;
  WorkTicker ticker;
  for (std::int64_t i = 1; i < max_length_; ++i) {
    ticker.tick();
    cumulative += pd_->f(i);
    table[static_cast<std::size_t>(i - 1)] = cumulative;
  }
  table.back() = 1.0;
  dist_ = std::move(table);
}

std::int64_t GenWordDis::_find(double r, std::int64_t mi, std::int64_t ma) const {
  if (!dist_) throw OrvexGeneralError("The length table has not been built");
  if (mi < 0 || mi > ma || ma > max_length_) throw OrvexGeneralError("Search range outside the length table");
  const std::vector<double>& table = *dist_;
  for (;;) {
    if (mi == ma) return mi + 1;
    if (ma - mi == 1) return r <= table[static_cast<std::size_t>(mi)] ? mi + 1 : ma + 1;
    const std::int64_t h = (ma - mi) / 2;
    if (r <= table[static_cast<std::size_t>(mi + h)]) {
      ma = mi + h;
    } else {
      mi = mi + h;
    }
  }
}

std::optional<Word> GenWordDis::next() {
  checkInterrupt();
  precompute();
  const std::int64_t length = _find(uniformReal(), 0, max_length_);
  // No word of positive length exists over an empty alphabet.
  if (length >= max_length_ || sigma_.empty()) return std::nullopt;
  std::vector<std::string> symbols;
  symbols.reserve(static_cast<std::size_t>(length));
  const auto last = static_cast<std::int64_t>(sigma_.size()) - 1;
  ticker_.tick();
  for (std::int64_t i = 0; i < length; ++i) {
    ticker_.tick();
    symbols.push_back(sigma_[static_cast<std::size_t>(uniformInt(0, last))]);
  }
  return Word(std::move(symbols));
}

}  // namespace orvex
