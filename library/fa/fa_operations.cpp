// Rational and Boolean constructions: NFA union, synchronous product,
// intersection, concatenation, star and plus, reversal, the two epsilon
// eliminations, and the star of a DFA.
//
// Union and concatenation copy both operands side by side in one pass
// (states (0, i) and (1, j)) and glue them with Epsilon transitions. The
// product explores only the pairs reachable from the initial pairs,
// depth-first with an explicit stack; pairs are addressed by their component
// indices, so a transition costs an array or hash probe, not a name. The DFA
// star is a subset construction over the completed operand. The product and
// the star charge what they build to the thread's memory budget and check
// for interruption per transition they create.
// Tested by tests/library/fa_operations_test.cpp.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "common/budget.h"
#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "fa/fa_internal.h"

namespace orvex {

using detail::bytesFor;
using detail::requireAutomatonRows;

namespace {

// The right operand of union, intersection and concatenation as an NFA: a
// DFA is converted, anything else (a transducer included) is refused.
std::shared_ptr<NFA> operandAsNFA(const std::shared_ptr<FA>& other) {
  if (auto* dfa = dynamic_cast<DFA*>(other.get())) return dfa->toNFA();
  auto nfa = std::dynamic_pointer_cast<NFA>(other);
  if (!nfa) throw OrvexGeneralError("Incompatible objects");
  requireAutomatonRows(*nfa);
  return nfa;
}

// Both operands in one NFA: left state i becomes (0, i), right state j
// becomes (1, j) at index m + j. Transitions are copied, initial and final
// states are not; the alphabet is the set of symbols on the copied labels.
std::shared_ptr<NFA> sideBySide(const NFA& left, const NFA& right) {
  const std::size_t m = left.size();
  auto result = std::make_shared<NFA>();
  WorkTicker ticker;  // the operands may have millions of states (images of products)
  std::vector<StateName> names;
  names.reserve(m + right.size());
  for (std::size_t i = 0; i < m; ++i) {
    ticker.tick();
    names.push_back(StateName::pair(StateName(0), StateName(i)));
  }
  for (std::size_t j = 0; j < right.size(); ++j) {
    ticker.tick();
    names.push_back(StateName::pair(StateName(1), StateName(j)));
  }
  result->_setStates(std::move(names));
  result->delta.reserve(m + right.size());
  for (const NFAStateDelta& row : left.delta) {
    ticker.tick(row.size() + 1);
    result->delta.push_back(row);
  }
  for (std::size_t j = 0; j < right.size(); ++j) {
    ticker.tick(right.delta[j].size() + 1);
    NFAStateDelta row = right.delta[j];
    for (LabelTargets& entry : row) entry.targets.remap([m](std::size_t t) { return t + m; }, NoIndex);
    result->delta.push_back(std::move(row));
  }
  for (const NFAStateDelta& row : result->delta) {
    for (const LabelTargets& entry : row) {
      if (entry.label != Epsilon) result->Sigma.insert(entry.label);
    }
  }
  return result;
}

// Python-like text of a name (texts quoted), injective on names; used to turn
// product pair names into text.
std::string quotedText(const StateName& name) {
  switch (name.kind()) {
    case StateName::Kind::Text: {
      std::string out = "'";
      for (char c : name.asText()) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
      }
      return out + "'";
    }
    case StateName::Kind::Tuple: {
      // Nesting follows the library's own pair building, not user input.
      std::string out = "(";
      const auto& elements = name.elements();
      for (std::size_t k = 0; k < elements.size(); ++k) out += (k ? ", " : "") + quotedText(elements[k]);
      return out + (elements.size() == 1 ? ",)" : ")");
    }
    default:
      return name.str();
  }
}

// Maps a pair of component indices (each possibly "stopped") to a product
// state: a dense table when small enough, a hash map otherwise. The dense
// table is charged before it is allocated; the map's entries are charged
// with the states they name.
class PairIndex {
 public:
  PairIndex(std::size_t leftStates, std::size_t rightStates, MemoryCharge& charge)
      : width_(rightStates + 1), dense_(bytesFor(leftStates + 1, width_) <= kDenseLimit) {
    if (!dense_) return;
    charge.add((leftStates + 1) * width_ * sizeof(std::size_t));
    table_.assign((leftStates + 1) * width_, NoIndex);
  }
  std::size_t find(std::size_t l, std::size_t r) const {
    const std::size_t key = l * width_ + r;
    if (dense_) return table_[key];
    const auto found = map_.find(key);
    return found == map_.end() ? NoIndex : found->second;
  }
  void set(std::size_t l, std::size_t r, std::size_t state) {
    const std::size_t key = l * width_ + r;
    if (dense_) {
      table_[key] = state;
    } else {
      map_.emplace(key, state);
    }
  }

 private:
  static constexpr std::size_t kDenseLimit = std::size_t{1} << 22;
  std::size_t width_;                                // right states + 1 ("stopped")
  bool dense_;                                       // table_ in use, else map_
  std::vector<std::size_t> table_;                   // pair key -> state
  std::unordered_map<std::size_t, std::size_t> map_;  // pair key -> state
};

}  // namespace

// ----------------------------------------------------------------------- union

std::shared_ptr<NFA> NFA::disj(const std::shared_ptr<FA>& other) const {
  requireAutomatonRows(*this);
  const std::shared_ptr<NFA> right = operandAsNFA(other);
  const std::size_t m = size();
  auto result = sideBySide(*this, *right);
  const std::size_t start = result->addState();
  result->Sigma.insert(right->Sigma.begin(), right->Sigma.end());
  result->addInitial(start);
  for (std::size_t i : Initial) result->addTransition(start, Epsilon, i);
  for (std::size_t j : right->Initial) result->addTransition(start, Epsilon, m + j);
  const std::size_t end = result->addState();
  result->addFinal(end);
  for (std::size_t f : Final) result->addTransition(f, Epsilon, end);
  for (std::size_t g : right->Final) result->addTransition(m + g, Epsilon, end);
  return result;
}

// -------------------------------------------------- product and intersection

std::shared_ptr<NFA> NFA::product(const std::shared_ptr<NFA>& other) const {
  requireAutomatonRows(*this);
  requireAutomatonRows(*other);
  if (epsilonP() || other->epsilonP()) throw NFAerror("Automata cannot have epsilon-transitions");
  const NFA& left = *this;
  const NFA& right = *other;
  const std::size_t lStop = left.size();  // component index of a stopped side
  const std::size_t rStop = right.size();
  auto result = std::make_shared<NFA>();
  result->Sigma = left.Sigma;
  result->Sigma.insert(right.Sigma.begin(), right.Sigma.end());

  MemoryCharge charge;
  // A new state holds its pair name, its components, its stack slot and,
  // for large operands, a pair-index entry.
  constexpr std::size_t kPairStateBytes = detail::kStateBytes + 2 * sizeof(StateName) + 64;
  PairIndex index(left.size(), right.size(), charge);
  std::vector<std::pair<std::size_t, std::size_t>> components;  // product state -> (l, r)
  std::vector<std::size_t> stack;  // each product state is pushed once
  // A stopped side is shown as EmptySet, unless a state of that side is so
  // named: then by a name none of its states has.
  const StateName leftStopped = detail::unusedName(left, EmptySet);
  const StateName rightStopped = detail::unusedName(right, EmptySet);
  auto stateOf = [&](std::size_t l, std::size_t r) {
    std::size_t state = index.find(l, r);
    if (state != NoIndex) return state;
    charge.add(kPairStateBytes);
    const StateName& ln = l == lStop ? leftStopped : left.stateName(l);
    const StateName& rn = r == rStop ? rightStopped : right.stateName(r);
    state = result->addState(StateName::pair(ln, rn));
    index.set(l, r, state);
    components.emplace_back(l, r);
    stack.push_back(state);
    return state;
  };
  WorkTicker ticker;
  auto addEdge = [&](std::size_t from, const std::string& symbol, std::size_t to) {
    ticker.tick();
    // Each (from, symbol) entry is filled in one go, so appending to the
    // last entry when it carries the symbol avoids a scan of the row.
    NFAStateDelta& row = result->delta[from];
    if (row.empty() || row.back().label != symbol) {
      charge.add(sizeof(LabelTargets));
      row.push_back(LabelTargets{symbol, TargetSet{}});
    }
    charge.add(sizeof(std::size_t));
    row.back().targets.insert(to);
  };

  for (std::size_t i : left.Initial) {
    for (std::size_t j : right.Initial) result->addInitial(stateOf(i, j));
  }
  while (!stack.empty()) {
    ticker.tick();
    const std::size_t state = stack.back();
    stack.pop_back();
    const auto [l, r] = components[state];
    static const NFAStateDelta kNoRow;
    const NFAStateDelta& lRow = l == lStop ? kNoRow : left.delta[l];
    const NFAStateDelta& rRow = r == rStop ? kNoRow : right.delta[r];
    for (const LabelTargets& le : lRow) {
      const LabelTargets* re = nullptr;
      for (const LabelTargets& candidate : rRow) {
        if (candidate.label == le.label) re = &candidate;
      }
      ticker.tick(rRow.size());
      for (std::size_t lt : le.targets) {
        if (re == nullptr) {
          addEdge(state, le.label, stateOf(lt, rStop));
        } else {
          for (std::size_t rt : re->targets) addEdge(state, le.label, stateOf(lt, rt));
        }
      }
    }
    for (const LabelTargets& re : rRow) {
      ticker.tick(lRow.size());
      const bool shared = std::any_of(lRow.begin(), lRow.end(), [&](const LabelTargets& e) { return e.label == re.label; });
      if (shared) continue;
      for (std::size_t rt : re.targets) addEdge(state, re.label, stateOf(lStop, rt));
    }
  }
  return result;
}

std::shared_ptr<NFA> NFA::conjunction(const std::shared_ptr<FA>& other) const {
  requireAutomatonRows(*this);
  const std::shared_ptr<NFA> right = operandAsNFA(other);
  auto result = product(right);
  WorkTicker ticker;
  for (std::size_t f : Final) {
    for (std::size_t g : right->Final) {
      ticker.tick();
      const auto state = result->findState(StateName::pair(stateName(f), right->stateName(g)));
      if (state) result->addFinal(*state);
    }
  }
  std::vector<StateName> texts;
  texts.reserve(result->size());
  for (const StateName& name : result->States()) {
    ticker.tick();
    texts.emplace_back(quotedText(name));
  }
  result->_setStates(std::move(texts));
  return result;
}

// -------------------------------------------------------------- concatenation

std::shared_ptr<NFA> NFA::concat(const std::shared_ptr<FA>& other, const StateName& middle) const {
  requireAutomatonRows(*this);
  const std::shared_ptr<NFA> right = operandAsNFA(other);
  const std::size_t m = size();
  auto result = sideBySide(*this, *right);
  for (std::size_t i : Initial) result->addInitial(i);
  const std::size_t glue = result->addState(middle);
  for (std::size_t f : Final) result->addTransition(f, Epsilon, glue);
  for (std::size_t j : right->Initial) result->addTransition(glue, Epsilon, m + j);
  for (std::size_t g : right->Final) result->addFinal(m + g);
  return result;
}

// ---------------------------------------------------------------- star, plus

std::shared_ptr<NFA> NFA::star(bool flag) const {
  requireAutomatonRows(*this);
  auto result = dup();
  const IndexSet initial = result->Initial;
  const IndexSet final = result->Final;
  const std::size_t f = result->addState();
  result->addFinal(f);
  const std::size_t s = result->addState();
  if (flag) {
    const std::size_t t = result->addState();
    result->setInitial({t});
    result->addTransition(t, Epsilon, s);
  } else {
    result->setInitial({s});
    result->addTransition(s, Epsilon, f);
  }
  result->addTransition(f, Epsilon, s);
  for (std::size_t i : initial) result->addTransition(s, Epsilon, i);
  for (std::size_t g : final) result->addTransition(g, Epsilon, f);
  return result;
}

std::shared_ptr<DFA> DFA::star(bool flag) {
  if (size() == 1 && finalP(0) && Initial) return std::static_pointer_cast<DFA>(shared_from_this());
  auto d = dup();
  // The sink must not be a state of the operand that merely bears its name.
  d->complete(detail::unusedName(*d, DeadName));
  auto result = std::make_shared<DFA>();
  result->Sigma = d->Sigma;
  if (d->size() == 0 || d->Final.empty() || !d->Initial) {
    // Empty language: the star is {empty word}; the plus stays empty.
    result->addState(StateName(0));
    result->addState(StateName(1));
    result->setInitial(0);
    if (!flag) result->addFinal(0);
    for (const std::string& symbol : result->Sigma) {
      result->addTransition(0, symbol, 1);
      result->addTransition(1, symbol, 1);
    }
    return result;
  }
  const std::size_t start = *d->Initial;
  const detail::SymbolIds ids(std::vector<std::string>(d->Sigma.begin(), d->Sigma.end()));
  MemoryCharge charge;
  const detail::DenseDFA table = detail::denseTable(*d, ids, charge);
  std::vector<char> final(d->size(), 0);
  std::vector<char> restart(d->size(), 0);  // final states other than the initial one
  for (std::size_t f : d->Final) {
    final[f] = 1;
    restart[f] = f != start;
  }

  // A new state holds its subset twice (map key and list), a map node, its
  // set name and a row for the whole alphabet.
  const std::size_t rowBytes = bytesFor(ids.count(), sizeof(SymbolTarget)) + detail::kStateBytes + 96;
  std::map<std::vector<std::size_t>, std::size_t> known;  // subset -> result state
  std::vector<std::vector<std::size_t>> subsets;           // result state -> subset
  auto stateOf = [&](std::vector<std::size_t> set) {
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    if (std::any_of(set.begin(), set.end(), [&](std::size_t s) { return restart[s] != 0; })) {
      if (!std::binary_search(set.begin(), set.end(), start)) set.insert(std::lower_bound(set.begin(), set.end(), start), start);
    }
    const auto found = known.find(set);
    if (found != known.end()) return found->second;
    charge.add(rowBytes);
    charge.add(bytesFor(set.size(), 3 * sizeof(std::size_t)));
    const std::size_t state = result->addState(StateName::indexSet(set));
    if (std::any_of(set.begin(), set.end(), [&](std::size_t s) { return final[s] != 0; })) result->addFinal(state);
    known.emplace(set, state);
    subsets.push_back(std::move(set));
    return state;
  };

  std::size_t first = 0;
  if (flag) {
    result->addState(StateName::indexSet({start}));
    if (final[start]) result->addFinal(0);
    subsets.push_back({start});
    known.emplace(subsets.back(), 0);
  } else {
    result->addState(StateName("initial"));
    result->addFinal(0);
    subsets.push_back({});  // never read: "initial" is processed separately
    for (std::size_t id = 0; id < ids.count(); ++id) {
      result->addTransition(0, ids.symbol(id), stateOf({table.at(start, id)}));
    }
    first = 1;
  }
  result->setInitial(0);
  std::vector<std::size_t> next;
  WorkTicker ticker;
  // Each result state is processed once; subsets are finitely many.
  for (std::size_t position = first; position < result->size(); ++position) {
    for (std::size_t id = 0; id < ids.count(); ++id) {
      ticker.tick(subsets[position].size() + 1);
      next.clear();
      for (std::size_t s : subsets[position]) next.push_back(table.at(s, id));
      const std::size_t target = stateOf(next);  // may grow result->delta
      result->delta[position].push_back(SymbolTarget{ids.symbol(id), target});
    }
  }
  return result;
}

// ------------------------------------------------------------------- reversal

namespace {

// An NFA over the same states and alphabet with every transition of `fa`
// turned round, its finals as initial states and its initial states as finals.
template <class Automaton>
std::shared_ptr<NFA> reversedNFA(const Automaton& fa) {
  auto result = std::make_shared<NFA>();
  result->_setStates(fa.States());
  result->delta.resize(fa.size());
  result->Sigma = fa.Sigma;
  fa.reverseTransitions(*result);
  result->Initial = fa.Final;
  result->Final = fa.initialSet();
  return result;
}

}  // namespace

std::shared_ptr<NFA> NFA::reversal() const {
  requireAutomatonRows(*this);
  return reversedNFA(*this);
}

std::shared_ptr<NFA> DFA::reversal() const { return reversedNFA(*this); }

// -------------------------------------------------------- epsilon elimination

namespace {

// The non-Epsilon transitions of a state, copied out so the caller may add
// transitions to any state while walking them.
std::vector<std::pair<std::string, std::size_t>> symbolTransitions(const NFA& nfa, std::size_t state) {
  std::vector<std::pair<std::string, std::size_t>> out;
  for (const LabelTargets& entry : nfa.delta[state]) {
    if (entry.label == Epsilon) continue;
    for (std::size_t t : entry.targets) out.emplace_back(entry.label, t);
  }
  return out;
}

}  // namespace

void NFA::closeEpsilon(std::size_t index) {
  requireAutomatonRows(*this);
  _checkIndex(index);
  IndexSet closure = epsilonClosure(index);
  closure.erase(index);
  if (closure.empty()) return;
  for (std::size_t t : closure) {
    if (t != index) delTransition(index, Epsilon, t);
  }
  WorkTicker ticker;
  for (std::size_t t : closure) {
    ticker.tick(delta[t].size() + 1);
    for (const auto& [label, target] : symbolTransitions(*this, t)) addTransition(index, label, target);
    if (!finalP(index) && finalP(t)) addFinal(index);
  }
}

void NFA::elimEpsilon() {
  requireAutomatonRows(*this);
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick(delta[s].size() + 1);
    closeEpsilon(s);
  }
  for (std::size_t s = 0; s < size(); ++s) delTransition(s, Epsilon, s);
  epsilon_transitions = EpsilonFlag::Free;
}

void NFA::eliminateEpsilonTransitions() {
  requireAutomatonRows(*this);
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick();
    const TargetSet* direct = targets(s, Epsilon);
    if (direct == nullptr) continue;
    const IndexSet closure = epsilonClosure(IndexSet(direct->begin(), direct->end()));
    for (std::size_t u : closure) {
      ticker.tick(delta[u].size() + 1);
      if (finalP(u)) addFinal(s);
      if (u == s) continue;  // its own transitions are already there
      for (const auto& [label, target] : symbolTransitions(*this, u)) addTransition(s, label, target);
    }
    NFAStateDelta& row = delta[s];
    row.erase(std::remove_if(row.begin(), row.end(), [](const LabelTargets& e) { return e.label == Epsilon; }),
              row.end());
  }
  trim();
}

}  // namespace orvex
