// The randomized maximality test and its relatives.
//
// A language L is maximal for a transducer property with transducer T when
// every word lies in the coverage L | T(L) | T^-1(L): a word outside it can
// be added. For an error-correction property with channel T the words that
// clash with L are those sharing an output with a word of L, so its coverage
// is L | R(L) with R = T followed by T^-1. Deciding maximality is a
// universality test; here it is replaced by drawing the sampler's words and
// reporting the first one the coverage rejects. Indices give the share of
// accepted draws; the block variants draw words of the one length of a block
// language; minI builds a T-independent language from the complement of the
// coverage.
//
// The transducer forms take T and use the first coverage; the property forms
// pick the coverage of the property's kind. The `debug` flags have no effect.
// A drawn symbol outside an automaton's alphabet counts as rejected.
// Tested by tests/library/prax_maximal_test.cpp.
#pragma once

#include <memory>
#include <optional>

#include "codes/codes.h"
#include "common/word.h"
#include "fa/fa.h"
#include "prax/gen_word_dis.h"
#include "transducers/transducers.h"

namespace orvex {

namespace decide {
struct Operands;
}

// The coverage automaton T(L) | T^-1(L) | L of the automaton's language L,
// united in this order, not trimmed.
std::shared_ptr<NFA> coverageAutomaton(const SFT& transducer, const std::shared_ptr<FA>& automaton);
// The coverage of the property's kind: R(L) | L for an error-correction
// property (R = T then T^-1), the transducer coverage above for every other
// one. Not trimmed. PropertyTypeError for a general-form transducer.
std::shared_ptr<NFA> coverageAutomaton(const IPTProp& prop, const std::shared_ptr<FA>& automaton);

// The first of the sampler's n_tries draws that the automaton rejects (draws
// that are none count as draws), or none.
std::optional<Word> prax_univ_nfa(GenWordDis& g, const FA& a, bool debug = false);

// A word that can be added to the language of `a`: the first of the
// sampler's draws outside the coverage, or, when the sampler has no symbol to
// draw, the empty word when the coverage misses it. None means
// approximately maximal.
std::optional<Word> prax_maximal_nfa(GenWordDis& g, const std::shared_ptr<FA>& a, const SFT& transducer,
                                     bool debug = false);

// The share of n_tries draws that are none or accepted.
double unive_index(GenWordDis& g, const FA& aut);
// unive_index of the (untrimmed) coverage automaton.
double maximality_index(GenWordDis& g, const std::shared_ptr<FA>& aut, const SFT& transducer);

// Block languages: every word of `a` has the length m of a's witness word.
// Draws are ceil(9.53206 / eps) uniform words of m symbols over a's alphabet.
// False when a accepts nothing or rejects a draw; true otherwise.
bool prax_block_univ_nfa(double eps, const std::shared_ptr<FA>& a, bool debug = false);
// 0 when a accepts nothing, else the share of accepted draws.
double block_unive_index(double eps, const std::shared_ptr<FA>& a);
// The same tests on the coverage automaton (empty-word transitions removed,
// trimmed) intersected with all words of length m over a's alphabet; the
// draws are those of a, so coverage and draws range over a's alphabet.
// False / 0 when a accepts nothing.
bool prax_block_maximal_nfa(double eps, const std::shared_ptr<FA>& a, const SFT& transducer, bool debug = false);
double block_maximality_index(double eps, const std::shared_ptr<FA>& a, const SFT& transducer);

// The property forms test the coverage of the property's kind (see
// coverageAutomaton); PropertyTypeError for a general-form transducer.
std::optional<Word> prax_maximal_nfa(GenWordDis& g, const std::shared_ptr<FA>& a, const IPTProp& prop,
                                     bool debug = false);
double maximality_index(GenWordDis& g, const std::shared_ptr<FA>& aut, const IPTProp& prop);
bool prax_block_maximal_nfa(double eps, const std::shared_ptr<FA>& a, const IPTProp& prop, bool debug = false);
double block_maximality_index(double eps, const std::shared_ptr<FA>& a, const IPTProp& prop);

// Satisfaction, then the randomized maximality test, of one language under
// one transducer property, as a request asks them. For an input-altering
// property both run on one compiled form of the language and the transducer.
class ApproximateMaximalityTest {
 public:
  ApproximateMaximalityTest(const IPTProp& property, std::shared_ptr<FA> language);
  // As property.notSatisfiesW(language).
  Violation notSatisfiesW();
  // As prax_maximal_nfa(g, language, property).
  std::optional<Word> firstUncoveredW(GenWordDis& g);

 private:
  const IPTProp& property_;                      // outlives the test
  std::shared_ptr<FA> language_;
  std::shared_ptr<decide::Operands> operands_;  // compiled by notSatisfiesW, for input-altering properties
};

// With tt = T united with its inverse: b is the complement of the trimmed
// image of a under tt (within the universe u when given); the result is b
// intersected with the complement of the trimmed image of b under T's
// inverse, trimmed.
std::shared_ptr<NFA> minI(const std::shared_ptr<FA>& a, const SFT& transducer,
                          const std::shared_ptr<FA>& u = nullptr);

}  // namespace orvex
