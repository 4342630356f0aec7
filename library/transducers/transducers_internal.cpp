// Flat views and small helpers shared by the transducer products and the
// square. A view is built in one pass over the object plus a sort of each
// row, so later loops compare integer label ids instead of texts.
// Tested through tests/library/transducers_products_test.cpp and
// transducers_witness_test.cpp.
#include "transducers/transducers_internal.h"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

#include "common/errors.h"
#include "common/budget.h"
#include "common/symbols.h"

namespace orvex::detail {

// Each quote or backslash gets a backslash before it and the whole is wrapped in single quotes, so
// the label a'b becomes 'a\'b'.
std::string quotedLabel(const std::string& label) {
  std::string out = "'";
  for (char c : label) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

// Epsilon is added before sorting so that epsilon() always has an id. The sort and erase of
// adjacent repeats give each text one id in text order: {"b", "a", "b"} yields "a" and "b" once
// each, with Epsilon sorted among them.
LabelTable::LabelTable(std::vector<std::string> labels) : labels_(std::move(labels)) {
  labels_.push_back(Epsilon);
  std::sort(labels_.begin(), labels_.end());
  labels_.erase(std::unique(labels_.begin(), labels_.end()), labels_.end());
  // The cast below narrows positions to 32 bits, so every position must fit in a uint32_t.
  if (labels_.size() > std::numeric_limits<std::uint32_t>::max()) throw OrvexGeneralError("Too many labels");
  ids_.reserve(labels_.size());
  for (std::size_t k = 0; k < labels_.size(); ++k) ids_.emplace(labels_[k], static_cast<std::uint32_t>(k));
  // This lookup cannot miss, because Epsilon was pushed into labels_ before the sort.
  epsilon_ = ids_.at(Epsilon);
}

// at() throws std::out_of_range for an unknown label and never inserts one, so ids stay fixed
// after construction.
std::uint32_t LabelTable::id(const std::string& label) const { return ids_.at(label); }

namespace {

// Adds a label unless it equals the previous one (rows keep equal labels
// together, so this drops most repeats before the final sort).
void addLabel(const std::string& label, std::vector<std::string>& out) {
  if (out.empty() || out.back() != label) out.push_back(label);
}

}  // namespace

// Appends to out without clearing it, so the labels of several operands can go into one list.
// Order and repeats do not matter, since LabelTable sorts and removes duplicates.
void collectLabels(const Transducer& t, std::vector<std::string>& out) {
  out.insert(out.end(), t.Sigma.begin(), t.Sigma.end());
  out.insert(out.end(), t.Output.begin(), t.Output.end());
  // The alphabets normally hold every label; the arcs are read too so that a
  // hand-edited row cannot carry an unknown label.
  for (const TransducerRow& row : t.delta) {
    for (const TransducerArc& arc : row) {
      // Epsilon is left out because LabelTable always adds it itself.
      if (arc.input != Epsilon && t.Sigma.count(arc.input) == 0) addLabel(arc.input, out);
      if (arc.output != Epsilon && t.Output.count(arc.output) == 0) addLabel(arc.output, out);
    }
  }
}

void collectLabels(const NFA& a, std::vector<std::string>& out) {
  out.insert(out.end(), a.Sigma.begin(), a.Sigma.end());
  for (const NFAStateDelta& row : a.delta) {
    for (const LabelTargets& entry : row) {
      if (entry.label != Epsilon && a.Sigma.count(entry.label) == 0) addLabel(entry.label, out);
    }
  }
}

// Every state's groups point into one shared targets array, and rowStart[s] to rowStart[s+1]
// delimits its groups. Entries with no targets produce no group.
FlatAutomaton flattenAutomaton(const NFA& a, const LabelTable& labels, bool epsilonLoops) {
  FlatAutomaton out;
  const std::size_t n = a.size();
  out.rowStart.reserve(n + 1);
  out.rowStart.push_back(0);
  const std::uint32_t eps = labels.epsilon();
  WorkTicker ticker;
  for (std::size_t s = 0; s < n; ++s) {
    ticker.tick();
    const std::size_t first = out.groups.size();
    bool hasEpsilon = false;
    for (const LabelTargets& entry : a.delta[s]) {
      if (entry.targets.empty()) continue;
      const std::uint32_t key = labels.id(entry.label);
      const std::size_t begin = out.targets.size();
      out.targets.insert(out.targets.end(), entry.targets.begin(), entry.targets.end());
      if (epsilonLoops && key == eps) {
        hasEpsilon = true;
        // The loop joins the tail just appended; keep it sorted and unique.
        out.targets.push_back(s);
        std::sort(out.targets.begin() + static_cast<std::ptrdiff_t>(begin), out.targets.end());
        out.targets.erase(std::unique(out.targets.begin() + static_cast<std::ptrdiff_t>(begin), out.targets.end()),
                          out.targets.end());
      }
      out.groups.push_back(FlatAutomaton::Group{key, begin, out.targets.size()});
    }
    // A state with no Epsilon entry gets a new group whose only target is the state itself.
    if (epsilonLoops && !hasEpsilon) {
      out.targets.push_back(s);
      out.groups.push_back(FlatAutomaton::Group{eps, out.targets.size() - 1, out.targets.size()});
    }
    // Only this state's groups are sorted. Ids follow text order, so the groups come out in label
    // order, which is what forEachCommonLabel's merge needs.
    std::sort(out.groups.begin() + static_cast<std::ptrdiff_t>(first), out.groups.end(),
              [](const FlatAutomaton::Group& x, const FlatAutomaton::Group& y) { return x.key < y.key; });
    out.rowStart.push_back(out.groups.size());
  }
  return out;
}

// Each arc becomes a (key, other, target) tuple. The sort and unique merge equal arcs, and runs of
// equal key then become groups.
FlatTransducer flattenTransducer(const Transducer& t, const LabelTable& labels, bool byOutput, bool epsilonLoops) {
  FlatTransducer out;
  const std::size_t n = t.size();
  out.rowStart.reserve(n + 1);
  out.rowStart.push_back(0);
  out.arcs.reserve(t.countTransitions() + (epsilonLoops ? n : 0));
  const std::uint32_t eps = labels.epsilon();
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::size_t>> row;  // (key, other, target), reused
  WorkTicker ticker;
  for (std::size_t s = 0; s < n; ++s) {
    ticker.tick();
    row.clear();
    for (const TransducerArc& arc : t.delta[s]) {
      const std::uint32_t in = labels.id(arc.input);
      const std::uint32_t out = labels.id(arc.output);
      row.emplace_back(byOutput ? out : in, byOutput ? in : out, arc.target);
    }
    // If the row already has an Epsilon/Epsilon self-loop, the unique below removes the repeat.
    if (epsilonLoops) row.emplace_back(eps, eps, s);
    std::sort(row.begin(), row.end());
    row.erase(std::unique(row.begin(), row.end()), row.end());
    for (const auto& [key, other, target] : row) {
      // A new group starts when this row has none yet or the key changes. For example, the sorted
      // tuples (1,3,5), (1,4,2), (2,3,0) give a key-1 group over arcs [0,2) and a key-2 group over
      // [2,3).
      if (out.groups.size() == out.rowStart.back() || out.groups.back().key != key) {
        out.groups.push_back(FlatTransducer::Group{key, out.arcs.size(), out.arcs.size()});
      }
      out.arcs.push_back(FlatTransducer::Arc{other, target});
      out.groups.back().end = out.arcs.size();
    }
    out.rowStart.push_back(out.groups.size());
  }
  return out;
}

// The division keeps the size test free of overflow. With 200 by 300 pairs (60000) the table is
// dense; with 300 by 300 (90000) it is hashed. A zero count always selects the hash with 1024
// slots.
PairIndex::PairIndex(std::size_t left, std::size_t right)
    : width_(right), dense_(left != 0 && right != 0 && left <= kDenseLimit / right) {
  if (dense_) {
    table_.assign(left * right, NoIndex);
  } else {
    slots_.resize(1024);
  }
}

// The mask needs a power-of-two size: it starts at 1024 and only doubles. The probe ends because
// set keeps the table at most half full, so an empty slot always exists.
std::size_t PairIndex::slotOf(std::uint64_t key) const {
  // Fibonacci hashing spreads the consecutive keys of one row apart.
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> 20) & mask;
  while (slots_[at].key != kEmptyKey && slots_[at].key != key) at = (at + 1) & mask;
  return at;
}

// used_ is left unchanged, since the same keys are simply reinserted into twice as many slots.
void PairIndex::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.key != kEmptyKey) slots_[slotOf(slot.key)] = slot;
  }
}

// Pairs are keyed as l * width_ + r, so with width 10 the pair (3,4) is key 34. An absent pair
// yields NoIndex, from the dense fill or from an empty slot's default.
std::size_t PairIndex::find(std::size_t l, std::size_t r) const {
  const std::uint64_t key = static_cast<std::uint64_t>(l) * width_ + r;
  if (dense_) return table_[key];
  return slots_[slotOf(key)].state;
}

// Setting a known key overwrites its state. A new key raises used_, and the table grows once more
// than half the slots are used: the 513th key in 1024 slots doubles it to 2048.
void PairIndex::set(std::size_t l, std::size_t r, std::size_t state) {
  const std::uint64_t key = static_cast<std::uint64_t>(l) * width_ + r;
  if (dense_) {
    table_[key] = state;
    return;
  }
  Slot& slot = slots_[slotOf(key)];
  if (slot.key == key) {
    slot.state = state;
    return;
  }
  slot = Slot{key, state};
  if (++used_ * 2 > slots_.size()) grow();
}

// Overflow is tested by division before multiplying. A zero right count gives 0.
std::size_t pairSpace(std::size_t left, std::size_t right) {
  if (right != 0 && left > std::numeric_limits<std::size_t>::max() / right) throw OrvexGeneralError("Product too large");
  return left * right;
}

// Null and transducer operands are refused before any conversion. A DFA is converted through
// toNFA, and an NFA is returned as the same shared object.
std::shared_ptr<NFA> automatonOperand(const std::shared_ptr<FA>& operand) {
  if (!operand || dynamic_cast<const Transducer*>(operand.get()) != nullptr) {
    throw OrvexGeneralError("Incompatible objects");
  }
  if (auto* dfa = dynamic_cast<DFA*>(operand.get())) return dfa->toNFA();
  if (auto nfa = std::dynamic_pointer_cast<NFA>(operand)) return nfa;
  throw OrvexGeneralError("Incompatible objects");
}

}  // namespace orvex::detail
