// DFA: deterministic, possibly partial finite automata.
//
// Transitions live in an index-addressed array: delta[i] lists the symbols
// leaving state i in the order they were first added, each with its one
// target. The model operations are in fa_dfa.cpp, completion, complement and
// the Boolean products in fa_determinize.cpp, the star in fa_operations.cpp,
// minimisation and equivalence in fa_minimal.cpp.
// Tested by tests/library/fa_model_test.cpp, fa_determinize_test.cpp,
// fa_operations_test.cpp and fa_minimal_test.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/symbols.h"
#include "common/word.h"
#include "fa/fa_base.h"

namespace orvex {

// One transition of a DFA state.
struct SymbolTarget {
  std::string symbol;  // never Epsilon
  std::size_t target;
};
// All transitions leaving one state; symbols in order of first insertion.
using DFAStateDelta = std::vector<SymbolTarget>;

class DFA : public OFA {
 public:
  std::optional<std::size_t> Initial;  // the initial state, or none
  std::vector<DFAStateDelta> delta;    // state -> symbol -> target; size() entries
  // state -> symbol of Sigma -> sources, filled by _compute_delta_inv only;
  // later edits do not update it.
  std::optional<std::vector<std::map<std::string, std::vector<std::size_t>>>> delta_inv;

  DFA() = default;

  // ------------------------------------------------------- initial state
  void setInitial(std::size_t index) { Initial = index; }
  bool initialP(std::size_t index) const override { return Initial == index; }
  IndexSet initialSet() const override;
  // The initial state; DFAnoInitial when there is none.
  std::size_t initialIndex() const;

  // ---------------------------------------------------------- transitions
  // Adds i -symbol-> j and enters the symbol into Sigma. Epsilon raises
  // DFAnotNFA "Invalid Epsilon transition from i to j." before anything
  // changes; a different existing target raises DFAnotNFA "extra transition
  // from (i, symbol)" and nothing changes. Re-adding the same one is accepted.
  void addTransition(std::size_t i, const std::string& symbol, std::size_t j);
  // Points (i, symbol) at j, replacing any existing target (constructions
  // that redirect transitions use it).
  void setTransition(std::size_t i, const std::string& symbol, std::size_t j);
  // Removes i -symbol-> j when present (see NFA::delTransition).
  void delTransition(std::size_t i, const std::string& symbol, std::size_t j);
  // The target of (i, symbol), or none when undefined.
  std::optional<std::size_t> Delta(std::size_t i, const std::string& symbol) const;
  std::size_t countTransitions() const override;
  SymbolSet inputS(std::size_t index) const override;
  void appendSuccessors(std::size_t index, std::vector<std::size_t>& out) const override;
  std::vector<std::pair<std::pair<std::size_t, std::string>, std::size_t>> transitions() const;
  // Adds the reversed transitions of this automaton to `into` (same indices).
  void reverseTransitions(NFA& into) const;
  // Fills delta_inv.
  void _compute_delta_inv();

  // ------------------------------------------------------- copies, views
  // An independent copy (delta_inv is not copied).
  virtual std::shared_ptr<DFA> dup() const;
  // A new NFA with the same states, finals and transitions.
  std::shared_ptr<NFA> toNFA() override;
  // A copy.
  std::shared_ptr<DFA> toDFA() const { return dup(); }
  std::string str() const override;

  // ----------------------------------------------------- deleting, trimming
  void deleteState(std::size_t index) override;
  void deleteStates(const std::vector<std::size_t>& indices) override;
  // Accessible states that reach a final state or the initial one; the
  // initial state is always useful.
  IndexSet usefulStates() const override;

  // --------------------------------------------------------------- running
  // The target of (i, symbol): DFAsymbolUnknown when the symbol is not in
  // Sigma (checked first), DFAstopped when undefined.
  std::size_t evalSymbol(std::size_t i, const std::string& symbol) const;
  IndexSet evalSymbolL(const IndexSet& states, const std::string& symbol) const;
  // Acceptance of a word from Initial (or from `start`): a missing transition
  // answers false; a symbol outside Sigma met before that raises
  // DFAsymbolUnknown. Words as for NFA::evalWordP.
  bool evalWordP(const std::vector<std::string>& word) const override;
  bool evalWordP(const std::vector<std::string>& word, std::optional<std::size_t> start) const;
  bool evalWordP(std::string_view text, std::optional<std::size_t> start = std::nullopt) const;
  bool evalWordP(const char* text, std::optional<std::size_t> start = std::nullopt) const {
    return evalWordP(std::string_view(text), start);
  }
  bool evalWordP(const Word& word, std::optional<std::size_t> start = std::nullopt) const {
    return evalWordP(word.data, start);
  }
  // The state reached from Initial, or none as soon as a transition is
  // undefined; no alphabet check.
  std::optional<std::size_t> evalWord(const std::vector<std::string>& word) const;
  std::optional<std::size_t> evalWord(std::string_view text) const;

  // ------------------------------------------ completion and complement
  // Always true.
  bool deterministicP() const { return true; }
  // Sigma empty, or every state has every symbol.
  bool completeP() const;
  // In place: adds the missing transitions to the state named `dead`
  // (reused when it exists, else appended and removed again if unneeded).
  virtual void complete(const StateName& dead = StateName(DeadName));
  // A new complete DFA for Sigma* minus the language. Without an initial
  // state the language is empty, and the complement gets a start accepting
  // every word.
  std::shared_ptr<DFA> complement() const;
  // A word of the language (Epsilon for the empty word), or none.
  std::optional<std::string> witness() const;
  // Synchronous product skeleton on (m+1)(n+1) states, without finals. An
  // operand without initial state takes part stopped from the start.
  std::shared_ptr<DFA> product(const DFA& other) const;
  // Union by product; OrvexGeneralError "Incompatible objects" unless both
  // operands are of exactly the same class.
  std::shared_ptr<DFA> disj(const std::shared_ptr<FA>& other, bool complete = true, bool trim = true) const;
  // Intersection; the right operand must be a DFA. When either operand has
  // no initial state, the result starts in a state that accepts nothing.
  std::shared_ptr<DFA> conjunction(const std::shared_ptr<FA>& other, bool complete = false, bool trim = true) const;
  // Left intersected with the complement of right over both alphabets.
  std::shared_ptr<DFA> difference(const std::shared_ptr<FA>& other) const;
  // (left - right) | (right - left), each difference over both alphabets.
  std::shared_ptr<DFA> simDiff(const std::shared_ptr<FA>& other) const;

  // ------------------------------------------------------------ operations
  // Kleene star (flag false) or plus (flag true); a one-state final automaton
  // with that state initial is returned itself. The completion it starts
  // with uses a sink of its own, never a state that is merely named "DeaD".
  std::shared_ptr<DFA> star(bool flag = false);
  std::shared_ptr<DFA> plus() { return star(true); }
  // Language of the reversed words, as an NFA.
  std::shared_ptr<NFA> reversal() const;

  // ------------------------------------------- minimisation, equivalence
  // A new minimal DFA by the named method ("minimalMooreSq" only), then
  // completed as by completeMinimal when asked, except that a state already
  // named "dead" makes the sink take the first free name of "dead+",
  // "dead++", ... Unknown methods raise OrvexGeneralError.
  virtual std::shared_ptr<DFA> minimal(const std::string& method = "minimalMooreSq", bool complete = true) const;
  // A new minimal DFA by quadratic pair marking, trimmed, usually partial.
  // Without an initial state the automaton is the empty language.
  std::shared_ptr<DFA> minimalMooreSq() const;
  // In place: completes a minimal DFA with a sink ("dead") when needed;
  // DuplicateName when a new sink is needed and a state is named "dead".
  void completeMinimal();
  // In place: merges each class of equivalent states into its smallest
  // index, then trims.
  void joinStates(std::vector<std::vector<std::size_t>> classes);
  // Canonical representation of a complete DFA (see fa_minimal.cpp).
  struct Repr {
    std::vector<std::vector<long long>> rows;  // targets by BFS number, -1 undefined
    std::vector<bool> finals;                  // finality by BFS number
    std::size_t states = 0;
    std::size_t symbols = 0;
    friend bool operator==(const Repr&, const Repr&) = default;
  };
  Repr uniqueRepr() const;
  // Language equality over the same alphabet, through minimal DFAs.
  bool equal(const FA& other) const;
  bool universalP(bool minimal = false) const;
  // Hopcroft-Karp equivalence of complete DFAs (a side without initial state
  // counts as the empty language).
  bool HKeqP(const FA& other, bool strict = true) const;

 protected:
  void _stateAppended() override { delta.emplace_back(); }
  void _permuteStates(const std::vector<std::size_t>& newIndexOf) override;
  // Drops the transition (source, symbol) when it leads to `index`, shifts a
  // larger target down.
  virtual void _deleteRefInDelta(std::size_t source, const std::string& symbol, std::size_t index);
  // Initial becomes none when it is `index`, shifts down when larger.
  virtual void _deleteRefInitial(std::size_t index);

  SymbolTarget* findEntry(std::size_t i, const std::string& symbol);
  const SymbolTarget* findEntry(std::size_t i, const std::string& symbol) const;
};

}  // namespace orvex
