// The DFA model: transitions, copies, deletion, useful states and word
// evaluation.
//
// delta[i] keeps the symbols of state i in first-insertion order with their
// one target; runs follow one state and stop at the first missing transition.
// Tested by tests/library/fa_model_test.cpp.
#include <sstream>

#include "common/budget.h"
#include "common/errors.h"
#include "common/symbols.h"
#include "fa/dfa.h"
#include "fa/fa_internal.h"
#include "fa/nfa.h"

namespace orvex {

// Keeps a deterministic automaton as one row per state, each row a list of symbol/target entries
// in first-insertion order, plus an optional initial index. Edits, queries and runs all look a
// symbol up within a single row through findEntry. addTransition and setTransition add new symbols
// to Sigma, and delTransition removes a symbol once no row uses it. Deleting states renumbers
// every target and the initial index alongside _removeStateFromBase or _removeStatesFromBase. Runs
// follow one state and treat a missing entry as a stop: evalWordP rejects, evalSymbol throws and
// evalWord returns nothing.
IndexSet DFA::initialSet() const {
  if (!Initial) return {};
  return IndexSet{*Initial};
}

// Throws DFAnoInitial where initialSet would return an empty set, for callers that need a start
// index.
std::size_t DFA::initialIndex() const {
  if (!Initial) throw DFAnoInitial();
  return *Initial;
}

// ------------------------------------------------------------ transitions

SymbolTarget* DFA::findEntry(std::size_t i, const std::string& symbol) {
  return detail::findLabelled(delta[i], symbol, &SymbolTarget::symbol);
}

const SymbolTarget* DFA::findEntry(std::size_t i, const std::string& symbol) const {
  return detail::findLabelled(delta[i], symbol, &SymbolTarget::symbol);
}

// Adding the same pair again does nothing. Only a different target for an existing symbol throws
// DFAnotNFA, because each row holds one target per symbol. Epsilon is rejected before either index
// is checked.
void DFA::addTransition(std::size_t i, const std::string& symbol, std::size_t j) {
  if (symbol == Epsilon) {
    throw DFAnotNFA("Invalid Epsilon transition from " + std::to_string(i) + " to " + std::to_string(j) + ".");
  }
  _checkIndex(i);
  _checkIndex(j);
  const SymbolTarget* entry = findEntry(i, symbol);
  if (entry != nullptr) {
    if (entry->target != j) throw DFAnotNFA("extra transition from (" + std::to_string(i) + ", " + symbol + ")");
    return;
  }
  Sigma.insert(symbol);
  delta[i].push_back(SymbolTarget{symbol, j});
}

// Unlike addTransition, an existing entry for the symbol is overwritten rather than rejected. A
// new symbol is appended, so the row keeps first-insertion order.
void DFA::setTransition(std::size_t i, const std::string& symbol, std::size_t j) {
  if (symbol == Epsilon) {
    throw DFAnotNFA("Invalid Epsilon transition from " + std::to_string(i) + " to " + std::to_string(j) + ".");
  }
  _checkIndex(i);
  _checkIndex(j);
  SymbolTarget* entry = findEntry(i, symbol);
  if (entry != nullptr) {
    entry->target = j;
  } else {
    Sigma.insert(symbol);
    delta[i].push_back(SymbolTarget{symbol, j});
  }
}

// An out-of-range source, or an entry whose target is not j, is ignored silently. After the erase,
// Sigma loses the symbol only if no row still uses it, which takes a scan over every state.
void DFA::delTransition(std::size_t i, const std::string& symbol, std::size_t j) {
  if (i >= size()) return;
  SymbolTarget* entry = findEntry(i, symbol);
  if (entry == nullptr || entry->target != j) return;
  DFAStateDelta& row = delta[i];
  row.erase(row.begin() + (entry - row.data()));
  for (std::size_t s = 0; s < size(); ++s) {
    if (findEntry(s, symbol) != nullptr) return;
  }
  Sigma.erase(symbol);
}

// Returns nullopt both for an unknown state and for a missing transition, so a caller cannot tell
// the two apart.
std::optional<std::size_t> DFA::Delta(std::size_t i, const std::string& symbol) const {
  if (i >= size()) return std::nullopt;
  const SymbolTarget* entry = findEntry(i, symbol);
  if (entry == nullptr) return std::nullopt;
  return entry->target;
}

std::size_t DFA::countTransitions() const {
  std::size_t count = 0;
  for (const DFAStateDelta& row : delta) count += row.size();
  return count;
}

SymbolSet DFA::inputS(std::size_t index) const {
  SymbolSet symbols;
  if (index >= size()) return symbols;
  for (const SymbolTarget& entry : delta[index]) symbols.insert(entry.symbol);
  return symbols;
}

// Appends without clearing out, so successors of several states can be gathered in one vector. A
// target reached by several symbols appears once per symbol.
void DFA::appendSuccessors(std::size_t index, std::vector<std::size_t>& out) const {
  for (const SymbolTarget& entry : delta[index]) out.push_back(entry.target);
}

std::vector<std::pair<std::pair<std::size_t, std::string>, std::size_t>> DFA::transitions() const {
  std::vector<std::pair<std::pair<std::size_t, std::string>, std::size_t>> out;
  for (std::size_t s = 0; s < size(); ++s) {
    for (const SymbolTarget& entry : delta[s]) out.push_back({{s, entry.symbol}, entry.target});
  }
  return out;
}

// Each edge s --a--> t is added to into reversed, as t --a--> s. The ticker counts one unit per
// row plus one per edge.
void DFA::reverseTransitions(NFA& into) const {
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick(delta[s].size() + 1);
    for (const SymbolTarget& entry : delta[s]) into.addTransition(entry.target, entry.symbol, s);
  }
}

// Every state first gets an empty list for each symbol of Sigma, so inverse[t][a] exists even when
// nothing enters t on a. Each edge s --a--> t then appends s under inverse[t][a], so sources come
// out in increasing order.
void DFA::_compute_delta_inv() {
  std::vector<std::map<std::string, std::vector<std::size_t>>> inverse(size());
  for (auto& row : inverse) {
    for (const std::string& symbol : Sigma) row.emplace(symbol, std::vector<std::size_t>{});
  }
  for (std::size_t s = 0; s < size(); ++s) {
    for (const SymbolTarget& entry : delta[s]) inverse[entry.target][entry.symbol].push_back(s);
  }
  delta_inv = std::move(inverse);
}

// ------------------------------------------------------- copies, views

std::shared_ptr<DFA> DFA::dup() const { return detail::plainCopy<DFA>(*this); }

// Each entry becomes a one-target set in the same row order. A DFA without an initial state gives
// an NFA whose initial set is empty.
std::shared_ptr<NFA> DFA::toNFA() {
  auto nfa = std::make_shared<NFA>();
  nfa->_setStates(States());
  nfa->delta.resize(size());
  nfa->Sigma = Sigma;
  nfa->Final = Final;
  if (Initial) nfa->Initial.insert(*Initial);
  for (std::size_t s = 0; s < size(); ++s) {
    NFAStateDelta& row = nfa->delta[s];
    row.reserve(delta[s].size());
    for (const SymbolTarget& entry : delta[s]) row.push_back(LabelTargets{entry.symbol, TargetSet{entry.target}});
  }
  return nfa;
}

std::string DFA::str() const {
  std::ostringstream out;
  out << "DFA\n" << FA::str() << "Transitions:\n";
  for (std::size_t s = 0; s < size(); ++s) {
    for (const SymbolTarget& entry : delta[s]) {
      out << "  " << stateName(s).str() << " " << entry.symbol << " " << stateName(entry.target).str() << "\n";
    }
  }
  return out.str();
}

// ---------------------------------------------------- deleting, trimming

void DFA::_deleteRefInDelta(std::size_t source, const std::string& symbol, std::size_t index) {
  SymbolTarget* entry = findEntry(source, symbol);
  if (entry == nullptr) return;
  if (entry->target == index) {
    DFAStateDelta& row = delta[source];
    row.erase(row.begin() + (entry - row.data()));
  } else if (entry->target > index) {
    --entry->target;
  }
}

// Deleting the initial state leaves the automaton without one.
void DFA::_deleteRefInitial(std::size_t index) {
  if (!Initial) return;
  if (*Initial == index) {
    Initial.reset();
  } else if (*Initial > index) {
    --*Initial;
  }
}

void DFA::deleteState(std::size_t index) {
  _checkIndex(index);
  delta[index].clear();
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick(delta[s].size() + 1);
    // The symbols are copied out first, because _deleteRefInDelta may erase from the row being
    // walked.
    std::vector<std::string> symbols;
    for (const SymbolTarget& entry : delta[s]) symbols.push_back(entry.symbol);
    for (const std::string& symbol : symbols) _deleteRefInDelta(s, symbol, index);
  }
  _deleteRefInitial(index);
  // The row is erased only after every reference has been renumbered, since the loop above indexes
  // rows by their old numbers.
  delta.erase(delta.begin() + static_cast<std::ptrdiff_t>(index));
  _removeStateFromBase(index);
}

// Removes many states in one pass. _removeStatesFromBase returns each old index's new index, or
// NoIndex for removed states, and the rows are rebuilt under that map. A state listed twice is
// simply marked twice.
void DFA::deleteStates(const std::vector<std::size_t>& indices) {
  if (indices.empty()) return;
  std::vector<char> doomed(size(), 0);
  for (std::size_t i : indices) {
    _checkIndex(i);
    doomed[i] = 1;
  }
  const std::vector<std::size_t> newIndexOf = _removeStatesFromBase(doomed);
  std::vector<DFAStateDelta> rebuilt(size());
  WorkTicker ticker;
  for (std::size_t s = 0; s < newIndexOf.size(); ++s) {
    ticker.tick(delta[s].size() + 1);
    if (newIndexOf[s] == NoIndex) continue;
    DFAStateDelta& row = rebuilt[newIndexOf[s]];
    for (SymbolTarget& entry : delta[s]) {
      const std::size_t target = newIndexOf[entry.target];
      // Entries into removed states are dropped. The symbol is moved, because the old rows are
      // discarded afterwards.
      if (target != NoIndex) row.push_back(SymbolTarget{std::move(entry.symbol), target});
    }
  }
  delta = std::move(rebuilt);
  if (Initial) {
    const std::size_t initial = newIndexOf[*Initial];
    if (initial == NoIndex) {
      Initial.reset();
    } else {
      Initial = initial;
    }
  }
}

// newIndexOf must map each state to a distinct index below delta.size(). Targets are rewritten in
// place, then each row is moved to its new slot.
void DFA::_permuteStates(const std::vector<std::size_t>& newIndexOf) {
  std::vector<DFAStateDelta> rebuilt(delta.size());
  for (std::size_t s = 0; s < delta.size(); ++s) {
    for (SymbolTarget& entry : delta[s]) entry.target = newIndexOf[entry.target];
    rebuilt[newIndexOf[s]] = std::move(delta[s]);
  }
  delta = std::move(rebuilt);
  if (Initial) Initial = newIndexOf[*Initial];
}

// Without an initial state, no state is useful.
IndexSet DFA::usefulStates() const {
  if (!Initial) return {};
  // The initial state counts as a goal, so an empty language keeps it and
  // the states that lead back to it.
  std::vector<char> goal = _finalMarks();
  goal[*Initial] = 1;
  return _usefulFrom({*Initial}, goal);
}

// ---------------------------------------------------------------- running

std::size_t DFA::evalSymbol(std::size_t i, const std::string& symbol) const {
  // Sigma is checked before the index, so an unknown symbol throws DFAsymbolUnknown even from a
  // bad state. A known symbol with no entry throws DFAstopped.
  if (Sigma.count(symbol) == 0) throw DFAsymbolUnknown(symbol);
  _checkIndex(i);
  const SymbolTarget* entry = findEntry(i, symbol);
  if (entry == nullptr) throw DFAstopped();
  return entry->target;
}

// A stopped state makes the whole call throw. States that reach the same target collapse into one
// element.
IndexSet DFA::evalSymbolL(const IndexSet& states, const std::string& symbol) const {
  IndexSet out;
  for (std::size_t s : states) out.insert(evalSymbol(s, symbol));
  return out;
}

bool DFA::evalWordP(const std::vector<std::string>& word) const { return evalWordP(word, std::nullopt); }

// An explicit start overrides Initial. With neither, the word is rejected before any symbol is
// read.
bool DFA::evalWordP(const std::vector<std::string>& word, std::optional<std::size_t> start) const {
  std::optional<std::size_t> current = start ? start : Initial;
  if (!current) return false;
  _checkIndex(*current);
  std::size_t state = *current;
  WorkTicker ticker;
  for (const std::string& symbol : word) {
    ticker.tick();
    if (Sigma.count(symbol) == 0) throw DFAsymbolUnknown(symbol);
    const SymbolTarget* entry = findEntry(state, symbol);
    if (entry == nullptr) return false;  // the run stops: DFAstopped means rejection
    state = entry->target;
  }
  return finalP(state);
}

// Epsilon as text stands for the empty word, so acceptance depends only on whether the start state
// is final. Other text is split by symbolsOf.
bool DFA::evalWordP(std::string_view text, std::optional<std::size_t> start) const {
  if (text == Epsilon) return evalWordP(std::vector<std::string>{}, start);
  return evalWordP(symbolsOf(text), start);
}

// Unlike evalWordP, this ignores finality and returns the state reached. A symbol outside Sigma
// simply finds no entry and yields nullopt, just like a stopped run.
std::optional<std::size_t> DFA::evalWord(const std::vector<std::string>& word) const {
  if (!Initial) return std::nullopt;
  std::size_t state = *Initial;
  for (const std::string& symbol : word) {
    const SymbolTarget* entry = findEntry(state, symbol);
    if (entry == nullptr) return std::nullopt;
    state = entry->target;
  }
  return state;
}

std::optional<std::size_t> DFA::evalWord(std::string_view text) const {
  if (text == Epsilon) return evalWord(std::vector<std::string>{});
  return evalWord(symbolsOf(text));
}

}  // namespace orvex
