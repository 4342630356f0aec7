// The NFA model: transitions, copies, deletion, useful states, epsilon
// closures and word evaluation.
//
// delta[i] keeps the labels of state i in first-insertion order with sorted
// target sets. Word evaluation keeps the current state set as a list plus a
// mark array, so each step costs the transitions it follows.
// Tested by tests/library/fa_model_test.cpp.
#include <algorithm>
#include <sstream>

#include "common/budget.h"
#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa_internal.h"
#include "fa/nfa.h"

namespace orvex {

using detail::appendUnmarked;
using detail::requireAutomatonRows;

// ------------------------------------------------------------ transitions

LabelTargets* NFA::findEntry(std::size_t i, const std::string& label) {
  // The returned pointer points into the row delta[i], so any insertion into or erasure from that
  // row invalidates it.
  return detail::findLabelled(delta[i], label, &LabelTargets::label);
}

const LabelTargets* NFA::findEntry(std::size_t i, const std::string& label) const {
  return detail::findLabelled(delta[i], label, &LabelTargets::label);
}

// Both indices are checked before anything changes. Epsilon is never added to Sigma. A new label
// goes to the end of the row, which keeps the first-insertion order of labels.
void NFA::addTransition(std::size_t i, const std::string& label, std::size_t j) {
  _checkIndex(i);
  _checkIndex(j);
  if (label != Epsilon) Sigma.insert(label);
  LabelTargets* entry = findEntry(i, label);
  if (entry == nullptr) {
    delta[i].push_back(LabelTargets{label, TargetSet{j}});
  } else {
    entry->targets.insert(j);
  }
}

// The named target is created when unknown, and recorded in `future` unless `past` already holds
// it, so a builder can keep its work list of states still to expand.
void NFA::addTransitionQ(std::size_t i, const StateName& name, const std::string& label,
                         std::unordered_set<StateName>& future, const std::unordered_set<StateName>& past) {
  if (past.count(name) == 0) future.insert(name);
  const std::size_t target = stateIndex(name, true);
  addTransition(i, label, target);
}

// Epsilon cannot be in Sigma here, so only symbol transitions are added, one per symbol of Sigma
// outside `exceptions`.
void NFA::addTransitionStar(std::size_t i, std::size_t j, const SymbolSet& exceptions) {
  const SymbolSet symbols = Sigma;  // addTransition may not grow it, but be safe
  for (const std::string& symbol : symbols) {
    if (exceptions.count(symbol) == 0) addTransition(i, symbol, j);
  }
}

// After this call, epsilonP is true for any automaton with at least one state.
void NFA::addEpsilonLoops() {
  for (std::size_t i = 0; i < size(); ++i) addTransition(i, Epsilon, i);
}

// An out-of-range source or an absent transition is silently ignored. Removing the last target of
// an entry drops the entry. Removing the last transition on a symbol anywhere drops the symbol
// from Sigma, even if it was added with addSigma.
void NFA::delTransition(std::size_t i, const std::string& label, std::size_t j) {
  requireAutomatonRows(*this);
  if (i >= size()) return;
  LabelTargets* entry = findEntry(i, label);
  if (entry == nullptr || !entry->targets.erase(j)) return;
  if (entry->targets.empty()) {
    NFAStateDelta& row = delta[i];
    // Erasing here keeps the rule that no row holds an empty entry, which the Sigma scan below
    // relies on.
    row.erase(row.begin() + (entry - row.data()));
    if (label == Epsilon) return;
    for (std::size_t s = 0; s < size(); ++s) {
      if (findEntry(s, label) != nullptr) return;
    }
    Sigma.erase(label);
  }
}

// An out-of-range index answers false instead of throwing, like the other queries here.
bool NFA::hasTransitionP(std::size_t i) const {
  requireAutomatonRows(*this);
  return i < size() && !delta[i].empty();
}

bool NFA::hasTransitionP(std::size_t i, const std::string& label) const {
  requireAutomatonRows(*this);
  if (i >= size()) return false;
  const LabelTargets* entry = findEntry(i, label);
  return entry != nullptr && !entry->targets.empty();
}

bool NFA::hasTransitionP(std::size_t i, const std::string& label, std::size_t j) const {
  requireAutomatonRows(*this);
  if (i >= size()) return false;
  const LabelTargets* entry = findEntry(i, label);
  return entry != nullptr && entry->targets.contains(j);
}

// Null means no transition on `label`. A non-null pointer stays valid only until that row changes.
const TargetSet* NFA::targets(std::size_t i, const std::string& label) const {
  requireAutomatonRows(*this);
  if (i >= size()) return nullptr;
  const LabelTargets* entry = findEntry(i, label);
  return entry == nullptr ? nullptr : &entry->targets;
}

bool NFA::epsilonP() const {
  for (const NFAStateDelta& row : delta) {
    for (const LabelTargets& entry : row) {
      if (entry.label == Epsilon && !entry.targets.empty()) return true;
    }
  }
  return false;
}

// Each (source, label, target) triple counts once, so a label with targets {2, 5} adds 2.
std::size_t NFA::countTransitions() const {
  std::size_t count = 0;
  for (const NFAStateDelta& row : delta) {
    for (const LabelTargets& entry : row) count += entry.targets.size();
  }
  return count;
}

// The result may contain Epsilon. An index past the end gives an empty set.
SymbolSet NFA::inputS(std::size_t index) const {
  SymbolSet labels;
  if (index >= size()) return labels;
  for (const LabelTargets& entry : delta[index]) labels.insert(entry.label);
  return labels;
}

// The index is not checked. A target reached under two labels is appended twice, so callers such
// as the graph searches deduplicate with their mark arrays.
void NFA::appendSuccessors(std::size_t index, std::vector<std::size_t>& out) const {
  for (const LabelTargets& entry : delta[index]) out.insert(out.end(), entry.targets.begin(), entry.targets.end());
}

// The transitions are listed by source, then by label in insertion order, then by target in set
// order.
std::vector<Transition> NFA::transitions() const {
  requireAutomatonRows(*this);
  std::vector<Transition> out;
  for (std::size_t s = 0; s < size(); ++s) {
    for (const LabelTargets& entry : delta[s]) {
      for (std::size_t t : entry.targets) out.push_back(Transition{s, entry.label, t});
    }
  }
  return out;
}

std::vector<std::pair<std::pair<std::size_t, std::string>, std::vector<std::size_t>>> NFA::transitionsA() const {
  requireAutomatonRows(*this);
  std::vector<std::pair<std::pair<std::size_t, std::string>, std::vector<std::size_t>>> out;
  for (std::size_t s = 0; s < size(); ++s) {
    for (const LabelTargets& entry : delta[s]) out.push_back({{s, entry.label}, entry.targets.toVector()});
  }
  return out;
}

// `into` must already hold at least as many states as this automaton, since addTransition checks
// both indices. Each transition s --a--> t becomes t --a--> s, and non-Epsilon labels enter
// into.Sigma.
void NFA::reverseTransitions(NFA& into) const {
  requireAutomatonRows(*this);
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick(delta[s].size() + 1);
    for (const LabelTargets& entry : delta[s]) {
      for (std::size_t t : entry.targets) into.addTransition(t, entry.label, s);
    }
  }
}

// ------------------------------------------------------- copies, views

std::shared_ptr<NFA> NFA::dup() const { return detail::plainCopy<NFA>(*this); }

// No copy is made: the caller shares this very object, which must already be owned by a
// shared_ptr.
std::shared_ptr<NFA> NFA::toNFA() { return std::static_pointer_cast<NFA>(shared_from_this()); }

std::string NFA::str() const {
  std::ostringstream out;
  out << "NFA\n" << FA::str() << "Transitions:\n";
  for (std::size_t s = 0; s < size(); ++s) {
    for (const LabelTargets& entry : delta[s]) {
      for (std::size_t t : entry.targets) {
        out << "  " << stateName(s).str() << " " << entry.label << " " << stateName(t).str() << "\n";
      }
    }
  }
  return out.str();
}

// ---------------------------------------------------- deleting, trimming

void NFA::_deleteRefInDelta(std::size_t source, const std::string& label, std::size_t index) {
  // Targets equal to `index` map to NoIndex and are dropped, and higher targets shift down by one,
  // so deleting state 2 turns {1, 2, 5} into {1, 4}. An entry left empty is removed from the row.
  LabelTargets* entry = findEntry(source, label);
  if (entry == nullptr) return;
  entry->targets.remap([index](std::size_t t) { return t == index ? NoIndex : (t > index ? t - 1 : t); },
                       NoIndex);
  if (entry->targets.empty()) {
    NFAStateDelta& row = delta[source];
    row.erase(row.begin() + (entry - row.data()));
  }
}

// The shift keeps the order, so appending at the end builds the set in sorted order.
void NFA::_deleteRefInitial(std::size_t index) {
  IndexSet initial;
  for (std::size_t i : Initial) {
    if (i != index) initial.insert(initial.end(), i > index ? i - 1 : i);
  }
  Initial = std::move(initial);
}

// The deleted state's own row is cleared first, so its self-references need no remapping. The row
// is erased from delta before the base class erases the name, keeping delta and the names the same
// length. Each call scans every row, so deleteStates suits many deletions.
void NFA::deleteState(std::size_t index) {
  _checkIndex(index);
  delta[index].clear();
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick(delta[s].size() + 1);
    // Labels are collected first: the hook may remove entries of the row.
    std::vector<std::string> labels;
    for (const LabelTargets& entry : delta[s]) labels.push_back(entry.label);
    for (const std::string& label : labels) _deleteRefInDelta(s, label, index);
  }
  _deleteRefInitial(index);
  delta.erase(delta.begin() + static_cast<std::ptrdiff_t>(index));
  _removeStateFromBase(index);
}

// Every index is checked before anything changes, so a bad index throws on an unmodified
// automaton. Repeated indices are harmless.
void NFA::deleteStates(const std::vector<std::size_t>& indices) {
  std::vector<char> doomed(size(), 0);
  for (std::size_t i : indices) {
    _checkIndex(i);
    doomed[i] = 1;
  }
  const std::vector<std::size_t> newIndexOf = _removeStatesFromBase(doomed);
  std::vector<NFAStateDelta> rebuilt(size());
  WorkTicker ticker;
  // newIndexOf and delta still have the old size here, while size() already gives the new one.
  // Surviving entries are moved out of delta, not copied.
  for (std::size_t s = 0; s < newIndexOf.size(); ++s) {
    ticker.tick(delta[s].size() + 1);
    if (newIndexOf[s] == NoIndex) continue;
    NFAStateDelta& row = rebuilt[newIndexOf[s]];
    for (LabelTargets& entry : delta[s]) {
      entry.targets.remap([&newIndexOf](std::size_t t) { return newIndexOf[t]; }, NoIndex);
      if (!entry.targets.empty()) row.push_back(std::move(entry));
    }
  }
  delta = std::move(rebuilt);
  IndexSet initial;
  for (std::size_t i : Initial) {
    if (newIndexOf[i] != NoIndex) initial.insert(newIndexOf[i]);
  }
  Initial = std::move(initial);
}

// Called after reorder has moved the names and finals. newIndexOf must be a permutation, or two
// rows would land on one slot.
void NFA::_permuteStates(const std::vector<std::size_t>& newIndexOf) {
  std::vector<NFAStateDelta> rebuilt(delta.size());
  for (std::size_t s = 0; s < delta.size(); ++s) {
    for (LabelTargets& entry : delta[s]) {
      entry.targets.remap([&newIndexOf](std::size_t t) { return newIndexOf[t]; }, NoIndex);
    }
    rebuilt[newIndexOf[s]] = std::move(delta[s]);
  }
  delta = std::move(rebuilt);
  IndexSet initial;
  for (std::size_t i : Initial) initial.insert(newIndexOf[i]);
  Initial = std::move(initial);
}

IndexSet NFA::usefulStates() const { return usefulStates(Initial); }

// When nothing is useful, the fallback keeps the first state of Initial, even when `starts`
// differs from Initial.
IndexSet NFA::usefulStates(const IndexSet& starts) const {
  IndexSet useful = _usefulFrom(std::vector<std::size_t>(starts.begin(), starts.end()), _finalMarks());
  // An empty language keeps one initial state, so a trimmed automaton still
  // has a start.
  if (useful.empty() && !Initial.empty()) useful.insert(*Initial.begin());
  return useful;
}

// ---------------------------------------------------------------- running

namespace {

// Appends the targets of an entry (none when it is null) that are not yet
// marked in `in` to `states`, marking them.
void appendUnmarkedTargets(const LabelTargets* entry, std::vector<std::size_t>& states, std::vector<char>& in) {
  if (entry == nullptr) return;
  for (std::size_t t : entry->targets) appendUnmarked(t, states, in);
}

// Closes `states` (whose members are marked in `in`) under Epsilon moves.
void closeUnderEpsilon(const NFA& nfa, std::vector<std::size_t>& states, std::vector<char>& in, WorkTicker& ticker) {
  // Each state enters the list once, so the loop runs at most size() times.
  for (std::size_t pos = 0; pos < states.size(); ++pos) {
    // Each state enters `states` once because of the marks, so every row is scanned at most once
    // per closure.
    ticker.tick(nfa.delta[states[pos]].size() + 1);
    for (const LabelTargets& entry : nfa.delta[states[pos]]) {
      if (entry.label == Epsilon) appendUnmarkedTargets(&entry, states, in);
    }
  }
}

}  // namespace

IndexSet NFA::epsilonClosure(std::size_t index) const { return epsilonClosure(IndexSet{index}); }

// The result includes the given states themselves. Any out-of-range index throws, though the
// states already marked are only local.
IndexSet NFA::epsilonClosure(const IndexSet& indices) const {
  requireAutomatonRows(*this);
  WorkTicker ticker;
  std::vector<char> in(size(), 0);
  std::vector<std::size_t> states;
  for (std::size_t i : indices) {
    _checkIndex(i);
    appendUnmarked(i, states, in);
  }
  closeUnderEpsilon(*this, states, in, ticker);
  return IndexSet(states.begin(), states.end());
}

// The input set is not closed under Epsilon first, but the result is. Any symbol outside Sigma,
// Epsilon included, throws.
IndexSet NFA::evalSymbol(const IndexSet& states, const std::string& symbol) const {
  requireAutomatonRows(*this);
  if (Sigma.count(symbol) == 0) throw DFAsymbolUnknown(symbol);
  WorkTicker ticker;
  std::vector<char> in(size(), 0);
  std::vector<std::size_t> next;
  for (std::size_t s : states) {
    ticker.tick();
    _checkIndex(s);
    appendUnmarkedTargets(findEntry(s, symbol), next, in);
  }
  closeUnderEpsilon(*this, next, in, ticker);
  return IndexSet(next.begin(), next.end());
}

// With EpsilonFlag::Free the closures and the alphabet check are skipped. Otherwise each step
// closes the new set, so with a --a--> b --Epsilon--> c and c final, the word [a] is accepted.
bool NFA::evalWordP(const std::vector<std::string>& word) const {
  const bool free = epsilon_transitions == EpsilonFlag::Free;
  WorkTicker ticker;
  std::vector<char> in(size(), 0);
  std::vector<std::size_t> current;
  for (std::size_t i : Initial) appendUnmarked(i, current, in);
  if (!free) closeUnderEpsilon(*this, current, in, ticker);
  std::vector<std::size_t> next;
  for (const std::string& symbol : word) {
    // The general method checks each symbol it reads against the alphabet;
    // the epsilon-free one lets unknown symbols simply lead nowhere.
    if (!free && Sigma.count(symbol) == 0) throw DFAsymbolUnknown(symbol);
    // Unmarking only the members of the current list keeps each step proportional to the set's
    // size, not to size(). Once they are unmarked, a state in both the current and the next set
    // can be marked again for the next one.
    ticker.tick(current.size());  // unmarking
    for (std::size_t s : current) in[s] = 0;
    next.clear();
    for (std::size_t s : current) {
      ticker.tick();
      appendUnmarkedTargets(findEntry(s, symbol), next, in);
    }
    if (!free) closeUnderEpsilon(*this, next, in, ticker);
    current.swap(next);
    // An empty set can never grow again, so the rest of the word is not read.
    if (current.empty()) return false;
  }
  return std::any_of(current.begin(), current.end(), [this](std::size_t s) { return finalP(s); });
}

// Text equal to Epsilon stands for the empty word. Any other text is split into symbols by
// symbolsOf.
bool NFA::evalWordP(std::string_view text) const {
  if (text == Epsilon) return evalWordP(std::vector<std::string>{});
  return evalWordP(symbolsOf(text));
}

}  // namespace orvex
