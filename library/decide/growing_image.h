// Candidate checks of codes grown one word at a time: is a given word in the
// image of the code under a transducer, with the code kept as a growing trie
// (and, for a code that starts from a given language, its compiled automaton)
// instead of an image automaton rebuilt for every new word.
//
// One check is a depth-first search over triples (position in the word,
// transducer state, code state): the transducer's input tape reads a code word
// along the trie, its output tape the candidate. Only triples that can still
// end in acceptance are visited: the transducer state must be live for the
// rest of the candidate (pairs with the word's positions, found per candidate
// in time linear in the transducer times the word's length), live for the
// code side (pairs kept with the trie, or computed once for the automaton),
// and, when every code word has the candidate's length, able to read and
// write exactly the lengths left on both sides (a table of length pairs per
// state, computed once). All three are exact: they only drop triples from
// which no accepting run exists, so the answer is that of the image
// automaton, at a cost that does not grow with the code unless the
// transducer really relates the candidate to many code prefixes.
// Tested by tests/library/decide_construct_test.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/budget.h"
#include "decide/code_trie.h"
#include "decide/compiled.h"
#include "decide/length_bounds.h"
#include "decide/live_pairs.h"
#include "decide/search_space.h"
#include "fa/fa.h"
#include "transducers/transducers.h"

namespace orvex::decide {

// The image of a growing code under a transducer, asked one word at a time.
class GrowingImage {
 public:
  // `relation` relates code words (on its input tape) to image words. The
  // code starts with the language of `fixed` when given (an NFA or a DFA,
  // compiled here and not kept) and grows by add.
  // Candidates of `wordLength` symbols get the length pruning. With
  // `trackWritten`, writtenSymbols is kept up to date.
  GrowingImage(const SFT& relation, std::size_t wordLength, const FA* fixed = nullptr, bool trackWritten = false);
  GrowingImage(const GrowingImage&) = delete;
  GrowingImage& operator=(const GrowingImage&) = delete;

  // Whether the relation relates some word of the code to the word.
  bool imageHoldsP(const std::vector<std::string>& word);
  // Whether the word is a word of the code.
  bool codeHoldsP(const std::vector<std::string>& word);
  // Adds a word to the code (nothing when it is there already).
  void add(const std::vector<std::string>& word);

  // The symbols (never Epsilon) the relation writes on the runs that read a
  // prefix of an added word: the output alphabet the input product of the
  // relation with the trie of the added words has. Empty unless tracked.
  const SymbolSet& writtenSymbols() const { return written_; }

 private:
  using Triple = TupleSet<3>::Tuple;  // (position in the candidate, relation state, trie node or fixed state)

  std::span<const std::uint32_t> idsOf(const std::vector<std::string>& word);
  bool trieReachesP();
  bool fixedReachesP();
  bool fixedAcceptsP(std::span<const std::uint32_t> word);
  template <class Side>
  bool searchP(const Side& side);
  void noteWritten(std::span<const std::uint32_t> word);

  MemoryCharge charge_;                      // the compiled operands and the search tables
  SymbolTable symbols_;                      // the relation's labels, then the symbols of words met
  std::array<std::uint32_t, 256> byteIds_;   // one-byte symbol -> id, kNoId when not numbered yet
  CompiledTransducer relation_;              // code words on its input tape, image words on its output
  std::size_t wordLength_;                   // the candidates' length the length pairs are for
  LengthPairs lengths_;                      // empty when too large
  CodeTrie trie_;                            // the added words
  TrieLivePairs trieLive_;                   // live pairs of the relation with trie_
  bool hasFixed_ = false;                    // the code starts with a given language
  CompiledAutomaton fixed_;                  // that language, compiled
  std::optional<LivePairs> fixedLive_;       // live pairs of the relation with fixed_
  std::vector<std::uint32_t> fixedCurrent_;  // states of fixed_ reached so far by a membership test
  std::vector<std::uint32_t> fixedNext_;     // those of the next step
  std::vector<std::uint32_t> fixedStamp_;    // state -> step that last entered it
  std::uint32_t fixedClock_ = 0;             // the current step, counted over all tests
  WordLivePairs wordLive_;                   // live pairs of the relation with the current candidate
  std::vector<std::uint32_t> wordIds_;       // the current candidate
  TupleSet<3> visited_;                      // the triples the current search has met; cleared between searches
  std::vector<Triple> stack_;                // triples visited and not yet expanded
  bool trackWritten_;                        // keep written_
  std::vector<char> writtenIds_;             // symbol id -> already in written_
  SymbolSet written_;                        // the symbols written so far (see writtenSymbols)
};

}  // namespace orvex::decide
