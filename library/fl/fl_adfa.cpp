// The ADFA and ANFA model: copies and conversions, completion with a dead
// state, and keeping the recorded dead state in step with deletions and
// reordering. Acyclicity of a DFA is checked by peeling off, round after
// round, the states without remaining successors (no recursion).
// Tested by tests/library/fl_adfa_test.cpp.
#include <algorithm>

#include "common/errors.h"
#include "common/budget.h"
#include "common/symbols.h"
#include "fa/fa_internal.h"
#include "fl/adfa.h"

namespace orvex {

namespace {


// Whether the DFA has no cycle (self-loops included): repeatedly remove the
// states whose successors are all removed; a cycle leaves states behind.
bool acyclicP(const DFA& automaton) {
  const std::size_t n = automaton.size();
  std::vector<std::size_t> pending(n, 0);           // state -> successors not yet removed
  std::vector<std::vector<std::size_t>> sources(n);  // state -> sources of its incoming transitions
  WorkTicker ticker;
  for (std::size_t s = 0; s < n; ++s) {
    ticker.tick();
    for (const SymbolTarget& entry : automaton.delta[s]) {
      ++pending[s];
      sources[entry.target].push_back(s);
    }
  }
  std::vector<std::size_t> ready;  // removable states; each enters once, so at most n
  for (std::size_t s = 0; s < n; ++s) {
    if (pending[s] == 0) ready.push_back(s);
  }
  std::size_t removed = 0;
  while (!ready.empty()) {
    ticker.tick();
    ++removed;
    const std::size_t s = ready.back();
    ready.pop_back();
    for (std::size_t source : sources[s]) {
      if (--pending[source] == 0) ready.push_back(source);
    }
  }
  return removed == n;
}

}  // namespace

// ------------------------------------------------------------------ ADFA

std::shared_ptr<ADFA> ADFA::dupADFA() const {
  auto copy = std::make_shared<ADFA>(*this);
  copy->delta_inv.reset();
  return copy;
}

std::shared_ptr<ANFA> ADFA::toANFA() { return std::make_shared<ANFA>(*DFA::toNFA()); }

std::shared_ptr<NFA> ADFA::toNFA() { return toANFA(); }

bool ADFA::sinkP(std::size_t index) const {
  if (finalP(index)) return false;
  return std::all_of(delta[index].begin(), delta[index].end(),
                     [index](const SymbolTarget& entry) { return entry.target == index; });
}

void ADFA::complete() {
  if (!Dead) {
    const std::optional<std::size_t> named = findState(StateName(DeadName));
    if (!named) {
      Dead = addState(StateName(DeadName));
    } else if (sinkP(*named)) {
      Dead = *named;
    } else {
      // A working state already holds the name; the sink gets a fresh one.
      Dead = addState();
    }
  }
  complete(stateName(*Dead));
}

void ADFA::complete(const StateName& dead) {
  const std::size_t sink = stateIndex(dead, true);
  Dead = sink;
  Minimal = false;
  std::vector<const std::string*> present;  // symbols of one row, sorted
  std::vector<const std::string*> missing;  // symbols of Sigma absent from the row
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick();
    present.clear();
    missing.clear();
    for (const SymbolTarget& entry : delta[s]) present.push_back(&entry.symbol);
    std::sort(present.begin(), present.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    // Walk Sigma and the sorted row together; the row grows only afterwards,
    // so the pointers into it stay valid during the walk.
    auto at = present.begin();
    for (const std::string& symbol : Sigma) {
      while (at != present.end() && **at < symbol) ++at;
      if (at == present.end() || **at != symbol) missing.push_back(&symbol);
    }
    for (const std::string* symbol : missing) delta[s].push_back(SymbolTarget{*symbol, sink});
  }
}

void ADFA::trim() {
  DFA::trim();
  Dead.reset();
}

void ADFA::deleteState(std::size_t index) {
  DFA::deleteState(index);
  if (!Dead) return;
  if (*Dead == index) {
    Dead.reset();
  } else if (*Dead > index) {
    --*Dead;
  }
}

void ADFA::deleteStates(const std::vector<std::size_t>& indices) {
  DFA::deleteStates(indices);
  if (!Dead) return;
  std::size_t below = 0;
  std::vector<std::size_t> sorted(indices);
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (std::size_t i : sorted) {
    if (i == *Dead) {
      Dead.reset();
      return;
    }
    if (i < *Dead) ++below;
  }
  *Dead -= below;
}

void ADFA::_permuteStates(const std::vector<std::size_t>& newIndexOf) {
  DFA::_permuteStates(newIndexOf);
  if (Dead) Dead = newIndexOf[*Dead];
}

std::shared_ptr<DFA> ADFA::minimal(const std::string& method, bool complete) const {
  return DFA::minimal(method, complete);
}

// ------------------------------------------------------------------ ANFA

ANFA::ANFA(const NFA& automaton) : NFA(automaton) { epsilon_transitions = EpsilonFlag::Unknown; }

// ------------------------------------------------------------ conversion

std::shared_ptr<ADFA> toADFA(const DFA& automaton) {
  if (!acyclicP(automaton)) throw notAcyclic();
  return detail::plainCopy<ADFA>(automaton);
}

}  // namespace orvex
