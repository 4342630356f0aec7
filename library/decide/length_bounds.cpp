// Remaining lengths by a backward breadth-first search (shortest) and, for an
// acyclic automaton, a pass in reverse topological order (longest); length
// shifts by Bellman-Ford relaxation towards the final states, where a cycle
// that keeps improving makes its bound infinite.
// Tested by tests/library/decide_test.cpp.
#include "decide/length_bounds.h"

#include <algorithm>

#include "common/budget.h"

namespace orvex::decide {

namespace {

constexpr std::int64_t kInf = LengthRange::kInfinity;

// Relaxation work above which the shifts are not bounded (full range).
constexpr std::uint64_t kMaxRelaxations = 20'000'000;

}  // namespace

std::vector<LengthRange> remainingLengths(const CompiledAutomaton& a) {
  const std::size_t n = a.size();
  std::vector<LengthRange> out(n, LengthRange{kInf, kInf});
  // Shortest: backward breadth-first search from the final states.
  std::vector<std::uint32_t> predStart(n + 1, 0);
  for (const auto& arc : a.arcs) ++predStart[arc.target + 1];
  for (std::size_t i = 0; i < n; ++i) predStart[i + 1] += predStart[i];
  std::vector<std::uint32_t> preds(a.arcs.size());
  std::vector<std::uint32_t> fill(predStart.begin(), predStart.end() - 1);
  for (std::uint32_t s = 0; s < n; ++s) {
    for (const auto& arc : a.row(s)) preds[fill[arc.target]++] = s;
  }
  std::vector<std::uint32_t> queue;  // each state enters once
  for (std::uint32_t s = 0; s < n; ++s) {
    if (a.final[s]) {
      out[s].low = 0;
      queue.push_back(s);
    }
  }
  WorkTicker ticker;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::uint32_t s = queue[head];
    for (std::uint32_t k = predStart[s]; k < predStart[s + 1]; ++k) {
      ticker.tick();
      if (out[preds[k]].low == kInf) {
        out[preds[k]].low = out[s].low + 1;
        queue.push_back(preds[k]);
      }
    }
  }
  // Longest: only an acyclic automaton has finite ones. Kahn's order from the
  // states without successors backwards gives every state after its targets.
  std::vector<std::uint32_t> outDegree(n, 0);
  for (std::uint32_t s = 0; s < n; ++s) outDegree[s] = a.rowStart[s + 1] - a.rowStart[s];
  std::vector<std::int64_t> longest(n, -kInf);
  queue.clear();
  for (std::uint32_t s = 0; s < n; ++s) {
    if (outDegree[s] == 0) queue.push_back(s);
  }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::uint32_t s = queue[head];
    std::int64_t best = a.final[s] ? 0 : -kInf;
    for (const auto& arc : a.row(s)) {
      ticker.tick();
      if (longest[arc.target] > -kInf) best = std::max(best, longest[arc.target] + 1);
    }
    longest[s] = best;
    for (std::uint32_t k = predStart[s]; k < predStart[s + 1]; ++k) {
      if (--outDegree[preds[k]] == 0) queue.push_back(preds[k]);
    }
  }
  const bool acyclic = queue.size() == n;
  for (std::uint32_t s = 0; s < n; ++s) {
    if (out[s].low == kInf) {
      out[s].high = -kInf;  // no final state ahead: an empty range
    } else {
      out[s].high = acyclic ? longest[s] : kInf;
    }
  }
  return out;
}

std::vector<LengthRange> lengthShifts(const CompiledTransducer& t) {
  const std::size_t n = t.size();
  if (static_cast<std::uint64_t>(n) * (t.arcs.size() + 1) > kMaxRelaxations) {
    return std::vector<LengthRange>(n, LengthRange{});
  }
  const auto weight = [](const CompiledTransducer::Arc& arc) {
    return std::int64_t{arc.input != SymbolTable::kEpsilon} - std::int64_t{arc.output != SymbolTable::kEpsilon};
  };
  // low starts at +infinity and high at -infinity (no run known yet).
  std::vector<LengthRange> out(n, LengthRange{kInf, -kInf});
  for (std::uint32_t s = 0; s < n; ++s) {
    if (t.final[s]) out[s] = LengthRange{0, 0};
  }
  WorkTicker ticker;
  // One round relaxes every arc once; after n rounds a bound that still
  // moves lies on a cycle that keeps improving it: it becomes infinite, and
  // n more rounds carry that to every state depending on it.
  for (std::size_t round = 0; round < 2 * n + 1; ++round) {
    bool changed = false;
    for (std::uint32_t s = 0; s < n; ++s) {
      for (const auto& arc : t.row(s)) {
        ticker.tick();
        const LengthRange& next = out[arc.target];
        if (next.low > next.high) continue;  // the target cannot accept
        const std::int64_t w = weight(arc);
        const std::int64_t low = next.low <= -kInf ? -kInf : next.low + w;
        const std::int64_t high = next.high >= kInf ? kInf : next.high + w;
        LengthRange& here = out[s];
        if (low < here.low) {
          here.low = round >= n ? -kInf : low;
          changed = true;
        }
        if (high > here.high) {
          here.high = round >= n ? kInf : high;
          changed = true;
        }
      }
    }
    if (!changed) break;
  }
  return out;
}

std::optional<std::size_t> longestWord(const CompiledAutomaton& automaton, const std::vector<LengthRange>& remaining) {
  std::size_t longest = 0;
  for (std::uint32_t i : automaton.initial) {
    if (remaining[i].high >= LengthRange::kInfinity) return std::nullopt;
    longest = std::max(longest, static_cast<std::size_t>(std::max<std::int64_t>(remaining[i].high, 0)));
  }
  return longest;
}

}  // namespace orvex::decide
