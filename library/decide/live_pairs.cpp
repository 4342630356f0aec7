// Backward search for the live pairs of a transducer and an automaton.
//
// From every pair of final states, walk the transducer's arcs backwards: an
// arc whose tape label is Epsilon keeps the automaton state, any other needs
// an automaton arc with that symbol into the current automaton state. The
// arcs into a state are grouped by label on both sides, so each step is a
// merge of two short sorted lists. A word's live pairs are filled from the
// word's end backwards, one position at a time, each closed over the arcs
// that write nothing.
// Tested by tests/library/decide_test.cpp and
// tests/library/decide_construct_test.cpp.
#include "decide/live_pairs.h"

#include <algorithm>

#include "decide/label_join.h"

namespace orvex::decide {

namespace {

// Groups the arcs given by `forEachArc` (emit(target, {label, source}))
// by target, each group sorted by (label, source), for `n` states.
template <typename ForEachArc>
IncomingArcs incoming(std::size_t n, ForEachArc forEachArc) {
  IncomingArcs in = reverseArcs<IncomingArc>(n, forEachArc);
  const auto less = [](const IncomingArc& x, const IncomingArc& y) {
    return x.label != y.label ? x.label < y.label : x.source < y.source;
  };
  for (std::size_t s = 0; s < n; ++s) {
    // Most states of a trie or a minimal automaton have one or two arcs in.
    if (in.start[s + 1] - in.start[s] > 1) std::sort(in.arcs.begin() + in.start[s], in.arcs.begin() + in.start[s + 1], less);
  }
  return in;
}

}  // namespace

IncomingArcs incomingArcs(const CompiledAutomaton& automaton, MemoryCharge& charge) {
  charge.add((automaton.size() + 1) * sizeof(std::uint32_t) + automaton.arcs.size() * sizeof(IncomingArc));
  return incoming(automaton.size(), [&](auto emit) {
    for (std::uint32_t s = 0; s < automaton.size(); ++s) {
      for (const auto& arc : automaton.row(s)) emit(arc.target, IncomingArc{arc.symbol, s});
    }
  });
}

LivePairs::LivePairs(const CompiledTransducer& transducer, const CompiledAutomaton& automaton,
                     const IncomingArcs& intoAutomaton, Tape tape, MemoryCharge& charge)
    : bits_(transducer.size(), automaton.size(), charge) {

  const IncomingArcs intoTransducer = incoming(transducer.size(), [&](auto emit) {
    for (std::uint32_t s = 0; s < transducer.size(); ++s) {
      for (const auto& arc : transducer.row(s)) {
        emit(arc.target, IncomingArc{tape == Tape::Input ? arc.input : arc.output, s});
      }
    }
  });
  charge.add(intoTransducer.bytes());

  std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;  // each pair pushed once, when marked
  for (std::uint32_t t = 0; t < transducer.size(); ++t) {
    if (!transducer.final[t]) continue;
    for (std::uint32_t a = 0; a < automaton.size(); ++a) {
      if (automaton.final[a] && bits_.set(t, a)) stack.emplace_back(t, a);
    }
  }
  WorkTicker ticker;
  while (!stack.empty()) {
    const auto [t, a] = stack.back();
    stack.pop_back();
    const IncomingArc* x = intoTransducer.arcs.data() + intoTransducer.start[t];
    const IncomingArc* xEnd = intoTransducer.arcs.data() + intoTransducer.start[t + 1];
    // Epsilon (id 0) sorts first: those arcs keep the automaton state.
    for (; x != xEnd && x->label == SymbolTable::kEpsilon; ++x) {
      ticker.tick();
      if (bits_.set(x->source, a)) stack.emplace_back(x->source, a);
    }
    const IncomingArc* y = intoAutomaton.arcs.data() + intoAutomaton.start[a];
    const IncomingArc* yEnd = intoAutomaton.arcs.data() + intoAutomaton.start[a + 1];
    ticker.tick(static_cast<std::size_t>((xEnd - x) + (yEnd - y)));  // the merge's own steps
    const auto label = [](const IncomingArc& arc) { return arc.label; };
    forEachLabelMatch(x, xEnd, y, yEnd, label, label, [&](const IncomingArc& into, const IncomingArc& from) {
      ticker.tick();
      if (bits_.set(into.source, from.source)) stack.emplace_back(into.source, from.source);
    });
  }
}

WordLivePairs::WordLivePairs(const CompiledTransducer& transducer)
    : transducer_(transducer), bits_(transducer.size(), charge_) {
  silentInto_ = sourcesByTarget(
      transducer, [](const CompiledTransducer::Arc& arc) { return arc.output == SymbolTable::kEpsilon; });
  charge_.add(silentInto_.bytes());
}

void WordLivePairs::reset(std::span<const std::uint32_t> word) {
  word_ = word;
  computed_ = false;
}

// Adds the states that reach a marked one at the position writing nothing.
void WordLivePairs::close(std::size_t position) {
  while (!work_.empty()) {
    const std::uint32_t s = work_.back();
    work_.pop_back();
    for (std::uint32_t source : silentInto_.into(s)) {
      if (bits_.set(position, source)) work_.push_back(source);
    }
  }
}

void WordLivePairs::compute() {
  const std::size_t n = word_.size();
  bits_.clearTo(n + 1);
  WorkTicker ticker;
  for (std::size_t p = n + 1; p-- > 0;) {
    for (std::uint32_t s = 0; s < transducer_.size(); ++s) {
      bool live = false;
      if (p == n) {
        live = transducer_.final[s] != 0;
      } else {
        for (const CompiledTransducer::Arc& arc : transducer_.row(s)) {
          if (arc.output != SymbolTable::kEpsilon && arc.output == word_[p] &&
              bits_.test(p + 1, arc.target)) {
            live = true;
            break;
          }
        }
      }
      if (live && bits_.set(p, s)) work_.push_back(s);
    }
    close(p);
    ticker.tick(transducer_.arcs.size() + 1);
  }
  computed_ = true;
}

}  // namespace orvex::decide
