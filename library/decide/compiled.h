// The integer form the decision searches run on: symbols numbered once per
// decision, automata and transducers in compressed rows.
//
// A language automaton is compiled epsilon-free and trimmed. When its
// language is finite it is then made deterministic (subset construction,
// abandoned past about eight times the trimmed automaton's size, in which
// case the trimmed automaton is kept) and minimal, by merging states with
// equal futures in reverse topological order; an automaton built minimal (a
// typed list of words as the reader builds it) is only renumbered in that
// order. So a list of typed words costs no more than its minimal automaton,
// unless its subsets are that large.
// Charged to the memory budget of the computing thread: the rows as read, the
// epsilon-free rows (only when there were Epsilon arcs) and the hash tables of
// the subset construction and of the merging, all kept charged until the
// caller's charge ends although the intermediate rows are freed on return.
// The trimmed, deterministic and minimal tables and the per-state work arrays
// are not charged. A compiled transducer is charged once built.
// Tested by tests/library/decide_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/budget.h"
#include "fa/fa.h"
#include "transducers/transducers.h"

namespace orvex::decide {

// Numbering of the symbols met by one decision; id 0 is Epsilon.
class SymbolTable {
 public:
  static constexpr std::uint32_t kEpsilon = 0;
  SymbolTable();
  // The id of a label, numbering it when new.
  std::uint32_t idOf(const std::string& label);
  const std::string& text(std::uint32_t id) const { return texts_[id]; }
  std::size_t size() const { return texts_.size(); }

 private:
  std::vector<std::string> texts_;                      // id -> label; texts_[0] is Epsilon
  std::unordered_map<std::string, std::uint32_t> ids_;  // label -> id
};

// An epsilon-free automaton: state s owns arcs [rowStart[s], rowStart[s+1]),
// sorted by (symbol, target) without repeats.
struct CompiledAutomaton {
  struct Arc {
    std::uint32_t symbol;
    std::uint32_t target;
  };
  std::vector<std::uint32_t> rowStart;  // size() + 1 entries
  std::vector<Arc> arcs;
  std::vector<std::uint32_t> initial;  // increasing
  std::vector<char> final;             // state -> accepting

  std::size_t size() const { return final.size(); }
  std::span<const Arc> row(std::uint32_t s) const {
    return {arcs.data() + rowStart[s], arcs.data() + rowStart[s + 1]};
  }
  // The arcs of s reading the symbol (a binary search in the row).
  std::span<const Arc> on(std::uint32_t s, std::uint32_t symbol) const;
  std::size_t bytes() const;
};

// A standard-form transducer: state s owns arcs [rowStart[s], rowStart[s+1]),
// sorted by (input, output, target) without repeats.
struct CompiledTransducer {
  struct Arc {
    std::uint32_t input;   // symbol id or SymbolTable::kEpsilon
    std::uint32_t output;  // likewise
    std::uint32_t target;
  };
  std::vector<std::uint32_t> rowStart;
  std::vector<Arc> arcs;
  std::vector<std::uint32_t> initial;
  std::vector<char> final;

  std::size_t size() const { return final.size(); }
  std::span<const Arc> row(std::uint32_t s) const {
    return {arcs.data() + rowStart[s], arcs.data() + rowStart[s + 1]};
  }
  std::size_t bytes() const;
};

// The language of an NFA or a DFA in reduced integer form (see above).
// OrvexGeneralError "Incompatible objects" for a transducer or another kind.
CompiledAutomaton compileLanguage(const FA& automaton, SymbolTable& symbols, MemoryCharge& charge);

// The first steps of compileLanguage: Epsilon arcs removed and the states
// that lead nowhere dropped, for a caller that needs no deterministic or
// minimal form. Charged in the same way.
CompiledAutomaton compileTrimmedLanguage(const FA& automaton, SymbolTable& symbols, MemoryCharge& charge);

// The states in topological order (every state before its targets); empty
// when the automaton has a cycle.
std::vector<std::uint32_t> topologicalOrder(const CompiledAutomaton& automaton);

// Whether no state reads one symbol twice and at most one state is initial.
bool deterministicP(const CompiledAutomaton& automaton);

// The automaton's rows as they stand: every state, Epsilon arcs (symbol
// kEpsilon) included. OrvexGeneralError "Incompatible objects" as above.
CompiledAutomaton readLanguageRows(const FA& automaton, SymbolTable& symbols, MemoryCharge& charge);

// The symbols (never Epsilon) on the transitions reachable from the
// automaton's initial states, useful or not, as ids of the table.
std::vector<std::uint32_t> reachableSymbols(const FA& automaton, SymbolTable& symbols, MemoryCharge& charge);

// The transducer's arcs, numbered through the same table.
CompiledTransducer compileTransducer(const Transducer& transducer, SymbolTable& symbols, MemoryCharge& charge);

}  // namespace orvex::decide
