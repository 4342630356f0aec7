// Randomized universality and maximality tests for block languages, whose
// words all have one length m (the length of the language's witness word).
//
// A draw is m symbols chosen uniformly from the language's alphabet; the
// sample size is that of the sampler for the same error bound. The maximality
// forms test the language's own draws against the coverage automaton: every
// draw already is a word of length m over the language's alphabet, so the
// coverage restricted to those words answers exactly as the coverage does,
// and coverage and draws range over the same alphabet.
// Tested by tests/library/prax_maximal_test.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "common/budget.h"
#include "common/errors.h"
#include "common/random.h"
#include "common/symbols.h"
#include "prax/prax_maximal.h"
#include "prax/prax_maximal_membership.h"

namespace orvex {
namespace {

// The witness word of an NFA or a DFA (Epsilon for the empty word), or none.
std::optional<std::string> witnessOf(const FA& automaton) {
  if (dynamic_cast<const Transducer*>(&automaton) == nullptr) {
    if (const auto* nfa = dynamic_cast<const NFA*>(&automaton)) return nfa->witness();
    if (const auto* dfa = dynamic_cast<const DFA*>(&automaton)) return dfa->witness();
  }
  throw OrvexGeneralError("Incompatible objects");
}

// The draws of a block test: `draws` words of `length` symbols over `alphabet`.
struct BlockSample {
  std::vector<std::string> alphabet;  // the language's alphabet, sorted
  std::size_t length = 0;             // m, the length of every word of the language
  std::int64_t draws = 0;             // ceil(9.53206 / eps)
};

// The length of a block language's words; none when it accepts nothing.
std::optional<std::size_t> blockLengthOf(const FA& a) {
  const std::optional<std::string> witness = witnessOf(a);
  if (!witness) return std::nullopt;
  return *witness == Epsilon ? 0 : symbolsOf(*witness).size();
}

// The sample for a block language; none when it accepts nothing.
std::optional<BlockSample> blockSampleOf(double eps, const FA& a) {
  const std::int64_t draws = praxSampleSize(eps);
  const std::optional<std::size_t> length = blockLengthOf(a);
  if (!length) return std::nullopt;
  return BlockSample{std::vector<std::string>(a.Sigma.begin(), a.Sigma.end()), *length, draws};
}

std::vector<std::string> drawBlockWord(const BlockSample& sample) {
  std::vector<std::string> word(sample.length);
  const auto last = static_cast<std::int64_t>(sample.alphabet.size()) - 1;
  for (std::string& symbol : word) symbol = sample.alphabet[static_cast<std::size_t>(uniformInt(0, last))];
  return word;
}

// Whether `tested` accepts every one of the sample's draws.
bool acceptsAllDraws(const BlockSample& sample, const FA& tested) {
  MembershipTester membership(tested);
  WorkTicker ticker;
  for (std::int64_t i = 0; i < sample.draws; ++i) {
    ticker.tick(sample.length + 1);
    if (!membership.acceptsP(drawBlockWord(sample))) return false;
  }
  return true;
}

// The share of the sample's draws that `tested` accepts.
double acceptedShare(const BlockSample& sample, const FA& tested) {
  MembershipTester membership(tested);
  std::int64_t accepted = 0;
  WorkTicker ticker;
  for (std::int64_t i = 0; i < sample.draws; ++i) {
    ticker.tick(sample.length + 1);
    if (membership.acceptsP(drawBlockWord(sample))) ++accepted;
  }
  return static_cast<double>(accepted) / static_cast<double>(sample.draws);
}

// Whether the coverage (trimmed first) accepts all of a's draws; false when
// a accepts nothing.
bool blockDrawsCovered(double eps, const std::shared_ptr<FA>& a, const std::shared_ptr<NFA>& coverage) {
  const std::optional<BlockSample> sample = blockSampleOf(eps, *a);
  if (!sample) return false;
  coverage->trim();
  return acceptsAllDraws(*sample, *coverage);
}

// The share of a's draws the coverage accepts; 0 when a accepts nothing.
double blockCoveredShare(double eps, const std::shared_ptr<FA>& a, const std::shared_ptr<NFA>& coverage) {
  const std::optional<BlockSample> sample = blockSampleOf(eps, *a);
  if (!sample) return 0.0;
  coverage->trim();
  return acceptedShare(*sample, *coverage);
}

}  // namespace

bool prax_block_univ_nfa(double eps, const std::shared_ptr<FA>& a, [[maybe_unused]] bool debug) {
  const std::optional<BlockSample> sample = blockSampleOf(eps, *a);
  return sample && acceptsAllDraws(*sample, *a);
}

double block_unive_index(double eps, const std::shared_ptr<FA>& a) {
  const std::optional<BlockSample> sample = blockSampleOf(eps, *a);
  return sample ? acceptedShare(*sample, *a) : 0.0;
}

bool prax_block_maximal_nfa(double eps, const std::shared_ptr<FA>& a, const SFT& transducer,
                            [[maybe_unused]] bool debug) {
  return blockDrawsCovered(eps, a, coverageAutomaton(transducer, a));
}

double block_maximality_index(double eps, const std::shared_ptr<FA>& a, const SFT& transducer) {
  return blockCoveredShare(eps, a, coverageAutomaton(transducer, a));
}

bool prax_block_maximal_nfa(double eps, const std::shared_ptr<FA>& a, const IPTProp& prop,
                            [[maybe_unused]] bool debug) {
  return blockDrawsCovered(eps, a, coverageAutomaton(prop, a));
}

double block_maximality_index(double eps, const std::shared_ptr<FA>& a, const IPTProp& prop) {
  return blockCoveredShare(eps, a, coverageAutomaton(prop, a));
}

}  // namespace orvex
