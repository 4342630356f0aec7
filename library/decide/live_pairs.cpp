// Backward search for the live pairs of a transducer and an automaton.
//
// From every pair of final states, walk the transducer's arcs backwards: an
// arc whose tape label is Epsilon keeps the automaton state, any other needs
// an automaton arc with that symbol into the current automaton state. The
// arcs into a state are grouped by label on both sides, so each step is a
// merge of two short sorted lists.
// Tested by tests/library/decide_test.cpp.
#include "decide/live_pairs.h"

#include <algorithm>

#include "decide/label_join.h"

namespace orvex::decide {

namespace {

using Incoming = IncomingArcs;

// Builds the incoming lists from (target, label, source) triples given by
// `forEachArc`, for `n` states.
template <typename ForEachArc>
Incoming incoming(std::size_t n, ForEachArc forEachArc) {
  Incoming in;
  in.start.assign(n + 1, 0);
  forEachArc([&](std::uint32_t target, std::uint32_t, std::uint32_t) { ++in.start[target + 1]; });
  for (std::size_t i = 0; i < n; ++i) in.start[i + 1] += in.start[i];
  in.arcs.resize(in.start[n]);
  std::vector<std::uint32_t> fill(in.start.begin(), in.start.end() - 1);
  forEachArc([&](std::uint32_t target, std::uint32_t label, std::uint32_t source) {
    in.arcs[fill[target]++] = Incoming::Arc{label, source};
  });
  const auto less = [](const Incoming::Arc& x, const Incoming::Arc& y) {
    return x.label != y.label ? x.label < y.label : x.source < y.source;
  };
  for (std::size_t s = 0; s < n; ++s) {
    // Most states of a trie or a minimal automaton have one or two arcs in.
    if (in.start[s + 1] - in.start[s] > 1) std::sort(in.arcs.begin() + in.start[s], in.arcs.begin() + in.start[s + 1], less);
  }
  return in;
}

std::size_t bytesOf(const Incoming& in) {
  return in.start.size() * sizeof(std::uint32_t) + in.arcs.size() * sizeof(Incoming::Arc);
}

}  // namespace

IncomingArcs incomingArcs(const CompiledAutomaton& automaton, MemoryCharge& charge) {
  charge.add((automaton.size() + 1) * sizeof(std::uint32_t) + automaton.arcs.size() * sizeof(IncomingArcs::Arc));
  return incoming(automaton.size(), [&](auto add) {
    for (std::uint32_t s = 0; s < automaton.size(); ++s) {
      for (const auto& arc : automaton.row(s)) add(arc.target, arc.symbol, s);
    }
  });
}

bool LivePairs::mark(std::uint32_t t, std::uint32_t a) {
  const std::uint64_t bit = static_cast<std::uint64_t>(t) * width_ + a;
  std::uint64_t& word = bits_[bit >> 6];
  const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
  if (word & mask) return false;
  word |= mask;
  return true;
}

LivePairs::LivePairs(const CompiledTransducer& transducer, const CompiledAutomaton& automaton,
                     const IncomingArcs& intoAutomaton, Tape tape, MemoryCharge& charge)
    : width_(automaton.size()) {
  const std::uint64_t pairs = static_cast<std::uint64_t>(transducer.size()) * width_;
  charge.add(pairs / 8 + 8);
  bits_.assign(pairs / 64 + 1, 0);

  const Incoming intoTransducer = incoming(transducer.size(), [&](auto add) {
    for (std::uint32_t s = 0; s < transducer.size(); ++s) {
      for (const auto& arc : transducer.row(s)) add(arc.target, tape == Tape::Input ? arc.input : arc.output, s);
    }
  });
  charge.add(bytesOf(intoTransducer));

  std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;  // each pair pushed once, when marked
  for (std::uint32_t t = 0; t < transducer.size(); ++t) {
    if (!transducer.final[t]) continue;
    for (std::uint32_t a = 0; a < automaton.size(); ++a) {
      if (automaton.final[a] && mark(t, a)) stack.emplace_back(t, a);
    }
  }
  WorkTicker ticker;
  while (!stack.empty()) {
    const auto [t, a] = stack.back();
    stack.pop_back();
    const Incoming::Arc* x = intoTransducer.arcs.data() + intoTransducer.start[t];
    const Incoming::Arc* xEnd = intoTransducer.arcs.data() + intoTransducer.start[t + 1];
    // Epsilon (id 0) sorts first: those arcs keep the automaton state.
    for (; x != xEnd && x->label == SymbolTable::kEpsilon; ++x) {
      ticker.tick();
      if (mark(x->source, a)) stack.emplace_back(x->source, a);
    }
    const Incoming::Arc* y = intoAutomaton.arcs.data() + intoAutomaton.start[a];
    const Incoming::Arc* yEnd = intoAutomaton.arcs.data() + intoAutomaton.start[a + 1];
    ticker.tick(static_cast<std::size_t>((xEnd - x) + (yEnd - y)));  // the merge's own steps
    const auto label = [](const Incoming::Arc& arc) { return arc.label; };
    forEachLabelMatch(x, xEnd, y, yEnd, label, label, [&](const Incoming::Arc& into, const Incoming::Arc& from) {
      ticker.tick();
      if (mark(into.source, from.source)) stack.emplace_back(into.source, from.source);
    });
  }
}

}  // namespace orvex::decide
