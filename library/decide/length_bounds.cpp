// Remaining lengths by a backward breadth-first search (shortest) and, for an
// acyclic automaton, a pass in reverse topological order (longest); length
// shifts by Bellman-Ford relaxation towards the final states, where a cycle
// that keeps improving makes its bound infinite. The length pairs are filled
// cell by cell in order of increasing lengths: an arc that reads or writes a
// symbol refers to a smaller cell, and the arcs that do neither are closed
// over within the cell.
// Tested by tests/library/decide_test.cpp and
// tests/library/decide_construct_test.cpp.
#include "decide/length_bounds.h"

#include <algorithm>

#include "common/budget.h"
#include "decide/reverse_arcs.h"

namespace orvex::decide {

namespace {

constexpr std::int64_t kInf = LengthRange::kInfinity;

// Relaxation work above which the shifts are not bounded (full range).
constexpr std::uint64_t kMaxRelaxations = 20'000'000;

// Bounds of the length pairs table: its cells times the work per cell, and its size.
constexpr std::size_t kLengthTableWork = std::size_t{1} << 26;
constexpr std::size_t kLengthTableWords = std::size_t{1} << 20;

bool silentP(const CompiledTransducer::Arc& arc) {
  return arc.input == SymbolTable::kEpsilon && arc.output == SymbolTable::kEpsilon;
}

}  // namespace

std::vector<LengthRange> remainingLengths(const CompiledAutomaton& a) {
  const std::size_t n = a.size();
  std::vector<LengthRange> out(n, LengthRange{kInf, kInf});
  // Shortest: backward breadth-first search from the final states.
  const ReverseArcs<std::uint32_t> preds = sourcesByTarget(a);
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
    for (std::uint32_t source : preds.into(s)) {
      ticker.tick();
      if (out[source].low == kInf) {
        out[source].low = out[s].low + 1;
        queue.push_back(source);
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
    for (std::uint32_t source : preds.into(s)) {
      if (--outDegree[source] == 0) queue.push_back(source);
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

LengthPairs::LengthPairs(const CompiledTransducer& transducer, std::size_t bound, MemoryCharge& charge)
    : bound_(bound), bits_(transducer.size(), charge) {
  if (bound >= (std::size_t{1} << 16)) return;
  const std::size_t side = bound + 1;
  const std::size_t cells = side * side;
  if (cells * (transducer.arcs.size() + transducer.size() + 1) > kLengthTableWork ||
      cells * (transducer.size() / 64 + 1) > kLengthTableWords) {
    return;
  }
  struct Move {
    std::uint32_t source;
    std::uint32_t target;
    std::size_t back;  // cell distance to the cell the target must be live in
    std::uint8_t reads;
    std::uint8_t writes;
  };
  std::vector<Move> moves;
  for (std::uint32_t s = 0; s < transducer.size(); ++s) {
    for (const CompiledTransducer::Arc& arc : transducer.row(s)) {
      const std::uint8_t reads = arc.input != SymbolTable::kEpsilon ? 1 : 0;
      const std::uint8_t writes = arc.output != SymbolTable::kEpsilon ? 1 : 0;
      if (reads + writes > 0) moves.push_back(Move{s, arc.target, reads * side + writes, reads, writes});
    }
  }
  const ReverseArcs<std::uint32_t> silentInto = sourcesByTarget(transducer, silentP);
  charge.add(moves.size() * sizeof(Move) + silentInto.bytes());
  bits_.clearTo(cells);

  std::vector<std::uint32_t> work;  // states set in the current cell, not yet closed over
  WorkTicker ticker;
  for (std::size_t input = 0; input <= bound; ++input) {
    for (std::size_t output = 0; output <= bound; ++output) {
      const std::size_t cell = input * side + output;
      const auto set = [&](std::uint32_t s) {
        if (bits_.set(cell, s)) work.push_back(s);
      };
      if (cell == 0) {
        for (std::uint32_t s = 0; s < transducer.size(); ++s) {
          if (transducer.final[s]) set(s);
        }
      }
      for (const Move& move : moves) {
        if (input >= move.reads && output >= move.writes && bits_.test(cell - move.back, move.target)) {
          set(move.source);
        }
      }
      while (!work.empty()) {
        const std::uint32_t s = work.back();
        work.pop_back();
        for (std::uint32_t source : silentInto.into(s)) set(source);
      }
      ticker.tick(moves.size() + 1);
    }
  }
}

}  // namespace orvex::decide
