// NFA: nondeterministic finite automata with epsilon transitions.
//
// Transitions live in an index-addressed array: delta[i] lists the labels
// leaving state i in the order they were first added, each with its sorted set
// of targets. The model operations are in fa_nfa.cpp, determinization and
// witnesses in fa_determinize.cpp, the rational and Boolean constructions in
// fa_operations.cpp and minimisation/equivalence in fa_minimal.cpp.
// Tested by tests/library/fa_model_test.cpp, fa_determinize_test.cpp,
// fa_operations_test.cpp and fa_minimal_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/word.h"
#include "fa/fa_base.h"
#include "fa/target_set.h"

namespace orvex {

// The targets of one label leaving a state.
struct LabelTargets {
  std::string label;  // a symbol or Epsilon
  TargetSet targets;  // never empty once stored
};
// All transitions leaving one state; labels in order of first insertion.
using NFAStateDelta = std::vector<LabelTargets>;

// One transition, as listed by transitions().
struct Transition {
  std::size_t source;
  std::string label;
  std::size_t target;
  friend bool operator==(const Transition&, const Transition&) = default;
};

// The operations that read `delta` refuse a transducer held as an NFA (its
// arcs live elsewhere) with OrvexGeneralError "Incompatible objects".
class NFA : public OFA {
 public:
  // Whether the automaton is known to have no epsilon transition; selects the
  // evaluation method of evalWordP. Every copy starts Unknown.
  enum class EpsilonFlag : unsigned char { Unknown, Free };

  IndexSet Initial;                                      // initial states (may be empty)
  std::vector<NFAStateDelta> delta;                      // state -> labels -> targets; size() entries
  EpsilonFlag epsilon_transitions = EpsilonFlag::Unknown;  // see EpsilonFlag

  NFA() = default;

  // ------------------------------------------------------- initial states
  template <typename Collection>
  void setInitial(const Collection& indices) {
    Initial = IndexSet(std::begin(indices), std::end(indices));
  }
  void setInitial(std::initializer_list<std::size_t> indices) { Initial = IndexSet(indices); }
  void addInitial(std::size_t index) { Initial.insert(index); }
  bool initialP(std::size_t index) const override { return Initial.count(index) != 0; }
  IndexSet initialSet() const override { return Initial; }

  // ---------------------------------------------------------- transitions
  // Adds i -label-> j (entries created as needed); a label other than Epsilon
  // enters Sigma. Re-adding a transition changes nothing. Both states must
  // exist.
  virtual void addTransition(std::size_t i, const std::string& label, std::size_t j);
  // Exploration step of products: a target name not in `past` goes into
  // `future`; the target is found with stateIndex(name, true); i -label-> it.
  void addTransitionQ(std::size_t i, const StateName& name, const std::string& label,
                      std::unordered_set<StateName>& future, const std::unordered_set<StateName>& past);
  // Adds i -> j on every symbol of Sigma not among the exceptions.
  void addTransitionStar(std::size_t i, std::size_t j, const SymbolSet& exceptions = {});
  // Adds an Epsilon loop on every state.
  virtual void addEpsilonLoops();
  // Removes i -label-> j when present, together with an emptied label entry;
  // the label leaves Sigma when no state has a transition on it any more.
  void delTransition(std::size_t i, const std::string& label, std::size_t j);
  // Whether i has a transition at all.
  bool hasTransitionP(std::size_t i) const;
  // Whether i has a non-empty entry on the label.
  bool hasTransitionP(std::size_t i, const std::string& label) const;
  // Whether i -label-> j exists.
  bool hasTransitionP(std::size_t i, const std::string& label, std::size_t j) const;
  // The targets of (i, label), or null when there is none.
  const TargetSet* targets(std::size_t i, const std::string& label) const;
  // Whether any state has an Epsilon entry.
  virtual bool epsilonP() const;
  std::size_t countTransitions() const override;
  SymbolSet inputS(std::size_t index) const override;
  void appendSuccessors(std::size_t index, std::vector<std::size_t>& out) const override;
  // All (source, label, target) triples, sources increasing, labels in
  // insertion order, targets increasing.
  std::vector<Transition> transitions() const;
  // All (source, label, targets) entries in the same order.
  std::vector<std::pair<std::pair<std::size_t, std::string>, std::vector<std::size_t>>> transitionsA() const;
  // Adds the reversed transitions of this automaton to `into` (same indices).
  void reverseTransitions(NFA& into) const;

  // ------------------------------------------------------- copies, views
  // An independent copy; its epsilon flag is Unknown.
  virtual std::shared_ptr<NFA> dup() const;
  // The automaton itself.
  std::shared_ptr<NFA> toNFA() override;
  std::string str() const override;

  // ----------------------------------------------------- deleting, trimming
  void deleteState(std::size_t index) override;
  void deleteStates(const std::vector<std::size_t>& indices) override;
  // Useful states from Initial, goals = finals. When none is useful and
  // Initial is not empty, the smallest initial index alone.
  IndexSet usefulStates() const override;
  // The same from another set of start states.
  IndexSet usefulStates(const IndexSet& starts) const;

  // --------------------------------------------------------------- running
  // States reachable from the given ones by Epsilon transitions only, the
  // given ones included.
  IndexSet epsilonClosure(std::size_t index) const;
  IndexSet epsilonClosure(const IndexSet& indices) const;
  // Union of the epsilon closures of the symbol's targets from a set taken as
  // already closed; DFAsymbolUnknown when the symbol is not in Sigma.
  IndexSet evalSymbol(const IndexSet& states, const std::string& symbol) const;
  // Acceptance of a word: a list of symbols, a text read one UTF-8 character
  // at a time (the text Epsilon is the empty word), or a Word. With the flag
  // Unknown, symbols outside Sigma raise DFAsymbolUnknown; with Free they
  // simply lead nowhere.
  bool evalWordP(const std::vector<std::string>& word) const override;
  bool evalWordP(std::string_view text) const;
  bool evalWordP(const char* text) const { return evalWordP(std::string_view(text)); }
  bool evalWordP(const Word& word) const { return evalWordP(word.data); }

  // ------------------------------------------ determinization, complement
  // One initial state, no Epsilon entry, no target set larger than one.
  bool deterministicP() const;
  // A new DFA for the same language (relabelled copy or subset construction).
  std::shared_ptr<DFA> toDFA() const;
  // The complement relative to Sigma*, as a new NFA (through the DFA).
  std::shared_ptr<NFA> complement() const;
  // A word of the language (Epsilon for the empty word), or none.
  std::optional<std::string> witness() const;

  // ------------------------------------------------------------ operations
  // Union: a new NFA with a fresh initial and a fresh final state. The right
  // operand may be an NFA or a DFA; anything else raises OrvexGeneralError
  // "Incompatible objects".
  std::shared_ptr<NFA> disj(const std::shared_ptr<FA>& other) const;
  std::shared_ptr<NFA> disjunction(const std::shared_ptr<FA>& other) const { return disj(other); }
  // Synchronous product skeleton (no final states); NFAerror when an operand
  // has epsilon transitions. A side that has stopped is named EmptySet in
  // the pairs, or, when that side has a state so named, EmptySet followed by
  // as many "+" as make it free.
  std::shared_ptr<NFA> product(const std::shared_ptr<NFA>& other) const;
  // Intersection: product plus final pairs, names turned into text, not trimmed.
  std::shared_ptr<NFA> conjunction(const std::shared_ptr<FA>& other) const;
  // Concatenation through a glue state named `middle`.
  std::shared_ptr<NFA> concat(const std::shared_ptr<FA>& other, const StateName& middle = StateName("middle")) const;
  // Kleene star (flag false) or plus (flag true).
  std::shared_ptr<NFA> star(bool flag = false) const;
  std::shared_ptr<NFA> plus() const { return star(true); }
  // Language of the reversed words.
  std::shared_ptr<NFA> reversal() const;
  // In place: removes the epsilon transitions of one state by copying the
  // transitions of its epsilon closure.
  void closeEpsilon(std::size_t index);
  // In place: closes every state, drops Epsilon loops, sets the flag Free.
  void elimEpsilon();
  // In place: removes every Epsilon transition, then trims; flag unchanged.
  void eliminateEpsilonTransitions();

  // ------------------------------------------- minimisation, equivalence
  // The minimal DFA by double reversal and determinization (Brzozowski).
  std::shared_ptr<DFA> minimal() const;
  std::shared_ptr<DFA> minimalDFA() const { return minimal(); }
  std::shared_ptr<DFA> minimalBrzozowski() const { return minimal(); }
  // Language equality through determinization (alphabets must agree too).
  bool equal(const FA& other) const;
  bool universalP() const;
  // Hopcroft-Karp style equivalence on sets of states.
  bool HKeqP(const NFA& other, bool strict = true) const;

 protected:
  void _stateAppended() override { delta.emplace_back(); }
  void _permuteStates(const std::vector<std::size_t>& newIndexOf) override;
  // Drops target `index` from delta[source][label] and shifts larger targets
  // down; the label entry goes when it becomes empty.
  virtual void _deleteRefInDelta(std::size_t source, const std::string& label, std::size_t index);
  // Drops `index` from Initial and shifts larger initial indices down.
  virtual void _deleteRefInitial(std::size_t index);

  // The entry of (i, label), or null.
  LabelTargets* findEntry(std::size_t i, const std::string& label);
  const LabelTargets* findEntry(std::size_t i, const std::string& label) const;
};

}  // namespace orvex
