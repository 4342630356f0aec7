// The decision searches of the code properties, run directly on the product
// of a transducer with the language automaton (on its input tape, its output
// tape, or both), without building the product as a transducer.
//
// Each search explores tuples of state numbers and stops at the first tuple
// that proves a violation. The transducer searches take breadth first and
// depth first by turns (see two_orders.h), so their witness is not always a
// shortest one, but for one input always the same one; the factorization
// search is breadth first. The transducer searches enqueue a tuple only when
// each of its (transducer state, automaton state) pairs is live (see
// live_pairs.h) and the lengths left on its sides can still agree (see
// length_bounds.h); the shared-output search also drops tuples whose words
// can no longer come to differ (diverging_runs.h, position_symbols.h). These
// tests are necessary, not sufficient: a tuple that passes them may still
// lead nowhere. The factorization search prunes nothing beyond the trimming
// of the automaton.
// Tested by tests/library/decide_test.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "decide/operands.h"
#include "fa/fa.h"
#include "transducers/transducers.h"

namespace orvex::decide {

// A pair (u, v) of the relation with u and v in the language, or (none,
// none): the violation of an input-altering property.
WitnessPair relatedPairW(const SFT& transducer, const FA& language);
// The same on a transducer and a language compiled already.
WitnessPair relatedPairW(Operands& operands);
// The same with inputs in one language and outputs in another.
WitnessPair relatedPairW(const SFT& transducer, const FA& inputs, const FA& outputs);

// A pair (u, x) of the relation with u and x different words of the
// language, or (none, none): the violation of an input-preserving property.
// Nothing when the transducer lets its two tapes drift too far apart for the
// delay bound; the caller then takes the general route.
std::optional<WitnessPair> differentPairW(const SFT& transducer, const FA& language);

// A word y with two different words x1, x2 of the language that the
// transducer both turns into y, as (y, x1, x2), or (none, none, none): the
// violation of an error-correction property. A finite language under a
// channel that ends by copying is answered by listing its outputs
// (output_listing.h), anything else by the search. Nothing past the delay
// bound.
std::optional<WitnessTriple> sharedOutputW(const SFT& transducer, const FA& language);

// Two different lists of words of the language with the same concatenation,
// both empty when there are none. A language holding the empty word gives
// ([Epsilon], [Epsilon, Epsilon]).
struct TwoFactorizations {
  std::vector<std::string> first;
  std::vector<std::string> second;
  bool none() const { return first.empty(); }
};
TwoFactorizations twoFactorizationsW(const FA& language);

}  // namespace orvex::decide
