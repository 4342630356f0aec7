// RndWGen: uniformly random words of the finite language of an ADFA.
//
// Setup minimises the automaton (which completes it with a dead state) and
// counts, rank by rank from the dead state upwards, the words that continue
// from each state with each symbol. A draw then walks from the initial state:
// at a final state it stops with probability 1/(words from here), otherwise
// it picks the next symbol in proportion to the words continuing with it, so
// every word of the language has the same probability.
//
// Counts grow exponentially with the depth of the automaton. While every
// count fits in 64 bits, draws use exact uniform integers. Beyond that the
// counts are kept as a long double mantissa with a 64-bit binary exponent,
// which cannot overflow; draws then use uniform reals, exact up to a relative
// error of about 2^-60 per step.
// Tested by tests/library/fl_random_test.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/word.h"

namespace orvex {

class ADFA;

class RndWGen {
 public:
  // Prepares the generator for the language of the automaton (which is not
  // changed). A one-state automaton accepting the empty word gives the empty
  // word every time. OrvexGeneralError when the language is empty;
  // notAcyclic when the automaton has a cycle.
  explicit RndWGen(const std::shared_ptr<ADFA>& automaton);

  // The next random word, from the library's generator.
  Word next();
  // The next random word, from the given generator.
  Word next(std::mt19937_64& engine);
  Word operator()() { return next(); }

  // Whether every count fits in 64 bits, so draws are exactly uniform.
  bool exactCountsP() const { return exact_; }

 private:
  // The automaton's transitions that lead to at least one word, per state in
  // alphabet order: edges [rowStart[s], rowStart[s + 1]).
  struct Edge {
    std::uint32_t symbol;  // index in symbols_
    std::size_t target;
  };
  std::size_t pickExact(std::size_t state, std::mt19937_64& engine) const;
  std::size_t pickScaled(std::size_t state, std::mt19937_64& engine) const;
  // The word of the picked symbols, as appending them one by one gives it.
  Word assemble(const std::vector<std::uint32_t>& picked) const;

  std::vector<std::string> symbols_;   // the alphabet, sorted
  std::vector<char> singleCharacter_;  // symbol index -> the symbol is one character
  std::size_t initial_ = 0;            // initial state of the minimal automaton
  std::vector<char> final_;            // state -> final
  std::vector<std::size_t> rowStart_;  // state -> first edge; size states + 1
  std::vector<Edge> edges_;            // rows of edges with a positive count
  bool exact_ = true;                  // which of the two count forms below is filled
  // Exact form: N(s) = non-empty words from s; weight = words continuing
  // with the edge (its target's N, plus one when the target is final).
  std::vector<std::uint64_t> words_;        // state -> N(s)
  std::vector<std::uint64_t> edgeWeights_;  // edge -> weight; a row sums to N(s)
  // Scaled form: probabilities derived from the counts.
  std::vector<long double> stopChance_;  // state -> 1 / (N(s) + 1)
  std::vector<long double> cumulative_;  // edge -> share of N(s) up to this edge; 1 at a row's end
};

}  // namespace orvex
