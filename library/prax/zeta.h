// The Riemann zeta function, needed by the word-length distributions.
// Tested by tests/library/prax_zeta_test.cpp.
#pragma once

namespace orvex {

// zeta(s) summed over `terms` outer terms of a globally convergent series;
// positive infinity at s = 1. With 100 terms zeta(2) is pi^2/6 to double
// precision.
double zeta(double s, int terms = 100);

}  // namespace orvex
