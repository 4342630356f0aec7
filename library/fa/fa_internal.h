// Internal helpers of the automaton module: flat, integer-indexed views of an
// automaton's transitions for the hot loops (subset construction, products,
// minimisation), built once per operation, and the small rules the
// operations share (operand checks, free names, memory sizes). Not part of
// the public interface.
// Tested through tests/library/fa_determinize_test.cpp and the other fa suites.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/budget.h"
#include "fa/dfa.h"
#include "fa/nfa.h"

namespace orvex::detail {

// Transducers derive from NFA but keep their arcs in an array of their own
// and leave NFA::delta empty. The automaton operations read NFA::delta, so
// they refuse such an operand (OrvexGeneralError "Incompatible objects")
// instead of reading rows that are not there.
void requireAutomatonRows(const NFA& nfa);

// The text `base`, with "+" appended until no state of `fa` is so named: the
// name of a state an operation adds beside the user's states (a sink, the
// placeholder of a stopped side), which must never be one of them.
StateName unusedName(const FA& fa, const std::string& base);

// A DFA without initial state accepts nothing. This gives it a start that
// says so: a new state, not final, looping on every symbol (so a complete
// automaton stays complete). Nothing changes when there is an initial state.
void giveEmptyStart(DFA& dfa);

// count * each, saturated at the largest size: an overflowing request
// reaches the memory budget as "too much" instead of wrapping round.
std::size_t bytesFor(std::size_t count, std::size_t each);

// Rough bytes one state costs an automaton besides its transitions: its name
// (with the shared payload of a composite name), its name-index slots and its
// empty row.
inline constexpr std::size_t kStateBytes = sizeof(StateName) + 64 + 32 + sizeof(std::vector<SymbolTarget>);

// The entry of a transition row whose key (the member `key` of the entry
// type) equals `label`, or null. Rows hold few labels, so a scan suffices.
template <class Row, class Entry>
auto findLabelled(Row& row, const std::string& label, std::string Entry::*key) -> decltype(row.data()) {
  for (auto& entry : row) {
    if (entry.*key == label) return &entry;
  }
  return nullptr;
}

// A new automaton of class Result (the source's class or one derived from
// it) with the source's states, alphabet, initial and final states and
// transitions.
template <class Result, class Source>
std::shared_ptr<Result> plainCopy(const Source& fa) {
  auto copy = std::make_shared<Result>();
  copy->_setStates(fa.States());
  copy->Sigma = fa.Sigma;
  copy->Initial = fa.Initial;
  copy->Final = fa.Final;
  copy->delta = fa.delta;
  return copy;
}

// Appends `state` to `list` and marks it in `in`, unless it is marked already.
inline void appendUnmarked(std::size_t state, std::vector<std::size_t>& list, std::vector<char>& in) {
  if (in[state]) return;
  in[state] = 1;
  list.push_back(state);
}

// Symbol numbering over a sorted list of symbols.
class SymbolIds {
 public:
  explicit SymbolIds(std::vector<std::string> symbols) : symbols_(std::move(symbols)) {}
  std::size_t count() const { return symbols_.size(); }
  const std::string& symbol(std::size_t id) const { return symbols_[id]; }
  const std::vector<std::string>& symbols() const { return symbols_; }
  // The id of a symbol, or NoIndex when it is not in the list.
  std::size_t id(const std::string& symbol) const;

 private:
  std::vector<std::string> symbols_;  // sorted, unique
};

// A DFA as a dense table: next[state * count + id] = target or NoIndex.
struct DenseDFA {
  std::size_t states = 0;
  std::size_t symbolCount = 0;
  std::vector<std::size_t> next;  // states * symbolCount entries
  std::size_t at(std::size_t state, std::size_t id) const { return next[state * symbolCount + id]; }
};
// The table of the DFA over the symbols; its bytes are charged first (a
// large alphabet makes it far larger than the automaton).
DenseDFA denseTable(const DFA& dfa, const SymbolIds& ids, MemoryCharge& charge);

// An NFA in compressed rows: for state s, the (symbol id, targets) entries in
// [rowStart[s], rowStart[s+1]) sorted by id, and its Epsilon targets in
// [epsStart[s], epsStart[s+1]). Labels outside the symbol list are ignored.
struct CompiledNFA {
  struct Entry {
    std::size_t id;
    std::size_t begin;  // into targets
    std::size_t end;
  };
  std::vector<std::size_t> rowStart;
  std::vector<Entry> entries;
  std::vector<std::size_t> targets;
  std::vector<std::size_t> epsStart;
  std::vector<std::size_t> epsTargets;
  bool hasEpsilon = false;

  // The entry of (state, id), or null.
  const Entry* find(std::size_t state, std::size_t id) const;
  // The bytes its arrays hold.
  std::size_t bytes() const;
};
CompiledNFA compileNFA(const NFA& nfa, const SymbolIds& ids);

// Extends `states` (members marked in `in`) by everything reachable through
// Epsilon moves; one tick per state taken from the list.
void closeEpsilon(const CompiledNFA& nfa, std::vector<std::size_t>& states, std::vector<char>& in,
                  WorkTicker& ticker);

// Gives a fresh automaton `count` states named "0" .. "count-1" at once; the
// caller sizes its transition array.
void setDefaultStates(FA& fa, std::size_t count);

// The symbols of `sigma` the row has no transition on, in sigma's order.
void missingSymbols(const DFAStateDelta& row, const SymbolSet& sigma, std::vector<const std::string*>& out);

}  // namespace orvex::detail
