// Minimisation and language equivalence: minimal DFAs, merging of equivalent
// states, completion of minimal DFAs, canonical forms, equality, universality
// and the Hopcroft-Karp equivalence test.
//
// The default method ("minimalMooreSq") merges the classes of states that
// the quadratic pair-marking leaves unmarked, which are exactly the classes of
// language-equivalent states of the completed automaton. They are computed
// here by Hopcroft's partition refinement (O(n k log n) time, linear memory),
// which yields the same classes without the n^2 table of pairs. The
// Hopcroft-Karp test unites state (or state-set) classes with a UnionFind and
// checks finality pair by pair from an explicit stack.
// Tested by tests/library/fa_minimal_test.cpp.
#include <algorithm>
#include <typeinfo>

#include "common/budget.h"
#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "fa/fa_internal.h"
#include "unionFind/union_find.h"

namespace orvex {

using detail::bytesFor;

namespace {

// Hopcroft's refinement of {finals, non-finals} on a complete DFA; returns
// the block number of every state. Its tables grow with states times
// symbols, so they are charged to the memory budget first.
std::vector<std::size_t> equivalenceBlocks(const DFA& dfa) {
  const std::size_t n = dfa.size();
  const detail::SymbolIds ids(std::vector<std::string>(dfa.Sigma.begin(), dfa.Sigma.end()));
  const std::size_t k = ids.count();
  MemoryCharge charge;
  const detail::DenseDFA table = detail::denseTable(dfa, ids, charge);
  // Predecessor rows and lists, the three state arrays and the work flags.
  charge.add(bytesFor(bytesFor(k, n + 1), 2 * sizeof(std::size_t)));
  charge.add(bytesFor(n, 3 * sizeof(std::size_t)));
  charge.add(bytesFor(bytesFor(k, n), 2));
  WorkTicker ticker;

  // Predecessors per symbol in compressed rows: preStart[a * (n + 1) + t].
  // The automaton is complete; a missing entry (a label outside Sigma was
  // dropped) simply has no predecessor edge.
  std::vector<std::size_t> preStart(k * (n + 1) + 1, 0);
  for (std::size_t s = 0; s < n; ++s) {
    ticker.tick(k + 1);
    for (std::size_t a = 0; a < k; ++a) {
      if (table.at(s, a) != NoIndex) ++preStart[a * (n + 1) + table.at(s, a) + 1];
    }
  }
  for (std::size_t i = 1; i < preStart.size(); ++i) preStart[i] += preStart[i - 1];
  std::vector<std::size_t> pre(preStart.back());
  {
    std::vector<std::size_t> fill(preStart.begin(), preStart.end() - 1);
    for (std::size_t s = 0; s < n; ++s) {
      ticker.tick(k + 1);
      for (std::size_t a = 0; a < k; ++a) {
        if (table.at(s, a) != NoIndex) pre[fill[a * (n + 1) + table.at(s, a)]++] = s;
      }
    }
  }

  // Blocks are contiguous ranges of `elements`; marked members of a block
  // are moved to its front while a splitter is processed.
  std::vector<std::size_t> elements(n), location(n), block(n);
  std::vector<std::size_t> first, past, marked;
  {
    std::size_t at = 0;
    for (int finality = 1; finality >= 0; --finality) {
      const std::size_t start = at;
      for (std::size_t s = 0; s < n; ++s) {
        if ((dfa.finalP(s) ? 1 : 0) != finality) continue;
        elements[at] = s;
        location[s] = at;
        block[s] = first.size();
        ++at;
      }
      if (at > start) {
        first.push_back(start);
        past.push_back(at);
        marked.push_back(0);
      }
    }
  }
  std::vector<char> waiting;  // (block * k + symbol) is on the work list
  std::vector<std::pair<std::size_t, std::size_t>> work;
  auto enqueue = [&](std::size_t b, std::size_t a) {
    if (waiting.size() < first.size() * k) waiting.resize(first.size() * k * 2, 0);
    if (waiting[b * k + a]) return;
    waiting[b * k + a] = 1;
    work.emplace_back(b, a);
  };
  if (first.size() == 2) {
    const std::size_t smaller = (past[0] - first[0] <= past[1] - first[1]) ? 0 : 1;
    for (std::size_t a = 0; a < k; ++a) enqueue(smaller, a);
  }

  std::vector<std::size_t> predecessors;
  std::vector<std::size_t> touched;
  // Each state moves to a block at most half its previous size O(log n) times
  // per symbol, so the work list drains.
  while (!work.empty()) {
    const auto [splitter, a] = work.back();
    work.pop_back();
    waiting[splitter * k + a] = 0;
    predecessors.clear();
    for (std::size_t i = first[splitter]; i < past[splitter]; ++i) {
      const std::size_t t = elements[i];
      const std::size_t row = a * (n + 1) + t;
      ticker.tick(preStart[row + 1] - preStart[row] + 1);
      predecessors.insert(predecessors.end(), pre.begin() + static_cast<std::ptrdiff_t>(preStart[row]),
                          pre.begin() + static_cast<std::ptrdiff_t>(preStart[row + 1]));
    }
    touched.clear();
    for (std::size_t s : predecessors) {
      const std::size_t b = block[s];
      const std::size_t boundary = first[b] + marked[b];
      if (location[s] < boundary) continue;  // already marked
      const std::size_t other = elements[boundary];
      std::swap(elements[location[s]], elements[boundary]);
      location[other] = location[s];
      location[s] = boundary;
      if (marked[b]++ == 0) touched.push_back(b);
    }
    for (std::size_t b : touched) {
      const std::size_t size = past[b] - first[b];
      if (marked[b] == size) {
        marked[b] = 0;
        continue;
      }
      const std::size_t fresh = first.size();
      first.push_back(first[b]);
      past.push_back(first[b] + marked[b]);
      marked.push_back(0);
      first[b] = past[fresh];
      marked[b] = 0;
      ticker.tick(past[fresh] - first[fresh] + k);
      for (std::size_t i = first[fresh]; i < past[fresh]; ++i) block[elements[i]] = fresh;
      const bool freshSmaller = past[fresh] - first[fresh] <= past[b] - first[b];
      for (std::size_t c = 0; c < k; ++c) {
        if (waiting.size() > b * k + c && waiting[b * k + c]) {
          enqueue(fresh, c);
        } else {
          enqueue(freshSmaller ? fresh : b, c);
        }
      }
    }
  }
  return block;
}

// States grouped by block, members increasing, classes by smallest member.
std::vector<std::vector<std::size_t>> classesOf(const std::vector<std::size_t>& block) {
  std::vector<std::size_t> classIndex(block.size(), NoIndex);
  std::vector<std::vector<std::size_t>> classes;
  for (std::size_t s = 0; s < block.size(); ++s) {
    std::size_t& index = classIndex[block[s]];
    if (index == NoIndex) {
      index = classes.size();
      classes.emplace_back();
    }
    classes[index].push_back(s);
  }
  return classes;
}

// Breadth-first numbering from the initial state: rows of target numbers
// (-1 undefined) over the sorted alphabet, and the number of each state
// (NoIndex when never reached).
struct Numbering {
  std::vector<std::vector<long long>> rows;
  std::vector<std::size_t> numberOf;
};

Numbering numberBreadthFirst(const DFA& dfa) {
  const detail::SymbolIds ids(std::vector<std::string>(dfa.Sigma.begin(), dfa.Sigma.end()));
  MemoryCharge charge;  // the rows are as large as the dense table
  const detail::DenseDFA table = detail::denseTable(dfa, ids, charge);
  charge.add(bytesFor(dfa.size(), bytesFor(ids.count(), sizeof(long long)) + sizeof(std::vector<long long>)));
  Numbering out;
  out.numberOf.assign(dfa.size(), NoIndex);
  if (!dfa.Initial) return out;
  std::vector<std::size_t> order{*dfa.Initial};
  out.numberOf[*dfa.Initial] = 0;
  WorkTicker ticker;
  // Each state is numbered once, so the list holds at most size() states.
  for (std::size_t position = 0; position < order.size(); ++position) {
    ticker.tick(ids.count() + 1);
    std::vector<long long> row;
    row.reserve(ids.count());
    for (std::size_t a = 0; a < ids.count(); ++a) {
      const std::size_t t = table.at(order[position], a);
      if (t == NoIndex) {
        row.push_back(-1);
        continue;
      }
      if (out.numberOf[t] == NoIndex) {
        out.numberOf[t] = order.size();
        order.push_back(t);
      }
      row.push_back(static_cast<long long>(out.numberOf[t]));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

// Completes a minimal DFA (see completeMinimal). A new sink is named "dead";
// with `anyFreeName`, a state of the automaton already so named is left
// alone and the sink takes the first of "dead", "dead+", ... that is free,
// where completeMinimal itself refuses with DuplicateName.
void completeMinimalDFA(DFA& dfa, bool anyFreeName) {
  if (dfa.Sigma.empty()) return;
  dfa.trim();
  std::optional<std::size_t> sink;
  bool missing = false;
  WorkTicker ticker;
  for (std::size_t s = 0; s < dfa.size(); ++s) {
    const DFAStateDelta& row = dfa.delta[s];
    ticker.tick(row.size() + 1);
    std::size_t known = 0;
    for (const SymbolTarget& entry : row) known += dfa.Sigma.count(entry.symbol);
    if (known != dfa.Sigma.size()) missing = true;
    if (dfa.finalP(s)) continue;
    if (row.empty()) {
      sink = s;
      break;
    }
    if (std::all_of(row.begin(), row.end(), [s](const SymbolTarget& e) { return e.target == s; })) sink = s;
  }
  if (!missing) return;
  if (!sink) sink = dfa.addState(anyFreeName ? detail::unusedName(dfa, "dead") : StateName("dead"));
  std::vector<const std::string*> lacking;
  for (std::size_t s = 0; s < dfa.size(); ++s) {
    detail::missingSymbols(dfa.delta[s], dfa.Sigma, lacking);
    ticker.tick(dfa.delta[s].size() + lacking.size() + 1);
    for (const std::string* symbol : lacking) dfa.delta[s].push_back(SymbolTarget{*symbol, *sink});
  }
}

// The minimal complete DFA used by language equality.
std::shared_ptr<DFA> minimalForComparison(const FA& automaton) {
  std::shared_ptr<DFA> result;
  if (const auto* dfa = dynamic_cast<const DFA*>(&automaton)) {
    result = dfa->minimal();
  } else if (const auto* nfa = dynamic_cast<const NFA*>(&automaton)) {
    result = nfa->minimal();
  } else {
    throw OrvexGeneralError("Incompatible objects");
  }
  completeMinimalDFA(*result, true);
  return result;
}

}  // namespace

// ---------------------------------------------------------------- minimisation

std::shared_ptr<DFA> DFA::minimal(const std::string& method, bool complete) const {
  std::shared_ptr<DFA> result;
  if (method == "minimalMooreSq" || method == "minimalHopcroft") {
    result = minimalMooreSq();
  } else {
    throw OrvexGeneralError("Unknown minimisation method " + method);
  }
  // A state of the operand named "dead" is an ordinary state here.
  if (complete) completeMinimalDFA(*result, true);
  return result;
}

std::shared_ptr<DFA> DFA::minimalMooreSq() const {
  auto copy = dup();
  // Without an initial state the language is empty; the start added for it
  // merges with every other state that accepts nothing.
  detail::giveEmptyStart(*copy);
  // The sink must not be a state of the operand that merely bears its name.
  copy->complete(detail::unusedName(*copy, DeadName));
  copy->joinStates(classesOf(equivalenceBlocks(*copy)));
  return copy;
}

void DFA::joinStates(std::vector<std::vector<std::size_t>> classes) {
  for (auto& members : classes) std::sort(members.begin(), members.end());
  std::sort(classes.begin(), classes.end());
  std::vector<std::size_t> representative(size(), NoIndex);
  std::vector<std::size_t> replaced;  // in class order
  for (const auto& members : classes) {
    for (std::size_t member : members) _checkIndex(member);
  }
  for (const auto& members : classes) {
    if (members.empty()) continue;
    const std::size_t r = members.front();
    for (std::size_t k = 1; k < members.size(); ++k) {
      if (Initial == members[k]) Initial = r;
      representative[members[k]] = r;
      replaced.push_back(members[k]);
    }
  }
  for (DFAStateDelta& row : delta) {
    for (SymbolTarget& entry : row) {
      if (representative[entry.target] != NoIndex) entry.target = representative[entry.target];
    }
  }
  for (std::size_t s : replaced) {
    const std::size_t r = representative[s];
    for (const SymbolTarget& entry : delta[s]) {
      if (findEntry(r, entry.symbol) == nullptr) delta[r].push_back(entry);
    }
    delta[s].clear();
    Final.erase(s);
  }
  trim();
}

void DFA::completeMinimal() { completeMinimalDFA(*this, false); }

std::shared_ptr<DFA> NFA::minimal() const {
  detail::requireAutomatonRows(*this);
  return reversal()->toDFA()->reversal()->toDFA();
}

// ------------------------------------------------------- canonical form

DFA::Repr DFA::uniqueRepr() const {
  Numbering numbering = numberBreadthFirst(*this);
  Repr repr;
  repr.states = size();
  repr.symbols = Sigma.size();
  repr.finals.assign(size(), false);
  for (std::size_t f : Final) {
    if (numbering.numberOf[f] == NoIndex) throw DFAnotComplete();
    repr.finals[numbering.numberOf[f]] = true;
  }
  repr.rows = std::move(numbering.rows);
  return repr;
}

// --------------------------------------------------------------- equality

bool DFA::equal(const FA& other) const {
  if (!dynamic_cast<const DFA*>(&other) && !dynamic_cast<const NFA*>(&other)) {
    throw OrvexGeneralError("Incompatible objects");
  }
  // Minimisation keeps the alphabets, so they are compared first.
  if (Sigma != other.Sigma) return false;
  const auto left = minimalForComparison(*this);
  const auto right = minimalForComparison(other);
  if (left->size() != right->size() || left->Final.size() != right->Final.size()) return false;
  const Numbering l = numberBreadthFirst(*left);
  const Numbering r = numberBreadthFirst(*right);
  if (l.rows != r.rows) return false;
  // Final parts: the numbers of the final states (reached ones).
  auto finalNumbers = [](const DFA& dfa, const Numbering& numbering) {
    std::vector<std::size_t> out;
    for (std::size_t f : dfa.Final) out.push_back(numbering.numberOf[f]);
    std::sort(out.begin(), out.end());
    return out;
  };
  return finalNumbers(*left, l) == finalNumbers(*right, r);
}

bool NFA::equal(const FA& other) const {
  detail::requireAutomatonRows(*this);
  const auto left = toDFA();
  if (const auto* dfa = dynamic_cast<const DFA*>(&other)) return left->equal(*dfa);
  if (const auto* nfa = dynamic_cast<const NFA*>(&other)) return left->equal(*nfa->toDFA());
  throw OrvexGeneralError("Incompatible objects");
}

bool DFA::universalP(bool minimal) const {
  // Without an initial state nothing is accepted, whatever the states say.
  if (minimal) return Initial.has_value() && size() == 1 && Final.size() == 1;
  const auto reduced = this->minimal();
  return reduced->size() == 1 && reduced->Final.size() == 1;
}

bool NFA::universalP() const {
  detail::requireAutomatonRows(*this);
  return toDFA()->universalP();
}

// ----------------------------------------------------------- Hopcroft-Karp

namespace {

struct IndexVectorHash {
  std::size_t operator()(const std::vector<std::size_t>& v) const {
    std::size_t h = v.size();
    for (std::size_t x : v) h ^= x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
  }
};

// The work of handling one element, and the bytes the union-find and the
// stack spend on it (an element is held in two maps, a list and a pair).
std::size_t workOf(std::size_t) { return 1; }
std::size_t workOf(const std::vector<std::size_t>& set) { return set.size() + 1; }
std::size_t bytesOf(std::size_t) { return 4 * sizeof(std::size_t) + 3 * 48; }
std::size_t bytesOf(const std::vector<std::size_t>& set) {
  return 4 * (sizeof(set) + bytesFor(set.size(), sizeof(std::size_t))) + 3 * 48;
}

// Hopcroft and Karp's test over two automata in one element space: merges the
// classes of the two starts, then of the successors of every merged pair on
// every symbol, and fails as soon as a merged pair differs on finality. Every
// push follows a union of two classes, so the pushes are bounded by the
// number of elements. The elements (subsets, for NFAs) are charged to the
// memory budget as the union-find meets them.
template <class Element, class Classes, class FinalOf, class Successor>
bool mergedRunsAgree(Classes& classes, const Element& p0, const Element& q0, const SymbolSet& sigma, FinalOf finalOf,
                     Successor successor) {
  MemoryCharge charge;
  std::size_t charged = 0;  // elements of the union-find charged so far
  auto rootOf = [&](const Element& x) {
    Element root = classes.find(x);
    if (classes.p.size() > charged) {
      charged = classes.p.size();
      charge.add(bytesOf(x));
    }
    return root;
  };
  rootOf(p0);
  rootOf(q0);
  classes.union_(p0, q0);
  std::vector<std::pair<Element, Element>> stack{{p0, q0}};
  WorkTicker ticker;
  while (!stack.empty()) {
    const auto [p, q] = stack.back();
    stack.pop_back();
    if (finalOf(p) != finalOf(q)) return false;
    for (const std::string& a : sigma) {
      ticker.tick(workOf(p) + workOf(q));
      Element pr = rootOf(successor(p, a));
      Element qr = rootOf(successor(q, a));
      if (pr != qr) {
        classes.union_(pr, qr);
        stack.emplace_back(std::move(pr), std::move(qr));
      }
    }
  }
  return true;
}

}  // namespace

bool DFA::HKeqP(const FA& other, bool strict) const {
  const auto* right = dynamic_cast<const DFA*>(&other);
  if (strict && Sigma != other.Sigma) return false;
  if (size() == 0 || other.size() == 0) throw NFAEmpty();
  if (right == nullptr) throw OrvexError();
  // A side without initial state is the empty language: a copy with a start
  // that accepts nothing (and loops, so no run stops there) stands for it.
  auto started = [](const DFA& dfa, std::shared_ptr<DFA>& holder) -> const DFA& {
    if (dfa.Initial) return dfa;
    holder = dfa.dup();
    detail::giveEmptyStart(*holder);
    return *holder;
  };
  std::shared_ptr<DFA> leftCopy;
  std::shared_ptr<DFA> rightCopy;
  const DFA& l = started(*this, leftCopy);
  const DFA& r = started(*right, rightCopy);
  const std::size_t n = l.size();
  // Both automata share one index space: right states are shifted by n. Each
  // element's own automaton follows from its index, whichever side of a pair
  // it is on.
  auto finalOf = [&](std::size_t x) { return x < n ? l.finalP(x) : r.finalP(x - n); };
  auto successor = [&](std::size_t x, const std::string& a) {
    return x < n ? l.evalSymbol(x, a) : r.evalSymbol(x - n, a) + n;
  };
  UnionFind<std::size_t> classes(true);
  const std::size_t p0 = l.initialIndex();
  const std::size_t q0 = r.initialIndex() + n;
  return mergedRunsAgree(classes, p0, q0, Sigma, finalOf, successor);
}

bool NFA::HKeqP(const NFA& other, bool strict) const {
  detail::requireAutomatonRows(*this);
  detail::requireAutomatonRows(other);
  if (strict && Sigma != other.Sigma) return false;
  if (size() == 0 || other.size() == 0) throw NFAEmpty();
  const std::size_t n = size();
  using Set = std::vector<std::size_t>;
  // A set belongs to the right automaton when its first element is shifted.
  auto isRight = [n](const Set& x) { return !x.empty() && x.front() >= n; };
  auto finalOf = [&](const Set& x) {
    const NFA& owner = isRight(x) ? other : *this;
    const std::size_t shift = isRight(x) ? n : 0;
    return std::any_of(x.begin(), x.end(), [&](std::size_t s) { return owner.finalP(s - shift); });
  };
  auto successor = [&](const Set& x, const std::string& a) {
    const NFA& owner = isRight(x) ? other : *this;
    const std::size_t shift = isRight(x) ? n : 0;
    IndexSet local;
    for (std::size_t s : x) local.insert(s - shift);
    Set out;
    for (std::size_t s : owner.evalSymbol(local, a)) out.push_back(s + shift);
    return out;
  };
  auto shifted = [](const IndexSet& set, std::size_t shift) {
    Set out;
    for (std::size_t s : set) out.push_back(s + shift);
    return out;
  };
  // evalSymbol takes its set as closed, so the start sets are closed first.
  const Set p0 = shifted(epsilonClosure(Initial), 0);
  const Set q0 = shifted(other.epsilonClosure(other.Initial), n);
  UnionFind<Set, IndexVectorHash> classes(true);
  // The elements are the finitely many subsets, so the test ends.
  return mergedRunsAgree(classes, p0, q0, Sigma, finalOf, successor);
}

}  // namespace orvex
