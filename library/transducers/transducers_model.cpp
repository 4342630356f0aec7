// The transducer model: rows of (input, output, target) arcs, editing,
// deletion, the NFA hooks, listing and identity code, and the standard form
// of general transducers.
//
// A state's row keeps the arcs of one input together (inputs in order of
// first insertion) and sorted by (output, target), so a lookup is a scan of
// the row's groups plus a binary search, and constructions that produce arcs
// in order append them without searching.
// Tested by tests/library/transducers_model_test.cpp.
#include <algorithm>
#include <sstream>
#include <tuple>

#include "common/errors.h"
#include "common/budget.h"
#include "common/symbols.h"
#include "common/word_utils.h"
#include "transducers/transducers.h"
#include "transducers/transducers_internal.h"

namespace orvex {


namespace {

// Orders arcs within one input's group by output text, then by target index. For example, (b,0)
// comes before (b,2), which comes before (c,1).
bool outputTargetLess(const TransducerArc& a, const TransducerArc& b) {
  if (a.output != b.output) return a.output < b.output;
  return a.target < b.target;
}

// The arcs of one input in a row, or an empty range at the row's end.
std::pair<TransducerRow::iterator, TransducerRow::iterator> groupOf(TransducerRow& row, const std::string& input) {
  // The input's arcs must be contiguous for this to work. If the input is absent, both iterators
  // are row.end().
  auto first = std::find_if(row.begin(), row.end(), [&](const TransducerArc& a) { return a.input == input; });
  auto last = std::find_if(first, row.end(), [&](const TransducerArc& a) { return a.input != input; });
  return {first, last};
}

// Drops the arcs into `index` (of one input only, when given) and shifts
// larger targets down. The shift is monotone, so the row stays ordered.
void dropTarget(TransducerRow& row, std::size_t index, const std::string* input) {
  // The row is compacted in place, and kept counts the survivors. Dropping index 2 from targets 1,
  // 2, 3 removes the arc to 2, turns 3 into 2, and leaves 1 as it is.
  std::size_t kept = 0;
  for (std::size_t k = 0; k < row.size(); ++k) {
    TransducerArc& arc = row[k];
    const bool concerned = input == nullptr || arc.input == *input;
    if (concerned && arc.target == index) continue;
    if (concerned && arc.target > index) --arc.target;
    if (kept != k) row[kept] = std::move(arc);
    ++kept;
  }
  row.resize(kept);
}

// An empty text is neither a symbol, a word nor Epsilon, so it is refused on either side.
void refuseEmptyLabel(const std::string& input, const std::string& output) {
  if (input.empty() || output.empty()) {
    throw OrvexGeneralError("Transition labels must be symbols, words or " + Epsilon);
  }
}

}  // namespace

// ------------------------------------------------------------------ helpers

std::vector<std::string> concatN(const std::vector<std::string>& x, const std::vector<std::string>& y) {
  // The k-th words of both lists are joined, stopping at the shorter list: 3 and 5 entries give 3
  // results.
  const std::size_t n = std::min(x.size(), y.size());
  std::vector<std::string> out;
  out.reserve(n);
  for (std::size_t k = 0; k < n; ++k) out.push_back(sConcat(x[k], y[k]));
  return out;
}

// With input a, first b and second c, the result is ('a', ('b', 'c')).
std::string squareLabel(const std::string& input, const std::string& first, const std::string& second) {
  return "(" + detail::quotedLabel(input) + ", (" + detail::quotedLabel(first) + ", " +
         detail::quotedLabel(second) + "))";
}

// ------------------------------------------------------------- row editing

bool Transducer::_insertArc(std::size_t source, const std::string& input, const std::string& output,
                            std::size_t target) {
  // Returns false when the identical arc already exists, and true when the arc is added.
  _checkIndex(source);
  _checkIndex(target);
  TransducerRow& row = delta[source];
  TransducerArc arc{input, output, target};
  // Arcs usually arrive in order: then the new arc extends the last group.
  if (!row.empty() && row.back().input == input && outputTargetLess(row.back(), arc)) {
    row.push_back(std::move(arc));
    return true;
  }
  auto [first, last] = groupOf(row, input);
  // A new input goes to the row's end, which keeps inputs in first-insertion order.
  if (first == row.end()) {
    row.push_back(std::move(arc));
    return true;
  }
  // An equal arc at the found position is a duplicate, so the row is left unchanged.
  auto at = std::lower_bound(first, last, arc, outputTargetLess);
  if (at != last && at->output == output && at->target == target) return false;
  row.insert(at, std::move(arc));
  return true;
}

// Arcs are sorted by (input rank, output, target). The inputs pointers point into row and are used
// only before row.clear(), since ranked holds copies of the arcs.
void Transducer::_normalizeRow(TransducerRow& row) {
  if (row.size() < 2) return;
  // Rank the inputs by first appearance; rows have few distinct inputs.
  std::vector<const std::string*> inputs;
  std::vector<std::pair<std::size_t, TransducerArc>> ranked;
  ranked.reserve(row.size());
  for (TransducerArc& arc : row) {
    std::size_t rank = 0;
    while (rank < inputs.size() && *inputs[rank] != arc.input) ++rank;
    if (rank == inputs.size()) inputs.push_back(&arc.input);
    ranked.emplace_back(rank, arc);
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return outputTargetLess(a.second, b.second);
  });
  row.clear();
  for (auto& [rank, arc] : ranked) {
    // After the sort, equal arcs are adjacent, so comparing with the last kept arc removes every
    // repeat.
    if (!row.empty() && row.back() == arc) continue;
    row.push_back(std::move(arc));
  }
}

void Transducer::_normalizeRows() {
  WorkTicker ticker;
  for (std::size_t s = 0; s < delta.size(); ++s) {
    ticker.tick();
    _normalizeRow(delta[s]);
  }
}

// States, alphabets, initial and final states are copied, but every row starts empty, so the
// caller must fill delta.
void Transducer::_copyFrame(const Transducer& from) {
  _setStates(from.States());
  Sigma = from.Sigma;
  Output = from.Output;
  Initial = from.Initial;
  Final = from.Final;
  delta.assign(size(), TransducerRow{});
}

// Symbols that appear on no arc are dropped, and Epsilon is never added to either alphabet.
void Transducer::_alphabetsFromArcs() {
  Sigma.clear();
  Output.clear();
  for (const TransducerRow& row : delta) {
    for (const TransducerArc& arc : row) {
      if (arc.input != Epsilon) Sigma.insert(arc.input);
      if (arc.output != Epsilon) Output.insert(arc.output);
    }
  }
}

// ----------------------------------------------------------- transitions

void Transducer::addTransition(std::size_t, const std::string&, std::size_t) {
  // A transition without an output label is refused here rather than given a default.
  throw OrvexGeneralError("A transducer transition needs an output label");
}

// The arc is found through its input group and a binary search. Erasing it keeps the row ordered.
// A bad source or a missing arc throws, with the arc described in the message.
void Transducer::delTransition(std::size_t source, const std::string& input, const std::string& output,
                               std::size_t target) {
  if (source < size()) {
    TransducerRow& row = delta[source];
    auto [first, last] = groupOf(row, input);
    const TransducerArc arc{input, output, target};
    auto at = std::lower_bound(first, last, arc, outputTargetLess);
    if (at != last && *at == arc) {
      row.erase(at);
      return;
    }
  }
  throw OrvexGeneralError("No transition " + std::to_string(source) + " " + input + "/" + output + " " +
                          std::to_string(target));
}

// An out-of-range source yields false instead of throwing.
bool Transducer::hasTransitionP(std::size_t source, const std::string& input, const std::string& output,
                                std::size_t target) const {
  if (source >= size()) return false;
  const auto arcs = arcsOn(source, input);
  const TransducerArc arc{input, output, target};
  auto at = std::lower_bound(arcs.begin(), arcs.end(), arc, outputTargetLess);
  return at != arcs.end() && *at == arc;
}

// The span points into the row's storage, so any edit to that row can invalidate it.
std::span<const TransducerArc> Transducer::arcsOn(std::size_t state, const std::string& input) const {
  _checkIndex(state);
  const TransducerRow& row = delta[state];
  auto first = std::find_if(row.begin(), row.end(), [&](const TransducerArc& a) { return a.input == input; });
  auto last = std::find_if(first, row.end(), [&](const TransducerArc& a) { return a.input != input; });
  return {first, last};
}

// _insertArc refuses an existing loop, so each state ends up with exactly one Epsilon/Epsilon
// self-loop.
void Transducer::addEpsilonLoops() {
  for (std::size_t i = 0; i < size(); ++i) _insertArc(i, Epsilon, Epsilon, i);
}

// An out-of-range index gives an empty set. Epsilon is included when an arc carries it.
SymbolSet Transducer::outputS(std::size_t index) const {
  SymbolSet labels;
  if (index >= size()) return labels;
  for (const TransducerArc& arc : delta[index]) labels.insert(arc.output);
  return labels;
}

SymbolSet Transducer::inputS(std::size_t index) const {
  SymbolSet labels;
  if (index >= size()) return labels;
  for (const TransducerArc& arc : delta[index]) labels.insert(arc.input);
  return labels;
}

bool Transducer::epsilonP() const {
  for (const TransducerRow& row : delta) {
    for (const TransducerArc& arc : row) {
      if (arc.input == Epsilon) return true;
    }
  }
  return false;
}

bool Transducer::epsilonOutP() const {
  for (const TransducerRow& row : delta) {
    for (const TransducerArc& arc : row) {
      if (arc.output == Epsilon) return true;
    }
  }
  return false;
}

std::size_t Transducer::countTransitions() const {
  std::size_t count = 0;
  for (const TransducerRow& row : delta) count += row.size();
  return count;
}

// Adds one entry per arc to out without clearing it, so a target reached by several arcs appears
// several times.
void Transducer::appendSuccessors(std::size_t index, std::vector<std::size_t>& out) const {
  for (const TransducerArc& arc : delta[index]) out.push_back(arc.target);
}

// ---------------------------------------------------------------- deleting

void Transducer::_deleteRefInDelta(std::size_t source, const std::string& label, std::size_t index) {
  // Only arcs whose input equals label are dropped or shifted; the state's other arcs keep their
  // targets.
  dropTarget(delta[source], index, &label);
}

// The state's own row is cleared first, then every row drops arcs into index and shifts higher
// targets, all before the erase renumbers the rows. Deleting state 1 of 0, 1, 2 turns arcs into 2
// into arcs into 1.
void Transducer::deleteState(std::size_t index) {
  _checkIndex(index);
  delta[index].clear();
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick();
    dropTarget(delta[s], index, nullptr);
  }
  _deleteRefInitial(index);
  delta.erase(delta.begin() + static_cast<std::ptrdiff_t>(index));
  _removeStateFromBase(index);
}

// Duplicate indices just mark the same state again. The map from _removeStatesFromBase gives each
// old state its new index, or NoIndex when it is removed, and arcs into removed states are
// dropped.
void Transducer::deleteStates(const std::vector<std::size_t>& indices) {
  std::vector<char> doomed(size(), 0);
  for (std::size_t i : indices) {
    _checkIndex(i);
    doomed[i] = 1;
  }
  const std::vector<std::size_t> newIndexOf = _removeStatesFromBase(doomed);
  std::vector<TransducerRow> rebuilt(size());
  WorkTicker ticker;
  for (std::size_t s = 0; s < newIndexOf.size(); ++s) {
    ticker.tick();
    if (newIndexOf[s] == NoIndex) continue;
    TransducerRow& row = rebuilt[newIndexOf[s]];
    row.reserve(delta[s].size());
    // The index map is increasing on kept states, so the order survives.
    for (TransducerArc& arc : delta[s]) {
      const std::size_t target = newIndexOf[arc.target];
      if (target == NoIndex) continue;
      arc.target = target;
      row.push_back(std::move(arc));
    }
  }
  delta = std::move(rebuilt);
  IndexSet initial;
  for (std::size_t i : Initial) {
    // The map increases on kept states, so appending at the end keeps the set's order.
    if (newIndexOf[i] != NoIndex) initial.insert(initial.end(), newIndexOf[i]);
  }
  Initial = std::move(initial);
}

void Transducer::deleteStates(const std::vector<StateName>& names) {
  // Each name is looked up only after the previous deletions, so the renumbering between calls is
  // taken into account.
  for (const StateName& name : names) deleteState(stateIndex(name));
}

// newIndexOf is applied both to the arc targets and to the row positions. Rows are normalized
// again because the new targets can change the (output, target) order.
void Transducer::_permuteStates(const std::vector<std::size_t>& newIndexOf) {
  std::vector<TransducerRow> rebuilt(delta.size());
  for (std::size_t s = 0; s < delta.size(); ++s) {
    for (TransducerArc& arc : delta[s]) arc.target = newIndexOf[arc.target];
    _normalizeRow(delta[s]);
    rebuilt[newIndexOf[s]] = std::move(delta[s]);
  }
  delta = std::move(rebuilt);
  IndexSet initial;
  for (std::size_t i : Initial) initial.insert(newIndexOf[i]);
  Initial = std::move(initial);
}

// ------------------------------------------------------------------- views

std::shared_ptr<NFA> Transducer::toNFA() {
  throw OrvexGeneralError("A transducer is not an automaton: use toInNFA or toOutNFA");
}

bool Transducer::evalWordP(const std::vector<std::string>&) const {
  throw OrvexGeneralError("A transducer evaluates pairs of words");
}

// Prints one line per arc, "source input/output target", using state names.
std::string Transducer::str() const {
  std::ostringstream out;
  out << "Transducer\n" << FA::str() << "Output: {";
  bool first = true;
  for (const std::string& symbol : Output) {
    out << (first ? "" : ", ") << symbol;
    first = false;
  }
  out << "}\nTransitions:\n";
  for (std::size_t s = 0; s < size(); ++s) {
    for (const TransducerArc& arc : delta[s]) {
      out << "  " << stateName(s).str() << " " << arc.input << "/" << arc.output << " "
          << stateName(arc.target).str() << "\n";
    }
  }
  return out.str();
}

// --------------------------------------------------------------------- GFT

void GFT::addOutput(const std::string& symbol) {
  // Epsilon cannot be an output symbol.
  if (symbol == Epsilon) throw DFAepsilonRedefinition();
  Output.insert(symbol);
}

// Labels may be words. Each of their symbols enters the matching alphabet, while an Epsilon side
// adds nothing. A duplicate arc is ignored without error.
void GFT::addTransition(std::size_t source, const std::string& input, const std::string& output,
                        std::size_t target) {
  _checkIndex(source);
  _checkIndex(target);
  refuseEmptyLabel(input, output);
  if (input != Epsilon) {
    for (const std::string& symbol : symbolsOf(input)) addSigma(symbol);
  }
  if (output != Epsilon) {
    for (const std::string& symbol : symbolsOf(output)) addOutput(symbol);
  }
  _insertArc(source, input, output, target);
}

// Sorts by (source, input, output, target) in text order, unlike the rows, which keep inputs in
// insertion order.
std::vector<TransducerTransition> GFT::listOfTransitions() const {
  std::vector<TransducerTransition> out;
  out.reserve(countTransitions());
  for (std::size_t s = 0; s < size(); ++s) {
    for (const TransducerArc& arc : delta[s]) out.push_back(TransducerTransition{s, arc.input, arc.output, arc.target});
  }
  std::sort(out.begin(), out.end(), [](const TransducerTransition& a, const TransducerTransition& b) {
    return std::tie(a.source, a.input, a.output, a.target) < std::tie(b.source, b.input, b.output, b.target);
  });
  return out;
}

namespace {

template <typename Collection, typename Print>
void printList(std::string& out, const Collection& items, Print print) {
  out += '[';
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    print(out, item);
    first = false;
  }
  out += ']';
}

}  // namespace

// Five bracketed lists are produced, in order: Sigma, Output, Initial, Final, and the sorted
// transitions. A transition from 0 to 1 reading a and writing b prints as (0, 'a', 'b', 1).
std::pair<std::string, std::string> GFT::codeOfTransducer() const {
  auto text = [](std::string& out, const std::string& s) { out += detail::quotedLabel(s); };
  auto number = [](std::string& out, std::size_t n) { out += std::to_string(n); };
  std::string code;
  printList(code, Sigma, text);
  printList(code, Output, text);
  printList(code, Initial, number);
  printList(code, Final, number);
  printList(code, listOfTransitions(), [](std::string& out, const TransducerTransition& t) {
    out += "(" + std::to_string(t.source) + ", " + detail::quotedLabel(t.input) + ", " +
           detail::quotedLabel(t.output) + ", " + std::to_string(t.target) + ")";
  });
  return {"GFT", code};
}

std::shared_ptr<Transducer> GFT::_copy() const {
  auto copy = std::make_shared<GFT>();
  copy->_copyFrame(*this);
  copy->delta = delta;
  return copy;
}

// The copied frame keeps the old indices, and chain states are appended after them. An arc whose
// input has two symbols x y and whose output has one symbol z becomes p x/z q, then q y/Epsilon
// target, with q new.
std::shared_ptr<SFT> GFT::toSFT() {
  auto sft = std::make_shared<SFT>();
  sft->_copyFrame(*this);
  // A word label becomes a chain of symbol transitions through new states;
  // the shorter side is padded with Epsilon.
  WorkTicker ticker;
  for (std::size_t p = 0; p < size(); ++p) {
    ticker.tick();
    for (const TransducerArc& arc : delta[p]) {
      const std::vector<std::string> in = arc.input == Epsilon ? std::vector<std::string>{} : symbolsOf(arc.input);
      const std::vector<std::string> out =
          arc.output == Epsilon ? std::vector<std::string>{} : symbolsOf(arc.output);
      const std::size_t length = std::max(in.size(), out.size());
      // An arc with Epsilon on both sides stays a single Epsilon/Epsilon arc.
      if (length == 0) {
        sft->addTransition(p, Epsilon, Epsilon, arc.target);
        continue;
      }
      std::size_t from = p;
      for (std::size_t k = 0; k < length; ++k) {
        const std::size_t to = k + 1 == length ? arc.target : sft->addState();
        sft->addTransition(from, k < in.size() ? in[k] : Epsilon, k < out.size() ? out[k] : Epsilon, to);
        from = to;
      }
    }
  }
  return sft;
}

// --------------------------------------------------------------------- SFT

void SFT::addTransition(std::size_t source, const std::string& input, const std::string& output,
                        std::size_t target) {
  // Each label is taken whole as one symbol and is not split.
  _checkIndex(source);
  _checkIndex(target);
  refuseEmptyLabel(input, output);
  if (input != Epsilon) addSigma(input);
  if (output != Epsilon) addOutput(output);
  _insertArc(source, input, output, target);
}

// Returns this object with shared ownership and makes no copy. It needs the object to be owned by
// a shared_ptr.
std::shared_ptr<SFT> SFT::toSFT() { return std::static_pointer_cast<SFT>(shared_from_this()); }

// Copy indices follow first appearance while scanning arcs, so states met on no arc are dropped
// unless they are initial. Final states never met are dropped too. If only state 2 has an arc, to
// 0, then 2 becomes 0 and 0 becomes 1.
std::shared_ptr<SFT> SFT::rebuiltCopy() const {
  auto copy = std::make_shared<SFT>();
  std::vector<std::size_t> copied(size(), NoIndex);  // old index -> copy index
  auto stateOf = [&](std::size_t s) {
    if (copied[s] == NoIndex) copied[s] = copy->addState(stateName(s));
    return copied[s];
  };
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick();
    for (const TransducerArc& arc : delta[s]) {
      const std::size_t p = stateOf(s);
      const std::size_t q = stateOf(arc.target);
      // Arcs are appended unsorted; _normalizeRows below restores the row order and removes
      // repeats.
      copy->delta[p].push_back(TransducerArc{arc.input, arc.output, q});
    }
  }
  for (std::size_t i : Initial) copy->addInitial(stateOf(i));
  for (std::size_t f : Final) {
    if (copied[f] != NoIndex) copy->addFinal(copied[f]);
  }
  copy->_normalizeRows();
  copy->_alphabetsFromArcs();
  return copy;
}

}  // namespace orvex
