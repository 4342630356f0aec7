// Determinization, completion, complement, witness words and the Boolean
// products of DFAs.
//
// The subset construction runs on a compiled copy of the NFA (symbol ids,
// compressed rows) and keeps every subset once in a flat arena with a hash
// index over it, so looking a subset up allocates nothing; only states that
// turn out to be new get their set name. Witness searches are breadth-first
// with parent links, so they return a shortest word and never copy words
// along the way. The DFA products address pairs arithmetically (p * n + q).
// Tested by tests/library/fa_determinize_test.cpp.
#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "common/errors.h"
#include "common/interrupt.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "fa/fa_internal.h"

namespace orvex {

using detail::kCheckEvery;

namespace {

// Sets of NFA states stored back to back; the index maps a stored set to its
// DFA state. Probing appends the candidate and removes it again if known.
class SubsetIndex {
 public:
  SubsetIndex() : index_(64, Hash{&arena_}, Equal{&arena_}) {}

  // The DFA state of the set, or NoIndex; on NoIndex the set stays stored
  // and must be registered with add().
  std::size_t probe(const std::vector<std::size_t>& set) {
    pending_ = Span{arena_.size(), set.size()};
    arena_.insert(arena_.end(), set.begin(), set.end());
    const auto found = index_.find(pending_);
    if (found == index_.end()) return NoIndex;
    arena_.resize(pending_.offset);
    return found->second;
  }
  void add(std::size_t state) {
    index_.emplace(pending_, state);
    spans_.push_back(pending_);
  }
  // The stored set of a DFA state (states are added in order).
  void members(std::size_t state, std::vector<std::size_t>& out) const {
    const Span span = spans_[state];
    out.assign(arena_.begin() + static_cast<std::ptrdiff_t>(span.offset),
               arena_.begin() + static_cast<std::ptrdiff_t>(span.offset + span.length));
  }

 private:
  struct Span {
    std::size_t offset;
    std::size_t length;
  };
  struct Hash {
    const std::vector<std::size_t>* arena;
    std::size_t operator()(const Span& span) const {
      std::size_t h = span.length;
      for (std::size_t k = 0; k < span.length; ++k) {
        h ^= (*arena)[span.offset + k] + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
      }
      return h;
    }
  };
  struct Equal {
    const std::vector<std::size_t>* arena;
    bool operator()(const Span& a, const Span& b) const {
      return a.length == b.length &&
             std::equal(arena->begin() + static_cast<std::ptrdiff_t>(a.offset),
                        arena->begin() + static_cast<std::ptrdiff_t>(a.offset + a.length),
                        arena->begin() + static_cast<std::ptrdiff_t>(b.offset));
    }
  };

  std::vector<std::size_t> arena_;                          // every stored set, sorted, back to back
  std::vector<Span> spans_;                                 // DFA state -> its set in the arena
  Span pending_{0, 0};                                      // the set of the last probe
  std::unordered_map<Span, std::size_t, Hash, Equal> index_;  // stored set -> DFA state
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

// The subset construction.
std::shared_ptr<DFA> subsetConstruction(const NFA& nfa) {
  const detail::SymbolIds ids(std::vector<std::string>(nfa.Sigma.begin(), nfa.Sigma.end()));
  const detail::CompiledNFA compiled = detail::compileNFA(nfa, ids);
  std::vector<char> final(nfa.size(), 0);
  for (std::size_t f : nfa.Final) final[f] = 1;

  auto dfa = std::make_shared<DFA>();
  dfa->Sigma = nfa.Sigma;
  SubsetIndex subsets;
  auto createState = [&](const std::vector<std::size_t>& set) {
    subsets.add(dfa->size());
    const std::size_t state = dfa->addState(StateName::indexSet(set));
    if (std::any_of(set.begin(), set.end(), [&](std::size_t s) { return final[s] != 0; })) dfa->addFinal(state);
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
  dfa->setInitial(createState(next));

  std::vector<std::size_t> current;
  std::size_t steps = 0;
  // Every processed state was created once; the number of subsets is finite.
  for (std::size_t d = 0; d < dfa->size(); ++d) {
    subsets.members(d, current);
    for (std::size_t id = 0; id < ids.count(); ++id) {
      if (++steps % kCheckEvery == 0) checkInterrupt();
      next.clear();
      for (std::size_t s : current) {
        const detail::CompiledNFA::Entry* entry = compiled.find(s, id);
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
      dfa->delta[d].push_back(SymbolTarget{ids.symbol(id), target});
    }
  }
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
  if (!other || typeid(*other) != typeid(*this)) throw OrvexGeneralError("Incompatible objects");
  const DFA& right = static_cast<const DFA&>(*other);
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
