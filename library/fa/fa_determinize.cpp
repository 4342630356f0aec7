// Determinization, completion, complement, witness words and the Boolean
// products of DFAs.
//
// The subset construction runs on a compiled copy of the NFA (symbol ids,
// compressed rows) and keeps every subset once in a flat arena with an
// open-addressing hash index over it, so looking a subset up allocates
// nothing; only states that turn out to be new get their set name. What it
// holds is charged to the thread's memory budget as it grows, and it checks
// for interruption per member and target visited, so neither a huge DFA nor
// one huge subset escapes either guard. Witness searches are breadth-first
// with parent links, so they return a shortest word and never copy words
// along the way. The DFA products address pairs arithmetically (p * n + q).
// Tested by tests/library/fa_determinize_test.cpp.
#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "common/budget.h"
#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "fa/fa_internal.h"

namespace orvex {

using detail::bytesFor;

namespace {

// Sets of NFA states stored back to back, with an open-addressing hash
// index (linear probing, hashes kept in the slots) from a stored set to its
// DFA state. A probe hashes the candidate once and compares stored sets only
// on equal hashes; nothing is allocated per probe. Every byte stored is
// charged to `charge` before it is allocated.
class SubsetIndex {
 public:
  explicit SubsetIndex(MemoryCharge& charge) : charge_(charge) {
    charge_.add(kInitialSlots * sizeof(Slot) + sizeof(std::size_t));
    slots_.assign(kInitialSlots, Slot{0, kEmpty});
    offsets_.push_back(0);
  }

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
    // Slots hold 32-bit state numbers; the budget normally stops long before.
    if (state >= kEmpty) throw OrvexGeneralError("automaton too large to determinize");
    charge_.add(bytesFor(set.size(), sizeof(std::uint32_t)) + sizeof(std::size_t));
    arena_.insert(arena_.end(), set.begin(), set.end());
    offsets_.push_back(arena_.size());
    slots_[pendingSlot_] = Slot{tagOf(pendingHash_), static_cast<std::uint32_t>(state)};
    if (2 * count() > slots_.size()) grow();  // keep the load at most one half
    return state;
  }
  const std::uint32_t* begin(std::size_t state) const { return arena_.data() + offsets_[state]; }
  const std::uint32_t* end(std::size_t state) const { return arena_.data() + offsets_[state + 1]; }
  std::size_t members(std::size_t state) const { return offsets_[state + 1] - offsets_[state]; }

 private:
  // Eight bytes a slot keep the table small: probes are the cache misses of
  // the whole construction.
  struct Slot {
    std::uint32_t tag;    // high half of the set's hash
    std::uint32_t state;  // kEmpty: empty slot
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  static constexpr std::size_t kInitialSlots = 1024;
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
    // The old table is given back once the new one is filled.
    charge_.add(bytesFor(slots_.size() * 2, sizeof(Slot)));
    const std::size_t oldBytes = slots_.size() * sizeof(Slot);
    std::vector<Slot> old(slots_.size() * 2, Slot{0, kEmpty});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    WorkTicker ticker;
    for (const Slot& slot : old) {
      if (slot.state == kEmpty) continue;
      ticker.tick(members(slot.state) + 1);
      std::size_t at = storedHash(slot.state) & mask;
      while (slots_[at].state != kEmpty) at = (at + 1) & mask;
      slots_[at] = slot;
    }
    old = std::vector<Slot>();
    charge_.setTo(charge_.bytes() - oldBytes);
  }

  MemoryCharge& charge_;              // the construction's charge; outlives the index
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
  WorkTicker ticker;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    ticker.tick();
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
      ticker.tick();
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
  WorkTicker ticker;
  for (std::size_t s = 0; s < copy->size(); ++s) {
    ticker.tick(copy->delta[s].size() + 1);
    for (const LabelTargets& entry : copy->delta[s]) dfa->delta[s].push_back(SymbolTarget{entry.label, entry.targets.front()});
  }
  dfa->setInitial(*copy->Initial.begin());
  dfa->Final = copy->Final;
  return dfa;
}

// The subset construction. States are collected in local arrays and handed
// to the DFA at the end, so the name index is built once. Everything it
// holds is charged before it is allocated: the compiled NFA and its scratch
// arrays, every stored subset, every row (reserved for the whole alphabet)
// and, at the end, the set names.
std::shared_ptr<DFA> subsetConstruction(const NFA& nfa) {
  if (nfa.size() > UINT32_MAX) throw OrvexGeneralError("automaton too large to determinize");
  MemoryCharge charge;
  const detail::SymbolIds ids(std::vector<std::string>(nfa.Sigma.begin(), nfa.Sigma.end()));
  const detail::CompiledNFA compiled = detail::compileNFA(nfa, ids);
  charge.add(compiled.bytes() + bytesFor(nfa.size(), 2 * sizeof(char) + sizeof(std::size_t)));
  std::vector<char> finalNFA(nfa.size(), 0);
  for (std::size_t f : nfa.Final) finalNFA[f] = 1;

  SubsetIndex subsets(charge);
  std::vector<DFAStateDelta> rows;
  std::vector<std::size_t> finals;
  const std::size_t rowBytes = bytesFor(ids.count(), sizeof(SymbolTarget)) + detail::kStateBytes;
  auto createState = [&](const std::vector<std::size_t>& set) {
    charge.add(rowBytes);
    const std::size_t state = subsets.add(set);
    rows.emplace_back().reserve(ids.count());
    if (std::any_of(set.begin(), set.end(), [&](std::size_t s) { return finalNFA[s] != 0; })) finals.push_back(state);
    return state;
  };

  WorkTicker ticker;
  std::vector<char> in(nfa.size(), 0);
  std::vector<std::size_t> next;
  for (std::size_t i : nfa.Initial) {
    in[i] = 1;
    next.push_back(i);
  }
  detail::closeEpsilon(compiled, next, in, ticker);
  for (std::size_t s : next) in[s] = 0;
  std::sort(next.begin(), next.end());
  subsets.probe(next);
  createState(next);

  // Every processed state was created once; the number of subsets is finite.
  for (std::size_t d = 0; d < subsets.count(); ++d) {
    for (std::size_t id = 0; id < ids.count(); ++id) {
      ticker.tick();
      next.clear();
      for (const std::uint32_t* member = subsets.begin(d); member != subsets.end(d); ++member) {
        ticker.tick();
        const detail::CompiledNFA::Entry* entry = compiled.find(*member, id);
        if (entry == nullptr) continue;
        ticker.tick(entry->end - entry->begin);
        for (std::size_t k = entry->begin; k < entry->end; ++k) {
          const std::size_t t = compiled.targets[k];
          if (!in[t]) {
            in[t] = 1;
            next.push_back(t);
          }
        }
      }
      detail::closeEpsilon(compiled, next, in, ticker);
      if (next.empty()) continue;
      for (std::size_t s : next) in[s] = 0;
      ticker.tick(next.size());  // the sort and the probe read the set again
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
    ticker.tick(subsets.members(d) + 1);
    charge.add(bytesFor(subsets.members(d), sizeof(std::size_t)));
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
  detail::requireAutomatonRows(*this);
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
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick(delta[s].size() + 1);
    detail::missingSymbols(delta[s], Sigma, missing);
    ticker.tick(missing.size());
    for (const std::string* symbol : missing) delta[s].push_back(SymbolTarget{*symbol, sink});
    added = added || !missing.empty();
  }
  if (!added && !existed) deleteState(sink);
}

namespace {

// The complement of `dfa` relative to the words over its alphabet joined
// with `extra`. A DFA without initial state is the empty language: it gets
// a start of its own, whose complement then accepts every word.
std::shared_ptr<DFA> complementOver(const DFA& dfa, const SymbolSet& extra) {
  auto result = dfa.dup();
  // A state that happens to be called "DeaD" must not be taken for the sink.
  result->eliminateDeadName();
  result->Sigma.insert(extra.begin(), extra.end());
  detail::giveEmptyStart(*result);
  result->complete();
  IndexSet finals;
  for (std::size_t i = 0; i < result->size(); ++i) {
    if (i >= dfa.size() || !dfa.finalP(i)) finals.insert(finals.end(), i);
  }
  result->Final = std::move(finals);
  return result;
}

// Left minus right, the right operand complemented over both alphabets so
// that words with a symbol only the left one knows are kept.
std::shared_ptr<DFA> differenceOf(const DFA& left, const DFA& right) {
  return left.conjunction(complementOver(right, left.Sigma));
}

}  // namespace

std::shared_ptr<DFA> DFA::complement() const { return complementOver(*this, {}); }

std::shared_ptr<NFA> NFA::complement() const { return toDFA()->complement()->toNFA(); }

// -------------------------------------------------------------------- witness

std::optional<std::string> NFA::witness() const {
  detail::requireAutomatonRows(*this);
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
  MemoryCharge charge;
  const detail::DenseDFA left = detail::denseTable(*this, ids, charge);
  const detail::DenseDFA right = detail::denseTable(other, ids, charge);

  const std::size_t width = n + 1;  // the right component n means "stopped"
  const std::size_t pairs = bytesFor(m + 1, width);
  charge.add(bytesFor(pairs, detail::kStateBytes));
  auto result = std::make_shared<DFA>();
  detail::setDefaultStates(*result, pairs);
  result->delta.resize(result->size());
  // A side without initial state accepts nothing: it is stopped from the start.
  const std::size_t p0 = Initial ? *Initial : m;
  const std::size_t q0 = other.Initial ? *other.Initial : n;
  result->setInitial(p0 * width + q0);
  std::vector<char> used(ids.count(), 0);
  WorkTicker ticker;
  for (std::size_t p = 0; p <= m; ++p) {
    for (std::size_t q = 0; q <= n; ++q) {
      if (p == m && q == n) continue;  // both stopped: no transitions
      DFAStateDelta& row = result->delta[p * width + q];
      for (std::size_t id = 0; id < ids.count(); ++id) {
        ticker.tick();
        const std::size_t l = p < m ? left.at(p, id) : NoIndex;
        const std::size_t r = q < n ? right.at(q, id) : NoIndex;
        if (l == NoIndex && r == NoIndex) continue;
        const std::size_t lp = l == NoIndex ? m : l;
        const std::size_t rq = r == NoIndex ? n : r;
        charge.add(sizeof(SymbolTarget));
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
  MemoryCharge charge;
  const detail::DenseDFA left = detail::denseTable(*this, ids, charge);
  const detail::DenseDFA rightTable = detail::denseTable(*right, ids, charge);

  const std::size_t pairs = bytesFor(m, n);
  // With completion the sink follows the pairs; without, a lone start
  // follows them when either operand has no initial state (no pair is one).
  const bool started = Initial && right->Initial;
  const std::size_t extra = (complete || !started) ? 1 : 0;
  charge.add(bytesFor(pairs, detail::kStateBytes));
  charge.add(extra * detail::kStateBytes);
  auto result = std::make_shared<DFA>();
  detail::setDefaultStates(*result, pairs + extra);
  result->delta.resize(result->size());
  result->Sigma = joint;
  const std::size_t sink = pairs;
  result->setInitial(started ? *Initial * n + *right->Initial : sink);
  WorkTicker ticker;
  for (std::size_t p = 0; p < m; ++p) {
    for (std::size_t q = 0; q < n; ++q) {
      DFAStateDelta& row = result->delta[p * n + q];
      for (std::size_t id = 0; id < ids.count(); ++id) {
        ticker.tick();
        const std::size_t l = left.at(p, id);
        const std::size_t r = rightTable.at(q, id);
        if (l != NoIndex && r != NoIndex) {
          charge.add(sizeof(SymbolTarget));
          row.push_back(SymbolTarget{ids.symbol(id), l * n + r});
        } else if (complete) {
          charge.add(sizeof(SymbolTarget));
          row.push_back(SymbolTarget{ids.symbol(id), sink});
        }
      }
      if (finalP(p) && right->finalP(q)) result->addFinal(p * n + q);
    }
  }
  if (complete) {
    charge.add(bytesFor(ids.count(), sizeof(SymbolTarget)));
    for (std::size_t id = 0; id < ids.count(); ++id) result->delta[sink].push_back(SymbolTarget{ids.symbol(id), sink});
  }
  if (trim) result->trim();
  return result;
}

std::shared_ptr<DFA> DFA::difference(const std::shared_ptr<FA>& other) const {
  const auto* right = dynamic_cast<const DFA*>(other.get());
  if (right == nullptr) throw OrvexGeneralError("Incompatible objects");
  return differenceOf(*this, *right);
}

std::shared_ptr<DFA> DFA::simDiff(const std::shared_ptr<FA>& other) const {
  const auto* right = dynamic_cast<const DFA*>(other.get());
  if (right == nullptr) throw OrvexGeneralError("Incompatible objects");
  auto leftOnly = differenceOf(*this, *right);
  auto rightOnly = differenceOf(*right, *this);
  return leftOnly->disj(rightOnly);
}

}  // namespace orvex
