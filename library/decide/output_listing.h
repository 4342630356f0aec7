// Error correction on a finite language by listing outputs: every word of
// the language is run through the channel, each output is fingerprinted,
// and two words share an output exactly when their fingerprints meet (a
// meeting is confirmed on the words themselves, so a fingerprint collision
// never gives a wrong answer).
//
// The listing applies when the language is finite and every run of the
// channel ends in copying states: final states whose arcs copy each symbol
// of the language to themselves (as after the last error of a substitution,
// insertion or deletion channel). A run that reaches such a state writes the
// rest of its word unchanged, so its fingerprint comes from the word's
// prefix fingerprints in one step, and the work is the number of outputs
// before the copying part: linear in the language for a channel making a
// bounded number of errors, where the search over pairs of runs visits the
// pairs of words that agree up to a few positions.
// It declines (and the search decides) when the language's words are far
// more than its automaton (a small automaton of many words), when the
// channel can write without reading in a loop before copying, or when the
// outputs grow past a fixed multiple of the words' total length (or one
// word's runs past a fixed multiple of its length).
// Tested by tests/library/decide_test.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "decide/compiled.h"

namespace orvex::decide {

// A common output of two different words, as symbol ids.
struct SharedOutputWords {
  std::vector<std::uint32_t> output;
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> second;
};

// What the listing found: nothing when it declined; otherwise whether two
// words of the language share an output, and which.
struct ListedSharedOutput {
  std::optional<SharedOutputWords> violation;
};
std::optional<ListedSharedOutput> sharedOutputByListing(const CompiledTransducer& channel,
                                                        const CompiledAutomaton& language);

}  // namespace orvex::decide
