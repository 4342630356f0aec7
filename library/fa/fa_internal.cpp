// Flat views of automata used by the hot loops of the automaton module.
// Each view is built in one pass over the transitions; lookups in it are
// array accesses (DenseDFA) or short scans of sorted rows (CompiledNFA).
// Tested through tests/library/fa_determinize_test.cpp and the other fa suites.
#include "fa/fa_internal.h"

#include <algorithm>
#include <limits>

#include "common/errors.h"
#include "common/symbols.h"

namespace orvex::detail {

void requireAutomatonRows(const NFA& nfa) {
  // Every automaton keeps one row per state; a transducer keeps none here.
  if (nfa.delta.size() != nfa.size()) throw OrvexGeneralError("Incompatible objects");
}

StateName unusedName(const FA& fa, const std::string& base) {
  // Each candidate taken is the name of a different state, so at most
  // size() + 1 candidates are tried.
  std::string text = base;
  while (fa.findState(StateName(text))) text += '+';
  return StateName(text);
}

void giveEmptyStart(DFA& dfa) {
  if (dfa.Initial) return;
  const std::size_t start = dfa.addState();
  for (const std::string& symbol : dfa.Sigma) dfa.delta[start].push_back(SymbolTarget{symbol, start});
  dfa.setInitial(start);
}

std::size_t bytesFor(std::size_t count, std::size_t each) {
  constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
  // With each zero the product is zero, and the test also avoids dividing by zero. Otherwise count
  // > max / each means count * each would pass the largest size_t, so the largest value is
  // returned instead of a wrapped small one.
  if (each != 0 && count > kMost / each) return kMost;
  return count * each;
}

std::size_t SymbolIds::id(const std::string& symbol) const {
  // Binary search, so the symbol list must stay sorted and unique. The index of the match is its
  // id.
  const auto at = std::lower_bound(symbols_.begin(), symbols_.end(), symbol);
  if (at == symbols_.end() || *at != symbol) return NoIndex;
  return static_cast<std::size_t>(at - symbols_.begin());
}

DenseDFA denseTable(const DFA& dfa, const SymbolIds& ids, MemoryCharge& charge) {
  DenseDFA table;
  table.states = dfa.size();
  table.symbolCount = ids.count();
  // The inner bytesFor saturates states * symbols before it is scaled by the word size. The charge
  // comes before the table is allocated.
  charge.add(bytesFor(bytesFor(table.states, table.symbolCount), sizeof(std::size_t)));
  // Every cell starts as NoIndex, so a symbol the state has no transition on reads as undefined.
  table.next.assign(table.states * table.symbolCount, NoIndex);
  WorkTicker ticker;
  for (std::size_t s = 0; s < dfa.size(); ++s) {
    // The +1 makes a state with an empty row still cost one tick.
    ticker.tick(dfa.delta[s].size() + 1);
    for (const SymbolTarget& entry : dfa.delta[s]) {
      const std::size_t id = ids.id(entry.symbol);
      // Labels without an id are dropped, so the table covers only the listed symbols.
      if (id != NoIndex) table.next[s * table.symbolCount + id] = entry.target;
    }
  }
  return table;
}

const CompiledNFA::Entry* CompiledNFA::find(std::size_t state, std::size_t id) const {
  // Rows are sorted by id in compileNFA, so the scan can stop at the first larger id. rowStart
  // needs size()+1 offsets.
  for (std::size_t k = rowStart[state]; k < rowStart[state + 1]; ++k) {
    if (entries[k].id == id) return &entries[k];
    if (entries[k].id > id) break;
  }
  return nullptr;
}

std::size_t CompiledNFA::bytes() const {
  // Capacities are counted rather than sizes, because reserved space is held even when unused.
  return (rowStart.capacity() + targets.capacity() + epsStart.capacity() + epsTargets.capacity()) *
             sizeof(std::size_t) +
         entries.capacity() * sizeof(Entry);
}

CompiledNFA compileNFA(const NFA& nfa, const SymbolIds& ids) {
  requireAutomatonRows(nfa);
  CompiledNFA out;
  const std::size_t n = nfa.size();
  out.rowStart.reserve(n + 1);
  out.epsStart.reserve(n + 1);
  // The leading 0 lets row s be read as [rowStart[s], rowStart[s+1]) for s = 0 too.
  out.rowStart.push_back(0);
  out.epsStart.push_back(0);
  WorkTicker ticker;
  for (std::size_t s = 0; s < n; ++s) {
    const std::size_t first = out.entries.size();
    for (const LabelTargets& entry : nfa.delta[s]) {
      ticker.tick(entry.targets.size());
      if (entry.label == Epsilon) {
        out.epsTargets.insert(out.epsTargets.end(), entry.targets.begin(), entry.targets.end());
        // hasEpsilon is set only when some Epsilon entry has a target, so closeEpsilon can skip
        // the whole scan otherwise.
        out.hasEpsilon = out.hasEpsilon || !entry.targets.empty();
        continue;
      }
      const std::size_t id = ids.id(entry.label);
      if (id == NoIndex) continue;
      const std::size_t begin = out.targets.size();
      out.targets.insert(out.targets.end(), entry.targets.begin(), entry.targets.end());
      out.entries.push_back(CompiledNFA::Entry{id, begin, out.targets.size()});
    }
    // Only this state's slice is sorted. Each entry carries its own begin and end into targets, so
    // reordering keeps them valid. For example, labels with ids 1 then 0 end up as ids 0, 1.
    std::sort(out.entries.begin() + static_cast<std::ptrdiff_t>(first), out.entries.end(),
              [](const CompiledNFA::Entry& a, const CompiledNFA::Entry& b) { return a.id < b.id; });
    out.rowStart.push_back(out.entries.size());
    out.epsStart.push_back(out.epsTargets.size());
  }
  return out;
}

void closeEpsilon(const CompiledNFA& nfa, std::vector<std::size_t>& states, std::vector<char>& in,
                  WorkTicker& ticker) {
  // Precondition: `in` is sized to the states and marks exactly those already in the list.
  if (!nfa.hasEpsilon) return;
  // Every state enters the list once, so the scan ends.
  for (std::size_t pos = 0; pos < states.size(); ++pos) {
    // Indexing by position, not by iterator, lets the list grow while it is scanned, since
    // push_back may reallocate.
    const std::size_t s = states[pos];
    ticker.tick(nfa.epsStart[s + 1] - nfa.epsStart[s] + 1);
    for (std::size_t k = nfa.epsStart[s]; k < nfa.epsStart[s + 1]; ++k) {
      const std::size_t t = nfa.epsTargets[k];
      if (!in[t]) {
        in[t] = 1;
        states.push_back(t);
      }
    }
  }
}

void setDefaultStates(FA& fa, std::size_t count) {
  std::vector<StateName> names;
  names.reserve(count);
  WorkTicker ticker;
  for (std::size_t i = 0; i < count; ++i) {
    ticker.tick();
    names.emplace_back(std::to_string(i));
  }
  // All names are set in one call rather than by adding states one at a time.
  fa._setStates(std::move(names));
}

void missingSymbols(const DFAStateDelta& row, const SymbolSet& sigma, std::vector<const std::string*>& out) {
  out.clear();
  std::vector<const std::string*> present;
  present.reserve(row.size());
  for (const SymbolTarget& entry : row) present.push_back(&entry.symbol);
  // Pointers are sorted by the text they point to, so one forward walk can merge them with sigma.
  // That walk only advances, so it needs sigma to iterate in ascending order.
  std::sort(present.begin(), present.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  auto next = present.begin();
  for (const std::string& symbol : sigma) {
    while (next != present.end() && **next < symbol) ++next;
    if (next != present.end() && **next == symbol) continue;
    // The pointers point into sigma and stay usable only while sigma is unchanged.
    out.push_back(&symbol);
  }
}

}  // namespace orvex::detail
