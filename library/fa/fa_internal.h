// Internal helpers of the automaton module: flat, integer-indexed views of an
// automaton's transitions for the hot loops (subset construction, products,
// minimisation), built once per operation. Not part of the public interface.
// Tested through tests/library/fa_determinize_test.cpp and the other fa suites.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "fa/dfa.h"
#include "fa/nfa.h"

namespace orvex::detail {

// How many loop steps pass between two interruption checks.
inline constexpr std::size_t kCheckEvery = 4096;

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
  std::vector<std::size_t> next;
  std::size_t at(std::size_t state, std::size_t id) const { return next[state * symbolCount + id]; }
};
DenseDFA denseTable(const DFA& dfa, const SymbolIds& ids);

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
};
CompiledNFA compileNFA(const NFA& nfa, const SymbolIds& ids);

// Extends `states` (members marked in `in`) by everything reachable through
// Epsilon moves.
void closeEpsilon(const CompiledNFA& nfa, std::vector<std::size_t>& states, std::vector<char>& in);

// Gives a fresh automaton `count` states named "0" .. "count-1" at once; the
// caller sizes its transition array.
void setDefaultStates(FA& fa, std::size_t count);

// The symbols of `sigma` the row has no transition on, in sigma's order.
void missingSymbols(const DFAStateDelta& row, const SymbolSet& sigma, std::vector<const std::string*>& out);

}  // namespace orvex::detail
