// Determinization, completion, complement, witness words and the Boolean
// products of DFAs.
//
// The subset construction runs on a compiled copy of the NFA (symbol ids,
// compressed rows) and keeps every subset once in a flat arena with an
// open-addressing hash index over it, so looking a subset up allocates
// nothing; only states that turn out to be new get their set name. Witness searches are breadth-first
// with parent links, so they return a shortest word and never copy words
// along the way. The DFA products address pairs arithmetically (p * n + q).
// Tested by tests/library/fa_determinize_test.cpp.
#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "common/errors.h"
#include "common/interrupt.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "fa/fa_internal.h"

namespace orvex {

using detail::kCheckEvery;

namespace {

// Sets of NFA states stored back to back, with an open-addressing hash
// index (linear probing, hashes kept in the slots) from a stored set to its
// DFA state. A probe hashes the candidate once and compares stored sets only
// on equal hashes; nothing is allocated per probe.
class SubsetIndex {
 public:
  SubsetIndex() : slots_(1024, Slot{0, kEmpty}), offsets_{0} {}

  std::size_t count() const { return offsets_.size() - 1; }

  // The DFA state of the set (sorted, without repetitions), or NoIndex; in
  // that case add() registers the set as the next state.
  std::size_t probe(const std::vector<std::size_t>& set) {
    pendingHash_ = hashOf(set);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = pendingHash_ & mask;
    const std::uint32_t tag = tagOf(pendingHash_);
    while (slots_[at].state != kEmpty) {
      const Slot& slot = slots_[at];
      if (slot.tag == tag && sameSet(slot.state, set)) return slot.state;
      at = (at + 1) & mask;
    }
    pendingSlot_ = at;
    return NoIndex;
  }
  std::size_t add(const std::vector<std::size_t>& set) {
    const std::size_t state = count();
    if (state >= kEmpty || arena_.size() + set.size() > kMaxStoredMembers) {
      throw OrvexGeneralError("automaton too large to determinize");
    }
    arena_.insert(arena_.end(), set.begin(), set.end());
    offsets_.push_back(arena_.size());
    slots_[pendingSlot_] = Slot{tagOf(pendingHash_), static_cast<std::uint32_t>(state)};
    if (2 * count() > slots_.size()) grow();  // keep the load at most one half
    return state;
  }
  const std::uint32_t* begin(std::size_t state) const { return arena_.data() + offsets_[state]; }
  const std::uint32_t* end(std::size_t state) const { return arena_.data() + offsets_[state + 1]; }

 private:
  // Eight bytes a slot keep the table small: probes are the cache misses of
  // the whole construction.
  struct Slot {
    std::uint32_t tag;    // high half of the set's hash
    std::uint32_t state;  // kEmpty: empty slot
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  // All sets together, which the DFA's state names then copy: a bound that
  // stops a blow-up at a few GiB with a clear failure.
  static constexpr std::size_t kMaxStoredMembers = std::size_t{1} << 27;
  static std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

  static std::uint64_t hashOf(const std::vector<std::size_t>& set) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ set.size();
    for (std::size_t x : set) {
      h = (h ^ x) * 0xbf58476d1ce4e5b9ULL;
      h ^= h >> 29;
    }
    return h;
  }
  // The hash of a stored set, recomputed when the table grows.
  std::uint64_t storedHash(std::uint32_t state) const {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ static_cast<std::uint64_t>(end(state) - begin(state));
    for (const std::uint32_t* x = begin(state); x != end(state); ++x) {
      h = (h ^ *x) * 0xbf58476d1ce4e5b9ULL;
      h ^= h >> 29;
    }
    return h;
  }
  bool sameSet(std::size_t state, const std::vector<std::size_t>& set) const {
    return static_cast<std::size_t>(end(state) - begin(state)) == set.size() &&
           std::equal(set.begin(), set.end(), begin(state));
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{0, kEmpty});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.state == kEmpty) continue;
      std::size_t at = storedHash(slot.state) & mask;
      while (slots_[at].state != kEmpty) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_;           // power-of-two table, at most half full
  std::vector<std::uint32_t> arena_;  // every stored set, sorted, back to back (indices fit 32 bits)
  std::vector<std::size_t> offsets_;  // state s occupies [offsets_[s], offsets_[s+1])
  std::uint64_t pendingHash_ = 0;     // hash of the last unsuccessful probe
  std::size_t pendingSlot_ = 0;       // free slot found by that probe
};

// Breadth-first search for a final state from `starts`; `forEachEdge(s, f)`
// calls f(label, target) for every transition of s in label insertion order.
// Parent links rebuild the word at the end.
template <typename ForEachEdge>
std::optional<std::string> breadthFirstWitness(std::size_t n, const IndexSet& starts, const std::vector<char>& final,
                                               ForEachEdge forEachEdge) {
  std::vector<std::size_t> parent(n, NoIndex);
  std::vector<const std::string*> via(n, nullptr);
  std::vector<char> seen(n, 0);
  std::vector<std::size_t> queue;  // each state enters once: at most n entries
  for (std::size_t s : starts) {
    seen[s] = 1;
    queue.push_back(s);
  }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    if (head % kCheckEvery == 0) checkInterrupt();
    const std::size_t s = queue[head];
    if (final[s]) {
      std::vector<const std::string*> labels;
      for (std::size_t at = s; via[at] != nullptr; at = parent[at]) labels.push_back(via[at]);
      std::string word;
      for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
        if (**it != Epsilon) word += **it;
      }
      return word.empty() ? Epsilon : word;
    }
    forEachEdge(s, [&](const std::string& label, std::size_t t) {
      if (seen[t]) return;
      seen[t] = 1;
      parent[t] = s;
      via[t] = &label;
      queue.push_back(t);
    });
  }
  return std::nullopt;
}

// The relabelled copy of an NFA that is already deterministic.
std::shared_ptr<DFA> relabelDeterministic(const NFA& nfa) {
  auto copy = nfa.dup();
  copy->trim();
  auto dfa = std::make_shared<DFA>();
  dfa->Sigma = nfa.Sigma;
  if (copy->Final.empty()) {
    // Empty language: a single non-final state without transitions.
    dfa->addState();
    dfa->setInitial(0);
    return dfa;
  }
  detail::setDefaultStates(*dfa, copy->size());
  dfa->delta.resize(copy->size());
  for (std::size_t s = 0; s < copy->size(); ++s) {
    for (const LabelTargets& entry : copy->delta[s]) dfa->delta[s].push_back(SymbolTarget{entry.label, entry.targets.front()});
  }
  dfa->setInitial(*copy->Initial.begin());
  dfa->Final = copy->Final;
  return dfa;
}

// The subset construction. States are collected in local arrays and handed
// to the DFA at the end, so the name index is built once.
std::shared_ptr<DFA> subsetConstruction(const NFA& nfa) {
  if (nfa.size() > UINT32_MAX) throw OrvexGeneralError("automaton too large to determinize");
  const detail::SymbolIds ids(std::vector<std::string>(nfa.Sigma.begin(), nfa.Sigma.end()));
  const detail::CompiledNFA compiled = detail::compileNFA(nfa, ids);
  std::vector<char> finalNFA(nfa.size(), 0);
  for (std::size_t f : nfa.Final) finalNFA[f] = 1;

  SubsetIndex subsets;
  std::vector<DFAStateDelta> rows;
  std::vector<std::size_t> finals;
  auto createState = [&](const std::vector<std::size_t>& set) {
    const std::size_t state = subsets.add(set);
    rows.emplace_back().reserve(ids.count());
    if (std::any_of(set.begin(), set.end(), [&](std::size_t s) { return finalNFA[s] != 0; })) finals.push_back(state);
    return state;
  };

  std::vector<char> in(nfa.size(), 0);
  std::vector<std::size_t> next;
  for (std::size_t i : nfa.Initial) {
    in[i] = 1;
    next.push_back(i);
  }
  detail::closeEpsilon(compiled, next, in);
  for (std::size_t s : next) in[s] = 0;
  std::sort(next.begin(), next.end());
  subsets.probe(next);
  createState(next);

  std::size_t steps = 0;
  // Every processed state was created once; the number of subsets is finite.
  for (std::size_t d = 0; d < subsets.count(); ++d) {
    for (std::size_t id = 0; id < ids.count(); ++id) {
      if (++steps % kCheckEvery == 0) checkInterrupt();
      next.clear();
      for (const std::uint32_t* member = subsets.begin(d); member != subsets.end(d); ++member) {
        const detail::CompiledNFA::Entry* entry = compiled.find(*member, id);
        if (entry == nullptr) continue;
        for (std::size_t k = entry->begin; k < entry->end; ++k) {
          const std::size_t t = compiled.targets[k];
          if (!in[t]) {
            in[t] = 1;
            next.push_back(t);
          }
        }
      }
      detail::closeEpsilon(compiled, next, in);
      if (next.empty()) continue;
      for (std::size_t s : next) in[s] = 0;
      std::sort(next.begin(), next.end());
      std::size_t target = subsets.probe(next);
      if (target == NoIndex) target = createState(next);
      rows[d].push_back(SymbolTarget{ids.symbol(id), target});
    }
  }

  auto dfa = std::make_shared<DFA>();
  std::vector<StateName> names;
  names.reserve(subsets.count());
  for (std::size_t d = 0; d < subsets.count(); ++d) {
    if (d % kCheckEvery == 0) checkInterrupt();
    names.push_back(StateName::indexSet(std::vector<std::size_t>(subsets.begin(d), subsets.end(d))));
  }
  dfa->_setStates(std::move(names));
  dfa->delta = std::move(rows);
  dfa->Sigma = nfa.Sigma;
  dfa->setFinal(finals);
  dfa->setInitial(0);
  return dfa;
}

}  // namespace

// ------------------------------------------------------------ determinization

bool NFA::deterministicP() const {
  if (Initial.size() != 1) return false;
  for (const NFAStateDelta& row : delta) {
    for (const LabelTargets& entry : row) {
      if (entry.label == Epsilon || entry.targets.size() > 1) return false;
    }
  }
  return true;
}

std::shared_ptr<DFA> NFA::toDFA() const {
  if (deterministicP()) return relabelDeterministic(*this);
  return subsetConstruction(*this);
}

// ------------------------------------------------------ completion, complement

bool DFA::completeP() const {
  for (const DFAStateDelta& row : delta) {
    std::size_t known = 0;
    for (const SymbolTarget& entry : row) known += Sigma.count(entry.symbol);
    if (known != Sigma.size()) return false;
  }
  return true;
}

void DFA::complete(const StateName& dead) {
  if (completeP()) return;
  const bool existed = findState(dead).has_value();
  const std::size_t sink = stateIndex(dead, true);
  bool added = false;
  std::vector<const std::string*> missing;
  for (std::size_t s = 0; s < size(); ++s) {
    if (s % kCheckEvery == 0) checkInterrupt();
    detail::missingSymbols(delta[s], Sigma, missing);
    for (const std::string* symbol : missing) delta[s].push_back(SymbolTarget{*symbol, sink});
    added = added || !missing.empty();
  }
  if (!added && !existed) deleteState(sink);
}

std::shared_ptr<DFA> DFA::complement() const {
  auto result = dup();
  // A state that happens to be called "DeaD" must not be taken for the sink.
  result->eliminateDeadName();
  result->complete();
  IndexSet finals;
  for (std::size_t i = 0; i < result->size(); ++i) {
    if (i >= size() || !finalP(i)) finals.insert(finals.end(), i);
  }
  result->Final = std::move(finals);
  return result;
}

std::shared_ptr<NFA> NFA::complement() const { return toDFA()->complement()->toNFA(); }

// -------------------------------------------------------------------- witness

std::optional<std::string> NFA::witness() const {
  return breadthFirstWitness(size(), Initial, _finalMarks(), [this](std::size_t s, const auto& visit) {
    for (const LabelTargets& entry : delta[s]) {
      for (std::size_t t : entry.targets) visit(entry.label, t);
    }
  });
}

std::optional<std::string> DFA::witness() const {
  return breadthFirstWitness(size(), initialSet(), _finalMarks(), [this](std::size_t s, const auto& visit) {
    for (const SymbolTarget& entry : delta[s]) visit(entry.symbol, entry.target);
  });
}

// --------------------------------------------------------------- DFA products

std::shared_ptr<DFA> DFA::product(const DFA& other) const {
  const std::size_t m = size();
  const std::size_t n = other.size();
  SymbolSet joint = Sigma;
  joint.insert(other.Sigma.begin(), other.Sigma.end());
  const detail::SymbolIds ids(std::vector<std::string>(joint.begin(), joint.end()));
  const detail::DenseDFA left = detail::denseTable(*this, ids);
  const detail::DenseDFA right = detail::denseTable(other, ids);

  auto result = std::make_shared<DFA>();
  const std::size_t width = n + 1;  // the right component n means "stopped"
  detail::setDefaultStates(*result, (m + 1) * width);
  result->delta.resize(result->size());
  if (Initial && other.Initial) result->setInitial(*Initial * width + *other.Initial);
  std::vector<char> used(ids.count(), 0);
  for (std::size_t p = 0; p <= m; ++p) {
    checkInterrupt();
    for (std::size_t q = 0; q <= n; ++q) {
      if (p == m && q == n) continue;  // both stopped: no transitions
      DFAStateDelta& row = result->delta[p * width + q];
      for (std::size_t id = 0; id < ids.count(); ++id) {
        const std::size_t l = p < m ? left.at(p, id) : NoIndex;
        const std::size_t r = q < n ? right.at(q, id) : NoIndex;
        if (l == NoIndex && r == NoIndex) continue;
        const std::size_t lp = l == NoIndex ? m : l;
        const std::size_t rq = r == NoIndex ? n : r;
        row.push_back(SymbolTarget{ids.symbol(id), lp * width + rq});
        used[id] = 1;
      }
    }
  }
  for (std::size_t id = 0; id < ids.count(); ++id) {
    if (used[id]) result->Sigma.insert(ids.symbol(id));
  }
  return result;
}

std::shared_ptr<DFA> DFA::disj(const std::shared_ptr<FA>& other, bool complete, bool trim) const {
  const FA* operand = other.get();
  if (operand == nullptr || typeid(*operand) != typeid(*this)) throw OrvexGeneralError("Incompatible objects");
  const DFA& right = static_cast<const DFA&>(*operand);
  auto result = product(right);
  const std::size_t m = size();
  const std::size_t width = right.size() + 1;
  for (std::size_t p = 0; p <= m; ++p) {
    for (std::size_t q = 0; q < width; ++q) {
      if ((p < m && finalP(p)) || (q < right.size() && right.finalP(q))) result->addFinal(p * width + q);
    }
  }
  if (trim) result->trim();
  if (complete) result->complete();
  // Product states already carry text names (their pair number, or the sink).
  return result;
}

std::shared_ptr<DFA> DFA::conjunction(const std::shared_ptr<FA>& other, bool complete, bool trim) const {
  const auto* right = dynamic_cast<const DFA*>(other.get());
  if (right == nullptr) throw OrvexGeneralError("Incompatible objects");
  const std::size_t m = size();
  const std::size_t n = right->size();
  SymbolSet joint = Sigma;
  joint.insert(right->Sigma.begin(), right->Sigma.end());
  const detail::SymbolIds ids(std::vector<std::string>(joint.begin(), joint.end()));
  const detail::DenseDFA left = detail::denseTable(*this, ids);
  const detail::DenseDFA rightTable = detail::denseTable(*right, ids);

  auto result = std::make_shared<DFA>();
  const std::size_t pairs = m * n;
  detail::setDefaultStates(*result, pairs + (complete ? 1 : 0));
  result->delta.resize(result->size());
  result->Sigma = joint;
  if (Initial && right->Initial) result->setInitial(*Initial * n + *right->Initial);
  const std::size_t sink = pairs;
  for (std::size_t p = 0; p < m; ++p) {
    checkInterrupt();
    for (std::size_t q = 0; q < n; ++q) {
      DFAStateDelta& row = result->delta[p * n + q];
      for (std::size_t id = 0; id < ids.count(); ++id) {
        const std::size_t l = left.at(p, id);
        const std::size_t r = rightTable.at(q, id);
        if (l != NoIndex && r != NoIndex) {
          row.push_back(SymbolTarget{ids.symbol(id), l * n + r});
        } else if (complete) {
          row.push_back(SymbolTarget{ids.symbol(id), sink});
        }
      }
      if (finalP(p) && right->finalP(q)) result->addFinal(p * n + q);
    }
  }
  if (complete) {
    for (std::size_t id = 0; id < ids.count(); ++id) result->delta[sink].push_back(SymbolTarget{ids.symbol(id), sink});
  }
  if (trim) result->trim();
  return result;
}

std::shared_ptr<DFA> DFA::difference(const std::shared_ptr<FA>& other) const {
  const auto* right = dynamic_cast<const DFA*>(other.get());
  if (right == nullptr) throw OrvexGeneralError("Incompatible objects");
  return conjunction(right->complement());
}

std::shared_ptr<DFA> DFA::simDiff(const std::shared_ptr<FA>& other) const {
  const auto* right = dynamic_cast<const DFA*>(other.get());
  if (right == nullptr) throw OrvexGeneralError("Incompatible objects");
  auto leftOnly = difference(other);
  auto rightOnly = right->conjunction(complement());
  return leftOnly->disj(rightOnly);
}

}  // namespace orvex
