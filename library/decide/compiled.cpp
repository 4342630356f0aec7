// Compilation of languages and transducers into the integer form of the
// decision searches.
//
// A language goes through four steps, each linear in what it reads except
// the subset construction: read the rows (Epsilon arcs included), replace
// Epsilon arcs by the arcs of each state's epsilon closure, keep the useful
// states, and, when no cycle is left (a finite language), determinize and
// merge states with equal futures in reverse topological order. The subset
// construction of a finite language is bounded: past a few times the
// automaton's own size it is abandoned and the searches run on the
// nondeterministic automaton, which is just as correct.
// Tested by tests/library/decide_test.cpp.
#include "decide/compiled.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "common/errors.h"
#include "common/symbols.h"
#include "decide/reverse_arcs.h"
#include "fl/adfa.h"

namespace orvex::decide {

SymbolTable::SymbolTable() : texts_{Epsilon} { ids_.emplace(Epsilon, kEpsilon); }

std::uint32_t SymbolTable::idOf(const std::string& label) {
  const auto [it, added] = ids_.emplace(label, static_cast<std::uint32_t>(texts_.size()));
  if (added) texts_.push_back(label);
  return it->second;
}

std::span<const CompiledAutomaton::Arc> CompiledAutomaton::on(std::uint32_t s, std::uint32_t symbol) const {
  const Arc* begin = arcs.data() + rowStart[s];
  const Arc* end = arcs.data() + rowStart[s + 1];
  const Arc* first = std::lower_bound(begin, end, symbol, [](const Arc& a, std::uint32_t x) { return a.symbol < x; });
  const Arc* last = first;
  while (last != end && last->symbol == symbol) ++last;
  return {first, last};
}

std::size_t CompiledAutomaton::bytes() const {
  return rowStart.capacity() * sizeof(std::uint32_t) + arcs.capacity() * sizeof(Arc) +
         initial.capacity() * sizeof(std::uint32_t) + final.capacity();
}

std::size_t CompiledTransducer::bytes() const {
  return rowStart.capacity() * sizeof(std::uint32_t) + arcs.capacity() * sizeof(Arc) +
         initial.capacity() * sizeof(std::uint32_t) + final.capacity();
}

namespace {

using Arc = CompiledAutomaton::Arc;

bool arcLess(const Arc& a, const Arc& b) { return a.symbol != b.symbol ? a.symbol < b.symbol : a.target < b.target; }
bool arcEqual(const Arc& a, const Arc& b) { return a.symbol == b.symbol && a.target == b.target; }

// Appends rows one at a time, each sorted and without repeats.
class RowWriter {
 public:
  explicit RowWriter(CompiledAutomaton& into) : into_(into) { into_.rowStart.assign(1, 0); }
  // Ends the current row with the given arcs (sorted here).
  void endRow(std::vector<Arc>& arcs, bool final) {
    std::sort(arcs.begin(), arcs.end(), arcLess);
    arcs.erase(std::unique(arcs.begin(), arcs.end(), arcEqual), arcs.end());
    into_.arcs.insert(into_.arcs.end(), arcs.begin(), arcs.end());
    into_.rowStart.push_back(static_cast<std::uint32_t>(into_.arcs.size()));
    into_.final.push_back(final ? 1 : 0);
    ticker_.tick(arcs.size() + 1);
  }

 private:
  CompiledAutomaton& into_;
  WorkTicker ticker_;
};

std::uint32_t index32(std::size_t index) {
  if (index >= UINT32_MAX) throw MemoryBudgetExceeded();
  return static_cast<std::uint32_t>(index);
}

// The automaton's rows as read, Epsilon arcs (symbol 0) included.
CompiledAutomaton readRows(const FA& automaton, SymbolTable& symbols) {
  if (dynamic_cast<const Transducer*>(&automaton) != nullptr) throw OrvexGeneralError("Incompatible objects");
  CompiledAutomaton out;
  RowWriter writer(out);
  std::vector<Arc> row;
  if (const auto* nfa = dynamic_cast<const NFA*>(&automaton)) {
    for (std::size_t s = 0; s < nfa->size(); ++s) {
      row.clear();
      for (const LabelTargets& entry : nfa->delta[s]) {
        const std::uint32_t symbol = symbols.idOf(entry.label);
        for (std::size_t t : entry.targets) row.push_back(Arc{symbol, index32(t)});
      }
      writer.endRow(row, nfa->finalP(s));
    }
    for (std::size_t i : nfa->Initial) out.initial.push_back(index32(i));
    return out;
  }
  if (const auto* dfa = dynamic_cast<const DFA*>(&automaton)) {
    for (std::size_t s = 0; s < dfa->size(); ++s) {
      row.clear();
      for (const SymbolTarget& arc : dfa->delta[s]) row.push_back(Arc{symbols.idOf(arc.symbol), index32(arc.target)});
      writer.endRow(row, dfa->finalP(s));
    }
    if (dfa->Initial && *dfa->Initial < dfa->size()) out.initial.push_back(index32(*dfa->Initial));
    return out;
  }
  throw OrvexGeneralError("Incompatible objects");
}

bool hasEpsilonArcs(const CompiledAutomaton& a) {
  return std::any_of(a.arcs.begin(), a.arcs.end(), [](const Arc& arc) { return arc.symbol == SymbolTable::kEpsilon; });
}

// Every state gets the symbol arcs of its epsilon closure and is final when
// its closure holds a final state.
CompiledAutomaton withoutEpsilon(const CompiledAutomaton& a) {
  CompiledAutomaton out;
  RowWriter writer(out);
  const std::size_t n = a.size();
  std::vector<std::uint32_t> stamp(n, UINT32_MAX);  // last state whose closure met it
  std::vector<std::uint32_t> stack;                 // closure members still to scan; each once per state
  std::vector<Arc> row;
  for (std::uint32_t s = 0; s < n; ++s) {
    row.clear();
    bool final = false;
    stamp[s] = s;
    stack.assign(1, s);
    while (!stack.empty()) {
      const std::uint32_t u = stack.back();
      stack.pop_back();
      final = final || a.final[u];
      for (const Arc& arc : a.row(u)) {
        if (arc.symbol != SymbolTable::kEpsilon) {
          row.push_back(arc);
        } else if (stamp[arc.target] != s) {
          stamp[arc.target] = s;
          stack.push_back(arc.target);
        }
      }
    }
    writer.endRow(row, final);
  }
  out.initial = a.initial;
  return out;
}

// The states reachable from the initial ones and reaching a final one.
std::vector<char> usefulStates(const CompiledAutomaton& a) {
  const std::size_t n = a.size();
  WorkTicker ticker;
  std::vector<char> reached(n, 0);
  std::vector<std::uint32_t> stack;  // each state pushed once
  for (std::uint32_t i : a.initial) {
    if (!reached[i]) {
      reached[i] = 1;
      stack.push_back(i);
    }
  }
  std::vector<std::uint32_t> order;
  while (!stack.empty()) {
    const std::uint32_t s = stack.back();
    stack.pop_back();
    order.push_back(s);
    for (const Arc& arc : a.row(s)) {
      ticker.tick();
      if (!reached[arc.target]) {
        reached[arc.target] = 1;
        stack.push_back(arc.target);
      }
    }
  }
  // Predecessor lists of the reached part, for the backward pass.
  const ReverseArcs<std::uint32_t> preds = reverseArcs<std::uint32_t>(n, [&](auto emit) {
    for (std::uint32_t s : order) {
      for (const Arc& arc : a.row(s)) emit(arc.target, s);
    }
  });
  std::vector<char> useful(n, 0);
  for (std::uint32_t s : order) {
    if (a.final[s]) {
      useful[s] = 1;
      stack.push_back(s);
    }
  }
  while (!stack.empty()) {
    const std::uint32_t s = stack.back();
    stack.pop_back();
    for (std::uint32_t source : preds.into(s)) {
      ticker.tick();
      if (!useful[source]) {
        useful[source] = 1;
        stack.push_back(source);
      }
    }
  }
  return useful;
}

// The automaton restricted to the kept states, renumbered in order.
CompiledAutomaton keepStates(const CompiledAutomaton& a, const std::vector<char>& keep) {
  std::vector<std::uint32_t> newIndex(a.size(), UINT32_MAX);
  std::uint32_t next = 0;
  for (std::size_t s = 0; s < a.size(); ++s) {
    if (keep[s]) newIndex[s] = next++;
  }
  CompiledAutomaton out;
  RowWriter writer(out);
  std::vector<Arc> row;
  for (std::size_t s = 0; s < a.size(); ++s) {
    if (!keep[s]) continue;
    row.clear();
    for (const Arc& arc : a.row(static_cast<std::uint32_t>(s))) {
      if (keep[arc.target]) row.push_back(Arc{arc.symbol, newIndex[arc.target]});
    }
    writer.endRow(row, a.final[s]);
  }
  for (std::uint32_t i : a.initial) {
    if (keep[i]) out.initial.push_back(newIndex[i]);
  }
  return out;
}

// The states in an order where every arc goes forward, or an empty list
// when the automaton has a cycle.

// Distinct signatures (lists of numbers), each numbered when first added:
// the lists live end to end in one arena, an open-addressing table of list
// numbers finds them by hash.
class SignatureTable {
 public:
  explicit SignatureTable(std::size_t expected, MemoryCharge& charge) : charge_(charge) {
    std::size_t slots = 1024;
    while (slots < 2 * expected) slots *= 2;
    charge_.add(slots * sizeof(std::uint32_t));
    slots_.assign(slots, kEmpty);
  }
  // The number of the signature, numbering it when new.
  std::uint32_t numberOf(const std::vector<std::uint32_t>& signature) {
    const std::uint64_t hash = hashOf(signature);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    for (; slots_[at] != kEmpty; at = (at + 1) & mask) {
      if (equal(slots_[at], signature)) return slots_[at];
    }
    const auto number = static_cast<std::uint32_t>(starts_.size());
    charge_.add((signature.size() + 1) * sizeof(std::uint32_t));
    starts_.push_back(static_cast<std::uint32_t>(arena_.size()));
    arena_.insert(arena_.end(), signature.begin(), signature.end());
    slots_[at] = number;
    if (2 * starts_.size() > slots_.size()) grow();
    return number;
  }
  std::size_t size() const { return starts_.size(); }
  std::size_t totalLength() const { return arena_.size(); }
  // A copy of the signature with the given number.
  std::vector<std::uint32_t> signature(std::uint32_t number) const {
    const auto begin = arena_.begin() + starts_[number];
    return {begin, begin + static_cast<std::ptrdiff_t>(lengthOf(number))};
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  static std::uint64_t hashOf(const std::uint32_t* items, std::size_t count) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ count;
    for (std::size_t k = 0; k < count; ++k) h = (h ^ items[k]) * 0xff51afd7ed558ccdULL;
    return h ^ (h >> 31);
  }
  static std::uint64_t hashOf(const std::vector<std::uint32_t>& items) { return hashOf(items.data(), items.size()); }

  std::size_t lengthOf(std::uint32_t number) const {
    const std::size_t end = number + 1 < starts_.size() ? starts_[number + 1] : arena_.size();
    return end - starts_[number];
  }
  bool equal(std::uint32_t number, const std::vector<std::uint32_t>& signature) const {
    return lengthOf(number) == signature.size() &&
           std::equal(signature.begin(), signature.end(), arena_.begin() + starts_[number]);
  }
  void grow() {
    charge_.add(slots_.size() * sizeof(std::uint32_t));
    slots_.assign(2 * slots_.size(), kEmpty);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t number = 0; number < starts_.size(); ++number) {
      std::size_t at = static_cast<std::size_t>(hashOf(arena_.data() + starts_[number], lengthOf(number))) & mask;
      while (slots_[at] != kEmpty) at = (at + 1) & mask;
      slots_[at] = number;
    }
  }

  MemoryCharge& charge_;
  std::vector<std::uint32_t> arena_;   // the signatures, end to end
  std::vector<std::uint32_t> starts_;  // signature number -> its start in the arena
  std::vector<std::uint32_t> slots_;   // hash table of signature numbers; at most half full
};

// The subset construction of an acyclic automaton (it ends: a subset holds
// states reached by words of one length). Gives up, returning false, once the
// subsets hold more members than `memberBound`.
bool determinizeAcyclic(const CompiledAutomaton& a, std::size_t memberBound, CompiledAutomaton& out,
                        MemoryCharge& charge) {
  if (a.initial.empty()) return false;
  SignatureTable subsets(a.size(), charge);  // subset -> its state, in creation order
  subsets.numberOf(a.initial);
  out = CompiledAutomaton{};
  out.initial.push_back(0);
  RowWriter writer(out);
  std::vector<Arc> gathered;
  std::vector<Arc> row;
  std::vector<std::uint32_t> targets;
  for (std::uint32_t d = 0; d < subsets.size(); ++d) {
    if (subsets.totalLength() > memberBound) return false;
    gathered.clear();
    bool final = false;
    for (std::uint32_t s : subsets.signature(d)) {
      final = final || a.final[s];
      const auto r = a.row(s);
      gathered.insert(gathered.end(), r.begin(), r.end());
    }
    std::sort(gathered.begin(), gathered.end(), arcLess);
    gathered.erase(std::unique(gathered.begin(), gathered.end(), arcEqual), gathered.end());
    row.clear();
    for (std::size_t k = 0; k < gathered.size();) {
      targets.clear();
      const std::uint32_t symbol = gathered[k].symbol;
      for (; k < gathered.size() && gathered[k].symbol == symbol; ++k) targets.push_back(gathered[k].target);
      row.push_back(Arc{symbol, subsets.numberOf(targets)});
    }
    writer.endRow(row, final);
  }
  return true;
}

// Merges the states of an acyclic deterministic automaton that accept the
// same words: in reverse topological order a state's class is fixed by its
// finality and the classes of its targets, all known by then.
// The minimal automaton, its states numbered targets first (in reverse
// topological order). An automaton known to be minimal is only renumbered
// that way, which gives the same result without comparing any states.
CompiledAutomaton minimizeAcyclic(const CompiledAutomaton& a, const std::vector<std::uint32_t>& order,
                                  MemoryCharge& charge, bool knownMinimal = false) {
  const std::size_t n = a.size();
  std::vector<std::uint32_t> classOf(n, 0);
  std::vector<std::uint32_t> representative;  // class -> one of its states
  std::optional<SignatureTable> classes;
  if (!knownMinimal) classes.emplace(n, charge);
  std::vector<std::uint32_t> signature;
  WorkTicker ticker;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const std::uint32_t s = *it;
    ticker.tick();
    if (knownMinimal) {
      classOf[s] = static_cast<std::uint32_t>(representative.size());
    } else {
      signature.assign(1, a.final[s] ? 1u : 0u);
      for (const Arc& arc : a.row(s)) {
        signature.push_back(arc.symbol);
        signature.push_back(classOf[arc.target]);
      }
      ticker.tick(signature.size());
      classOf[s] = classes->numberOf(signature);
    }
    if (classOf[s] == representative.size()) representative.push_back(s);
  }
  CompiledAutomaton out;
  RowWriter writer(out);
  std::vector<Arc> row;
  for (std::uint32_t s : representative) {
    row.clear();
    for (const Arc& arc : a.row(s)) row.push_back(Arc{arc.symbol, classOf[arc.target]});
    writer.endRow(row, a.final[s]);
  }
  out.initial.push_back(classOf[a.initial.front()]);
  return out;
}

// Whether the automaton was built minimal, as the reader builds a typed list
// of words; trimming keeps it minimal.
bool builtMinimal(const FA& automaton) {
  const auto* adfa = dynamic_cast<const ADFA*>(&automaton);
  return adfa != nullptr && adfa->Minimal;
}

}  // namespace

std::vector<std::uint32_t> topologicalOrder(const CompiledAutomaton& a) {
  const std::size_t n = a.size();
  std::vector<std::uint32_t> inDegree(n, 0);
  for (const Arc& arc : a.arcs) ++inDegree[arc.target];
  std::vector<std::uint32_t> order;
  order.reserve(n);
  for (std::uint32_t s = 0; s < n; ++s) {
    if (inDegree[s] == 0) order.push_back(s);
  }
  WorkTicker ticker;
  for (std::size_t head = 0; head < order.size(); ++head) {
    for (const Arc& arc : a.row(order[head])) {
      ticker.tick();
      if (--inDegree[arc.target] == 0) order.push_back(arc.target);
    }
  }
  if (order.size() != n) order.clear();
  return order;
}

bool deterministicP(const CompiledAutomaton& a) {
  if (a.initial.size() > 1) return false;
  for (std::uint32_t s = 0; s < a.size(); ++s) {
    const auto row = a.row(s);
    for (std::size_t k = 1; k < row.size(); ++k) {
      if (row[k].symbol == row[k - 1].symbol) return false;
    }
  }
  return true;
}

CompiledAutomaton compileTrimmedLanguage(const FA& automaton, SymbolTable& symbols, MemoryCharge& charge) {
  CompiledAutomaton rows = readRows(automaton, symbols);
  charge.add(rows.bytes());
  if (hasEpsilonArcs(rows)) {
    rows = withoutEpsilon(rows);
    charge.add(rows.bytes());
  }
  return keepStates(rows, usefulStates(rows));
}

CompiledAutomaton compileLanguage(const FA& automaton, SymbolTable& symbols, MemoryCharge& charge) {
  CompiledAutomaton trimmed = compileTrimmedLanguage(automaton, symbols, charge);
  const std::vector<std::uint32_t> order = topologicalOrder(trimmed);
  if (order.empty()) return trimmed;  // no state, or a cycle: an infinite language
  if (deterministicP(trimmed)) return minimizeAcyclic(trimmed, order, charge, builtMinimal(automaton));
  // A few times the automaton's own size: enough for lists of words, whose
  // subsets are the words sharing a prefix.
  const std::size_t memberBound = 8 * (trimmed.arcs.size() + trimmed.size()) + 1024;
  CompiledAutomaton deterministic;
  if (!determinizeAcyclic(trimmed, memberBound, deterministic, charge)) return trimmed;
  return minimizeAcyclic(deterministic, topologicalOrder(deterministic), charge);
}

CompiledAutomaton readLanguageRows(const FA& automaton, SymbolTable& symbols, MemoryCharge& charge) {
  CompiledAutomaton rows = readRows(automaton, symbols);
  charge.add(rows.bytes());
  return rows;
}

std::vector<std::uint32_t> reachableSymbols(const FA& automaton, SymbolTable& symbols, MemoryCharge& charge) {
  const CompiledAutomaton rows = readRows(automaton, symbols);
  charge.add(rows.bytes() + rows.size());
  std::vector<char> seen(rows.size(), 0);
  std::vector<std::uint32_t> work;  // each state enters once
  for (std::uint32_t i : rows.initial) {
    if (!seen[i]) {
      seen[i] = 1;
      work.push_back(i);
    }
  }
  std::vector<char> met(symbols.size(), 0);
  std::vector<std::uint32_t> found;
  WorkTicker ticker;
  while (!work.empty()) {
    const std::uint32_t s = work.back();
    work.pop_back();
    for (const Arc& arc : rows.row(s)) {
      ticker.tick();
      if (arc.symbol != SymbolTable::kEpsilon && !met[arc.symbol]) {
        met[arc.symbol] = 1;
        found.push_back(arc.symbol);
      }
      if (!seen[arc.target]) {
        seen[arc.target] = 1;
        work.push_back(arc.target);
      }
    }
  }
  charge.setTo(charge.bytes() - rows.bytes() - rows.size());
  return found;
}

CompiledTransducer compileTransducer(const Transducer& transducer, SymbolTable& symbols, MemoryCharge& charge) {
  using TArc = CompiledTransducer::Arc;
  CompiledTransducer out;
  out.rowStart.assign(1, 0);
  WorkTicker ticker;
  std::vector<TArc> row;
  for (std::size_t s = 0; s < transducer.size(); ++s) {
    row.clear();
    for (const TransducerArc& arc : transducer.delta[s]) {
      row.push_back(TArc{symbols.idOf(arc.input), symbols.idOf(arc.output), index32(arc.target)});
    }
    ticker.tick(row.size() + 1);
    const auto key = [](const TArc& x) { return std::tie(x.input, x.output, x.target); };
    std::sort(row.begin(), row.end(), [&](const TArc& x, const TArc& y) { return key(x) < key(y); });
    row.erase(std::unique(row.begin(), row.end(), [&](const TArc& x, const TArc& y) { return key(x) == key(y); }),
              row.end());
    out.arcs.insert(out.arcs.end(), row.begin(), row.end());
    out.rowStart.push_back(static_cast<std::uint32_t>(out.arcs.size()));
    out.final.push_back(transducer.finalP(s) ? 1 : 0);
  }
  for (std::size_t i : transducer.Initial) out.initial.push_back(index32(i));
  charge.add(out.bytes());
  return out;
}

}  // namespace orvex::decide
