// Transducers: automata whose transitions also write an output label.
//
// Transducer -> GFT (general form, word labels) -> SFT (standard form, symbol
// labels) derive from NFA and reuse its state list, names, initial and final
// sets and graph searches (reachability, useful states, emptiness, trimming)
// through the NFA hooks. Their transitions live in their own `delta`: one
// flat row per state, so NFA::delta stays empty; every NFA operation that
// would read it is either redefined here or refused (deleted, or raising an
// error when reached through an NFA pointer).
//
// The model and editing are in transducers_model.cpp, the rational
// constructions in transducers_rational.cpp, the products with automata in
// transducers_products.cpp, the witness searches in transducers_witness.cpp
// the standard property transducers in transducers_standard.cpp and the
// substitution and deletion channels in transducers_channels.cpp.
// Tested by tests/library/transducers_model_test.cpp,
// transducers_products_test.cpp, transducers_witness_test.cpp and
// transducers_standard_test.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "fa/fa.h"

namespace orvex {

class GFT;
class SFT;

// One transition leaving a state, as stored in that state's row.
struct TransducerArc {
  std::string input;   // a symbol (a word in a GFT) or Epsilon
  std::string output;  // likewise
  std::size_t target;  // target state index
  friend bool operator==(const TransducerArc&, const TransducerArc&) = default;
};

// The transitions leaving one state: arcs with equal input are contiguous,
// inputs appear in the order in which they were first added, and the arcs of
// one input are sorted by (output, target) without repetitions. So the row is
// the map input -> set of (output, target) in one flat vector.
using TransducerRow = std::vector<TransducerArc>;

// A transition with its source, as listed by listOfTransitions.
struct TransducerTransition {
  std::size_t source;
  std::string input;
  std::string output;
  std::size_t target;
  friend bool operator==(const TransducerTransition&, const TransducerTransition&) = default;
};

// A pair of the relation, words as texts (Epsilon for the empty word); both
// parts absent when there is no witness.
struct WitnessPair {
  std::optional<std::string> input;
  std::optional<std::string> output;
  bool none() const { return !input.has_value(); }
  friend bool operator==(const WitnessPair&, const WitnessPair&) = default;
};

// An input with two different outputs; all three absent when there is none.
struct WitnessTriple {
  std::optional<std::string> input;
  std::optional<std::string> first;
  std::optional<std::string> second;
  bool none() const { return !input.has_value(); }
  friend bool operator==(const WitnessTriple&, const WitnessTriple&) = default;
};

// Componentwise concatenation of two word tuples (Epsilon neutral); tuples of
// different lengths give a tuple of the shorter length.
std::vector<std::string> concatN(const std::vector<std::string>& x, const std::vector<std::string>& y);

// The label text of a square transition: the triple (input, (first output,
// second output)) written as "('a', ('b', 'c'))" (texts quoted, so distinct
// triples never share a text).
std::string squareLabel(const std::string& input, const std::string& first, const std::string& second);

// Exploration state of the fast product: every pair index enters the queue
// once (marked when queued), so the queue never exceeds the number of pairs.
struct ProductFrontier {
  explicit ProductFrontier(std::size_t pairs) : seen(pairs, 0) {}
  std::vector<std::size_t> queue;  // pair indices in discovery order
  std::size_t head = 0;            // queue[head..] still to expand
  std::vector<char> seen;          // pair index -> queued or done
  // Queues the pair unless it was queued before.
  void push(std::size_t pair) {
    if (!seen[pair]) {
      seen[pair] = 1;
      queue.push_back(pair);
    }
  }
  bool empty() const { return head == queue.size(); }
  std::size_t pop() { return queue[head++]; }
};

class Transducer : public NFA {
 public:
  SymbolSet Output;                   // output alphabet; Epsilon is never a member
  std::vector<TransducerRow> delta;   // state -> its row; size() entries (NFA::delta stays empty)

  Transducer() = default;

  template <typename Collection>
  void setOutput(const Collection& symbols) {
    Output = SymbolSet(std::begin(symbols), std::end(symbols));
  }
  void setOutput(std::initializer_list<std::string> symbols) { Output = SymbolSet(symbols); }

  // ------------------------------------------------------------ transitions
  // Removes source -input/output-> target, with an emptied row; the alphabets
  // are left alone. OrvexGeneralError when the transition does not exist
  // (nothing changes then).
  void delTransition(std::size_t source, const std::string& input, const std::string& output,
                     std::size_t target);
  // Whether source -input/output-> target exists.
  bool hasTransitionP(std::size_t source, const std::string& input, const std::string& output,
                      std::size_t target) const;
  // The arcs of `state` reading `input` (sorted by output, then target).
  std::span<const TransducerArc> arcsOn(std::size_t state, const std::string& input) const;
  // Adds the loop i -Epsilon/Epsilon-> i on every state.
  void addEpsilonLoops() override;
  // Output labels of the transitions leaving the state (Epsilon included).
  SymbolSet outputS(std::size_t index) const;
  // Input labels of the transitions leaving the state (Epsilon included).
  SymbolSet inputS(std::size_t index) const override;
  // Whether some transition has input Epsilon.
  bool epsilonP() const override;
  // Whether some transition has output Epsilon.
  bool epsilonOutP() const;
  std::size_t countTransitions() const override;
  void appendSuccessors(std::size_t index, std::vector<std::size_t>& out) const override;

  // --------------------------------------------------------------- deleting
  // DFAstateUnknown when out of range; otherwise the state, its arcs and the
  // arcs into it go and larger indices shift down by one.
  void deleteState(std::size_t index) override;
  // Removes several states at once, keeping the others in relative order.
  void deleteStates(const std::vector<std::size_t>& indices) override;
  // Deletes the named states one after the other, looking each name up anew;
  // DFAstateUnknown for a name that is not a state.
  void deleteStates(const std::vector<StateName>& names);

  // ----------------------------------------------------------------- views
  // A copy of the object's own class (SFT: the rebuilt copy of SFT::dup).
  std::shared_ptr<NFA> dup() const override { return _copy(); }
  // Refused: a transducer is not an automaton of words. Use toInNFA/toOutNFA.
  std::shared_ptr<NFA> toNFA() override;
  // Refused: a transducer relates pairs of words (see SFT::evalWordP).
  bool evalWordP(const std::vector<std::string>& word) const override;
  // Readable text form: states, alphabets, initial and final states, arcs.
  std::string str() const override;

  // ------------------------------ NFA operations that make no sense here
  // Deleted so that a call on a transducer does not compile; the automaton
  // versions would read the NFA transition array, which transducers leave
  // empty. The transducer operations of SFT take their place.
  void addTransitionQ(std::size_t, const StateName&, const std::string&, std::unordered_set<StateName>&,
                      const std::unordered_set<StateName>&) = delete;
  void addTransitionStar(std::size_t, std::size_t, const SymbolSet& = {}) = delete;
  const TargetSet* targets(std::size_t, const std::string&) const = delete;
  std::vector<Transition> transitions() const = delete;
  std::vector<std::pair<std::pair<std::size_t, std::string>, std::vector<std::size_t>>> transitionsA() const = delete;
  void reverseTransitions(NFA&) const = delete;
  IndexSet epsilonClosure(std::size_t) const = delete;
  IndexSet evalSymbol(const IndexSet&, const std::string&) const = delete;
  bool deterministicP() const = delete;
  std::shared_ptr<DFA> toDFA() const = delete;
  std::shared_ptr<NFA> complement() const = delete;
  std::optional<std::string> witness() const = delete;
  std::shared_ptr<NFA> disj(const std::shared_ptr<FA>&) const = delete;
  std::shared_ptr<NFA> disjunction(const std::shared_ptr<FA>&) const = delete;
  std::shared_ptr<NFA> product(const std::shared_ptr<NFA>&) const = delete;
  std::shared_ptr<NFA> conjunction(const std::shared_ptr<FA>&) const = delete;
  std::shared_ptr<NFA> concat(const std::shared_ptr<FA>&, const StateName& = StateName("middle")) const = delete;
  std::shared_ptr<NFA> star(bool = false) const = delete;
  std::shared_ptr<NFA> plus() const = delete;
  std::shared_ptr<NFA> reversal() const = delete;
  void closeEpsilon(std::size_t) = delete;
  void elimEpsilon() = delete;
  void eliminateEpsilonTransitions() = delete;
  std::shared_ptr<DFA> minimal() const = delete;
  std::shared_ptr<DFA> minimalDFA() const = delete;
  std::shared_ptr<DFA> minimalBrzozowski() const = delete;
  bool equal(const FA&) const = delete;
  bool universalP() const = delete;
  bool HKeqP(const NFA&, bool = true) const = delete;

  // Refused at run time (reached only through an NFA pointer): a transducer
  // transition needs an output label.
  void addTransition(std::size_t i, const std::string& label, std::size_t j) override;

 public:
  // --------------------------------------------------- construction helpers
  // Used by the constructions of this module; they keep the row invariant
  // only as far as each one says.
  // Adds one arc keeping the row's order; false when it was present. The
  // state indices are checked (DFAstateUnknown), labels are not.
  bool _insertArc(std::size_t source, const std::string& input, const std::string& output, std::size_t target);
  // Restores the row order after arcs were pushed in any order: inputs keep
  // their order of first appearance, arcs of one input are sorted, repeats go.
  static void _normalizeRow(TransducerRow& row);
  void _normalizeRows();
  // Copies names, alphabets, initial and final sets of `from` and gives every
  // state an empty row.
  void _copyFrame(const Transducer& from);
  // Sigma and Output become the symbols on the arcs (standard-form labels).
  void _alphabetsFromArcs();

 protected:
  void _stateAppended() override { delta.emplace_back(); }
  void _permuteStates(const std::vector<std::size_t>& newIndexOf) override;
  // Drops the arcs of (source, label) into `index`, shifts larger targets down.
  void _deleteRefInDelta(std::size_t source, const std::string& label, std::size_t index) override;

  // A copy of the dynamic class (see dup).
  virtual std::shared_ptr<Transducer> _copy() const = 0;
};

class GFT : public Transducer {
 public:
  GFT() = default;

  // Adds one output symbol; DFAepsilonRedefinition for Epsilon.
  void addOutput(const std::string& symbol);
  // Adds source -input/output-> target; each character of a label (other
  // than Epsilon) enters the matching alphabet. Labels must not be empty
  // texts; the states must exist.
  virtual void addTransition(std::size_t source, const std::string& input, const std::string& output,
                             std::size_t target);
  using Transducer::addTransition;

  // All transitions, sorted by source, input, output (texts by character
  // code), then target.
  std::vector<TransducerTransition> listOfTransitions() const;
  // ("GFT", code text): the sorted alphabets, sorted initial and final
  // indices and the sorted transitions, printed as lists.
  std::pair<std::string, std::string> codeOfTransducer() const;
  // The standard-form equivalent (an SFT answers itself).
  virtual std::shared_ptr<SFT> toSFT();

  // An independent copy with the same states and transitions. (A template,
  // so that it hides, rather than conflicts with, the NFA-typed virtual
  // copy; that one reaches the same code through _copy.)
  template <typename = void>
  std::shared_ptr<GFT> dup() const {
    return std::static_pointer_cast<GFT>(_copy());
  }

 protected:
  std::shared_ptr<Transducer> _copy() const override;
};

class SFT : public GFT {
 public:
  SFT() = default;

  // Adds source -input/output-> target with single-symbol (or Epsilon)
  // labels, entering them into Sigma and Output. The states must exist.
  void addTransition(std::size_t source, const std::string& input, const std::string& output,
                     std::size_t target) override;
  using GFT::addTransition;
  std::shared_ptr<SFT> toSFT() override;

  // ------------------------------------------------------ copies, editing
  // A copy rebuilt from the transitions: states renumbered in order of first
  // appearance, unused alphabet symbols and transition-less, non-initial
  // final states dropped. (Template for the reason given at GFT::dup.)
  template <typename = void>
  std::shared_ptr<SFT> dup() const {
    return rebuiltCopy();
  }
  std::shared_ptr<SFT> rebuiltCopy() const;

  // ---------------------------------------------------- rational operations
  // Exchanges input and output (same states).
  std::shared_ptr<SFT> inverse() const;
  // The reversed inverse relation: (u, v) in the result exactly when
  // (reverse v, reverse u) is in this one.
  std::shared_ptr<SFT> reversal() const;
  // Relation union (the operator |); `union` itself is a C++ keyword.
  std::shared_ptr<SFT> disj(const std::shared_ptr<SFT>& other) const;
  // Relation concatenation.
  std::shared_ptr<SFT> concat(const std::shared_ptr<SFT>& other) const;
  // Kleene star; with flag the plus.
  std::shared_ptr<SFT> star(bool flag = false) const;

  // ------------------------------------------------ products with automata
  // The transducer restricted to inputs in the automaton's language (an NFA
  // or a DFA; anything else raises OrvexGeneralError "Incompatible
  // objects"). All N1 x N2 pair states, pair (s1, s2) at s1 * N2 + s2.
  std::shared_ptr<SFT> inIntersection(const std::shared_ptr<FA>& automaton) const;
  // The operator & with a transducer on the left.
  std::shared_ptr<SFT> conjunction(const std::shared_ptr<FA>& automaton) const { return inIntersection(automaton); }
  // The same relation on pair-named, reachable states only.
  std::shared_ptr<SFT> inIntersectionSlow(const std::shared_ptr<FA>& automaton) const;
  // The skeletons of the two input products (no final states).
  std::shared_ptr<SFT> productInput(const std::shared_ptr<FA>& automaton) const;
  std::shared_ptr<SFT> productInputSlow(const std::shared_ptr<FA>& automaton) const;
  // The transducer restricted to outputs in the automaton's language.
  std::shared_ptr<SFT> outIntersection(const std::shared_ptr<FA>& automaton) const;
  // The same relation as the inverse of the input product of the inverse.
  std::shared_ptr<SFT> outIntersectionDerived(const std::shared_ptr<FA>& automaton) const;
  // This relation followed by `other`'s; `other` must be exactly an SFT.
  std::shared_ptr<SFT> composition(const std::shared_ptr<Transducer>& other) const;
  // The automaton of the inputs (domain) and of the outputs (range).
  std::shared_ptr<NFA> toInNFA() const;
  std::shared_ptr<NFA> toOutNFA() const;
  // The image of the automaton's language (not trimmed).
  std::shared_ptr<NFA> runOnNFA(const std::shared_ptr<FA>& automaton) const;
  // The outputs for one input word (a text read symbol by symbol; Epsilon is
  // the empty word).
  std::shared_ptr<NFA> runOnWord(const std::string& word) const;
  // Exploration step by name: the destination enters `todo` unless done, is
  // looked up (created when missing), and the transition is added.
  void addTransitionQ(std::size_t source, const StateName& destination, const std::string& input,
                      const std::string& output, std::unordered_set<StateName>& todo,
                      const std::unordered_set<StateName>& done);
  // Exploration step of the fast product, the destination index known.
  void addTransitionProductQ(std::size_t source, std::size_t destination, const std::string& input,
                             const std::string& output, ProductFrontier& frontier);

  // ------------------------------------------------------ witness searches
  // A pair of the relation (the label pair of a shortest path to a final
  // state), or none.
  WitnessPair nonEmptyW() const;
  // An input with two different outputs, or none.
  WitnessTriple nonFunctionalW() const;
  bool functionalP() const { return nonFunctionalW().none(); }
  // The square: pairs of states reading the same input label; labels are
  // squareLabel texts. States named by pairs of indices (square_fv) or of
  // names (square).
  std::shared_ptr<NFA> square_fv() const;
  std::shared_ptr<NFA> square() const;
  // Whether (u, v) is in the relation (texts read symbol by symbol, Epsilon
  // the empty word); symbols outside the alphabets answer false.
  using Transducer::evalWordP;
  bool evalWordP(const std::pair<std::string, std::string>& words) const;
  // The same through the slow input product.
  bool evalWordSlowP(const std::pair<std::string, std::string>& words) const;

 protected:
  std::shared_ptr<Transducer> _copy() const override { return rebuiltCopy(); }
};

// Comparing transducers as languages is meaningless; refuse it at compile
// time instead of letting the automaton equality read empty arrays.
bool operator==(const Transducer&, const Transducer&) = delete;
bool operator==(const Transducer&, const NFA&) = delete;
bool operator==(const NFA&, const Transducer&) = delete;

// ------------------------------------------------ standard property transducers
// Each returns a new SFT over the alphabet (both Sigma and Output), the
// transitions added once per symbol in the alphabet's order. Input-altering by
// default; with `preserving` also the identity (the suffix one instead adds
// the pairs (x, empty word)).
std::shared_ptr<SFT> prefixTransducer(const SymbolSet& alphabet, bool preserving = false);
std::shared_ptr<SFT> suffixTransducer(const SymbolSet& alphabet, bool preserving = false);
std::shared_ptr<SFT> infixTransducer(const SymbolSet& alphabet, bool preserving = false);
std::shared_ptr<SFT> outfixTransducer(const SymbolSet& alphabet, bool preserving = false);
std::shared_ptr<SFT> hypercodeTransducer(const SymbolSet& alphabet, bool preserving = false);
// The edit channel (n >= 1; OrvexGeneralError when n is 0 or the transducer
// would be too large): for n = 1 exactly one deletion or substitution; for
// n >= 2 every word at 1..n insertions, deletions or substitutions. Never a
// word to itself.
std::shared_ptr<SFT> createInputAlteringSIDTrans(std::size_t n, const SymbolSet& alphabet);

// ------------------------------------------------------------------ channels
// Input-preserving channels over the alphabet (in transducers_channels.cpp):
// every word to itself and to the words
// - one substitution away;
std::shared_ptr<SFT> oneSubstitutionTransducer(const SymbolSet& alphabet);
// - obtained by deleting up to `most` of its symbols anywhere;
std::shared_ptr<SFT> upToDeletionsTransducer(const SymbolSet& alphabet, std::size_t most);
// - obtained by deleting any of its symbols (its subsequences).
std::shared_ptr<SFT> anyDeletionsTransducer(const SymbolSet& alphabet);

}  // namespace orvex
