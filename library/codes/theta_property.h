// The theta-transducer property of a transducer T and an antimorphism theta:
// a language L has it when no word u of L is related by T to theta(v) for a
// word v of L.
// Tested by tests/codes/theta_property_test.cpp.
#pragma once

#include <memory>

#include "codes/antimorphism.h"
#include "codes/codes.h"

namespace orvex {

// A pair (u, v) of words of the language with u related to theta(v) by the
// property's transducer, or the empty pair when the language has the
// property. Throws PropertyTypeError for a transducer with labels of several
// symbols.
WitnessPair thetaViolationW(const IPTProp& property, const std::shared_ptr<FA>& language, const Antimorphism& theta);

}  // namespace orvex
