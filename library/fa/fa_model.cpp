// State and name handling shared by every automaton, and the graph searches of
// one-way automata (reachability, useful states, emptiness, trimming).
//
// Names are kept unique through a hash index from name to position that every
// rename, reorder and deletion updates. The searches only ask a subclass for a
// state's successors, so they serve NFA, DFA and transducers alike; they use
// explicit work lists whose size is bounded by the number of states.
// Tested by tests/library/fa_model_test.cpp.
#include <algorithm>
#include <iterator>
#include <sstream>

#include "common/budget.h"
#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa_base.h"
#include "fa/fa_internal.h"

namespace orvex {

using detail::appendUnmarked;

namespace {

// Depth-first walk over the transitions of `fa` from the states on `stack`
// (already marked in `seen`): calls onEdge(source, target) for every
// transition met and pushes each unmarked target once. Returns false as soon
// as onEdge does. `ticker` counts the states and transitions met.
template <class OnEdge>
bool walkForward(const OFA& fa, std::vector<std::size_t>& stack, std::vector<char>& seen, WorkTicker& ticker,
                 OnEdge onEdge) {
  std::vector<std::size_t> successors;
  while (!stack.empty()) {
    const std::size_t s = stack.back();
    stack.pop_back();
    successors.clear();
    fa.appendSuccessors(s, successors);
    ticker.tick(successors.size() + 1);
    for (std::size_t t : successors) {
      if (!onEdge(s, t)) return false;
      appendUnmarked(t, stack, seen);
    }
  }
  return true;
}

}  // namespace

// ------------------------------------------------------------------ names

void FA::appendName(const StateName& name) {
  nameIndex_.insert(name, states_.size());
  states_.push_back(name);
  _stateAppended();
}

void FA::rebuildNameIndex() { nameIndex_.rebuild(states_); }

void FA::_setStates(std::vector<StateName> names) {
  NameIndex index;
  const std::size_t repeated = index.rebuild(names);
  if (repeated != NameIndex::npos) throw DuplicateName(index.find(names[repeated], names));
  states_ = std::move(names);
  nameIndex_.swap(index);
}

void FA::_appendStates(std::vector<StateName> names) {
  if (names.empty()) return;
  const std::size_t first = states_.size();
  std::vector<StateName> all;
  if (first == 0) {
    all = std::move(names);
  } else {
    all.reserve(first + names.size());
    all.insert(all.end(), states_.begin(), states_.end());
    all.insert(all.end(), std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
  }
  NameIndex index;
  const std::size_t repeated = index.rebuild(all);
  if (repeated != NameIndex::npos) throw DuplicateName(index.find(all[repeated], all));
  states_ = std::move(all);
  nameIndex_.swap(index);
  for (std::size_t i = first; i < states_.size(); ++i) _stateAppended();
}

std::size_t FA::addState() {
  std::int64_t k = static_cast<std::int64_t>(size());
  while (findState(StateName(k)) || findState(StateName(std::to_string(k)))) ++k;
  appendName(StateName(std::to_string(k)));
  return size() - 1;
}

std::size_t FA::addState(const StateName& name) {
  const std::size_t holder = nameIndex_.find(name, states_);
  if (holder != NameIndex::npos) throw DuplicateName(holder);
  appendName(name);
  return size() - 1;
}

std::size_t FA::stateIndex(const StateName& name, bool auto_create) {
  const std::size_t found = nameIndex_.find(name, states_);
  if (found != NameIndex::npos) return found;
  if (!auto_create) throw DFAstateUnknown(name);
  appendName(name);
  return size() - 1;
}

std::optional<std::size_t> FA::findState(const StateName& name) const {
  const std::size_t found = nameIndex_.find(name, states_);
  if (found == NameIndex::npos) return std::nullopt;
  return found;
}

IndexSet FA::indexList(const std::vector<StateName>& names) const {
  IndexSet out;
  for (const StateName& name : names) {
    const auto found = findState(name);
    if (!found) throw DFAstateUnknown(name);
    out.insert(*found);
  }
  return out;
}

std::vector<std::size_t> FA::stateIndexes() const {
  std::vector<std::size_t> out(size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = i;
  return out;
}

void FA::renameState(std::size_t index, const StateName& name) {
  _checkIndex(index);
  if (states_[index] == name) return;
  StateName free = name;
  while (true) {
    const std::size_t holder = nameIndex_.find(free, states_);
    if (holder == NameIndex::npos) break;
    // Collisions are resolved the historical way: 2n+1 for integers (not n+1),
    // a "+" suffix for texts; other kinds of names cannot be altered.
    if (free.kind() == StateName::Kind::Integer) {
      free = StateName(free.asInteger() * 2 + 1);
    } else if (free.kind() == StateName::Kind::Text) {
      free = StateName(free.asText() + "+");
    } else {
      throw DuplicateName(holder);
    }
  }
  nameIndex_.erase(states_[index], index);
  states_[index] = free;
  nameIndex_.insert(free, index);
}

void FA::renameStates() {
  // Straight renaming would collide (state 0 named 1, state 1 named 0), so
  // drop the index first and rebuild it once: integer names 0..n-1 are unique.
  for (std::size_t i = 0; i < states_.size(); ++i) states_[i] = StateName(i);
  rebuildNameIndex();
}

void FA::renameStates(const std::vector<StateName>& names) {
  if (names.size() < size()) throw DFAerror();
  for (std::size_t i = 0; i < size(); ++i) renameState(i, names[i]);
}

void FA::eliminateDeadName() {
  const auto dead = findState(StateName(DeadName));
  if (dead) renameState(*dead, StateName(std::to_string(size())));
}

void FA::reorder(std::map<std::size_t, std::size_t>& order) {
  const std::size_t n = size();
  for (std::size_t i = 0; i < n; ++i) order.emplace(i, i);
  // A map that is not a permutation would put two states on one position and
  // lose the other's data; refuse it before touching anything.
  std::vector<std::size_t> newIndexOf(n, NoIndex);
  std::vector<char> taken(n, 0);
  bool permutation = order.size() == n;
  for (const auto& [from, to] : order) {
    if (!permutation) break;
    if (from >= n || to >= n || taken[to]) {
      permutation = false;
      break;
    }
    taken[to] = 1;
    newIndexOf[from] = to;
  }
  if (!permutation) throw OrvexGeneralError("reorder needs a permutation of the state indices");

  std::vector<StateName> names(n);
  for (std::size_t i = 0; i < n; ++i) names[newIndexOf[i]] = states_[i];
  IndexSet finals;
  for (std::size_t f : Final) finals.insert(newIndexOf[f]);
  Final = std::move(finals);
  _setStates(std::move(names));
  _permuteStates(newIndexOf);
}

void FA::_checkIndex(std::size_t index) const {
  if (index >= size()) throw DFAstateUnknown(StateName(index));
}

std::vector<std::size_t> FA::_removeStatesFromBase(const std::vector<char>& doomed) {
  std::vector<std::size_t> newIndexOf(size(), NoIndex);
  std::vector<StateName> names;
  names.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) {
    if (doomed[i]) continue;
    newIndexOf[i] = names.size();
    names.push_back(states_[i]);
  }
  IndexSet finals;
  for (std::size_t f : Final) {
    if (newIndexOf[f] != NoIndex) finals.insert(finals.end(), newIndexOf[f]);
  }
  Final = std::move(finals);
  _setStates(std::move(names));
  return newIndexOf;
}

void FA::_removeStateFromBase(std::size_t index) {
  IndexSet finals;
  for (std::size_t f : Final) {
    if (f != index) finals.insert(finals.end(), f > index ? f - 1 : f);
  }
  Final = std::move(finals);
  nameIndex_.erase(states_[index], index);
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(index));
  nameIndex_.shiftDownAbove(index);
}

// ------------------------------------------------------ finals, alphabet

bool FA::finalsP(const IndexSet& indices) const {
  return std::all_of(indices.begin(), indices.end(), [this](std::size_t i) { return finalP(i); });
}

void FA::addSigma(const std::string& symbol) {
  if (symbol == Epsilon) throw DFAepsilonRedefinition();
  Sigma.insert(symbol);
}

std::vector<char> FA::_finalMarks() const {
  std::vector<char> marks(size(), 0);
  for (std::size_t f : Final) {
    if (f < marks.size()) marks[f] = 1;
  }
  return marks;
}

std::string FA::str() const {
  std::ostringstream out;
  out << "States: [";
  for (std::size_t i = 0; i < size(); ++i) out << (i ? ", " : "") << states_[i].str();
  out << "]\nSigma: {";
  bool first = true;
  for (const std::string& symbol : Sigma) {
    out << (first ? "" : ", ") << symbol;
    first = false;
  }
  out << "}\nInitial: {";
  first = true;
  for (std::size_t i : initialSet()) {
    out << (first ? "" : ", ") << states_[i].str();
    first = false;
  }
  out << "}\nFinal: {";
  first = true;
  for (std::size_t f : Final) {
    out << (first ? "" : ", ") << states_[f].str();
    first = false;
  }
  out << "}\n";
  return out.str();
}

// ------------------------------------------------------- graph searches

std::vector<std::size_t> OFA::initialComp() const {
  std::vector<char> listed(size(), 0);
  std::vector<std::size_t> order;
  for (std::size_t i : initialSet()) appendUnmarked(i, order, listed);
  // The list only grows by unlisted states, so the scan ends after size() steps.
  std::vector<std::size_t> successors;
  WorkTicker ticker;
  for (std::size_t pos = 0; pos < order.size(); ++pos) {
    successors.clear();
    appendSuccessors(order[pos], successors);
    ticker.tick(successors.size() + 1);
    for (std::size_t t : successors) appendUnmarked(t, order, listed);
  }
  return order;
}

bool OFA::emptyP() const {
  const std::vector<char> final = _finalMarks();
  std::vector<char> seen(size(), 0);
  std::vector<std::size_t> stack;
  for (std::size_t i : initialSet()) {
    if (final[i]) return false;
    appendUnmarked(i, stack, seen);
  }
  // Every marked state was checked not final, so only the final ones stop.
  WorkTicker ticker;
  return walkForward(*this, stack, seen, ticker, [&final](std::size_t, std::size_t t) { return !final[t]; });
}

IndexSet OFA::_usefulFrom(const std::vector<std::size_t>& starts, const std::vector<char>& goal) const {
  const std::size_t n = size();
  // Forward pass: reachable states, recording the edges among them in
  // reverse (compressed rows) for the backward pass.
  std::vector<char> reached(n, 0);
  std::vector<std::size_t> stack;
  std::vector<std::pair<std::size_t, std::size_t>> edges;  // (target, source)
  for (std::size_t s : starts) appendUnmarked(s, stack, reached);
  WorkTicker ticker;
  walkForward(*this, stack, reached, ticker, [&edges](std::size_t s, std::size_t t) {
    if (t != s) edges.emplace_back(t, s);
    return true;
  });
  std::vector<std::size_t> rowStart(n + 1, 0);
  for (const auto& edge : edges) ++rowStart[edge.first + 1];
  for (std::size_t i = 0; i < n; ++i) rowStart[i + 1] += rowStart[i];
  std::vector<std::size_t> sources(edges.size());
  {
    std::vector<std::size_t> fill(rowStart.begin(), rowStart.end() - 1);
    for (const auto& edge : edges) sources[fill[edge.first]++] = edge.second;
  }
  edges.clear();
  edges.shrink_to_fit();

  // Backward pass from the reachable goals: a predecessor of a useful state
  // is useful.
  std::vector<char> useful(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (reached[i] && goal[i]) appendUnmarked(i, stack, useful);
  }
  while (!stack.empty()) {
    const std::size_t t = stack.back();
    stack.pop_back();
    ticker.tick(rowStart[t + 1] - rowStart[t] + 1);
    for (std::size_t k = rowStart[t]; k < rowStart[t + 1]; ++k) {
      appendUnmarked(sources[k], stack, useful);
    }
  }
  IndexSet out;
  for (std::size_t i = 0; i < n; ++i) {
    if (useful[i]) out.insert(out.end(), i);
  }
  return out;
}

void OFA::trim() {
  const IndexSet useful = usefulStates();
  std::vector<std::size_t> doomed;
  for (std::size_t i = 0; i < size(); ++i) {
    if (useful.count(i) == 0) doomed.push_back(i);
  }
  if (!doomed.empty()) deleteStates(doomed);
}

}  // namespace orvex
