// The diverging pairs of transducer states (see diverging_runs.h), found
// backwards: first the pairs with a move that reads differently, then every
// pair with a same-reading move into a pair already found, through the
// reversed same-reading moves.
// Tested by tests/library/decide_test.cpp.
#include "decide/diverging_runs.h"

#include <algorithm>
#include <utility>

namespace orvex::decide {

namespace {

using Pair = std::pair<std::uint32_t, std::uint32_t>;  // (into, from) for a reversed move

}  // namespace

DivergingRuns::DivergingRuns(const CompiledTransducer& tr, MemoryCharge& charge)
    : width_(tr.size()), bits_(1, charge) {
  const std::uint64_t pairs = width_ * width_;
  if (pairs > kMostPairs) {
    all_ = true;
    return;
  }
  bits_.clearTo(pairs);
  const auto index = [&](std::uint32_t t1, std::uint32_t t2) { return static_cast<std::uint32_t>(t1 * width_ + t2); };

  std::vector<std::uint32_t> found;  // pairs marked diverging and not yet followed back
  std::vector<Pair> reversed;        // (target pair, source pair) of every same-reading move
  const auto mark = [&](std::uint32_t pair) {
    if (bits_.set(pair, 0)) found.push_back(pair);
  };
  const auto sameReading = [&](std::uint32_t into, std::uint32_t from) {
    if (reversed.size() == reversed.capacity()) {
      const std::size_t more = std::max<std::size_t>(reversed.capacity(), 1024);
      charge.add(more * sizeof(Pair));
      reversed.reserve(reversed.capacity() + more);
    }
    reversed.emplace_back(into, from);
  };
  WorkTicker ticker;
  for (std::uint32_t t1 = 0; t1 < tr.size(); ++t1) {
    for (std::uint32_t t2 = 0; t2 < tr.size(); ++t2) {
      const std::uint32_t here = index(t1, t2);
      // Lone moves: an arc writing nothing moves one run alone.
      for (const auto& arc : tr.row(t1)) {
        ticker.tick();
        if (arc.output != SymbolTable::kEpsilon) continue;
        if (arc.input != SymbolTable::kEpsilon) mark(here);
        else sameReading(index(arc.target, t2), here);
      }
      for (const auto& arc : tr.row(t2)) {
        ticker.tick();
        if (arc.output != SymbolTable::kEpsilon) continue;
        if (arc.input != SymbolTable::kEpsilon) mark(here);
        else sameReading(index(t1, arc.target), here);
      }
      // Joint moves: arcs writing the same symbol.
      for (const auto& x : tr.row(t1)) {
        if (x.output == SymbolTable::kEpsilon) continue;
        for (const auto& y : tr.row(t2)) {
          ticker.tick();
          if (x.output != y.output) continue;
          if (x.input != y.input) mark(here);
          else sameReading(index(x.target, y.target), here);
        }
      }
    }
  }
  std::sort(reversed.begin(), reversed.end());
  boundDifferences(tr, charge);
  while (!found.empty()) {
    const std::uint32_t pair = found.back();
    found.pop_back();
    auto at = std::lower_bound(reversed.begin(), reversed.end(), Pair{pair, 0});
    for (; at != reversed.end() && at->first == pair; ++at) {
      ticker.tick();
      mark(at->second);
    }
  }
}

void DivergingRuns::boundDifferences(const CompiledTransducer& tr, MemoryCharge& charge) {
  const std::uint64_t pairs = width_ * width_;
  charge.add(pairs);
  most_.assign(pairs, 0);
  const auto index = [&](std::uint32_t t1, std::uint32_t t2) { return static_cast<std::uint32_t>(t1 * width_ + t2); };
  struct Move {
    std::uint32_t into;  // the pair moved to
    std::uint32_t from;  // the pair moved from
    std::uint8_t differs;  // 1 when the move reads differently
  };
  std::vector<Move> moves;  // every aligned move, sorted by `into` below
  std::vector<std::uint32_t> work;  // pairs whose value rose and whose sources must be relaxed
  const auto add = [&](Move move) {
    if (moves.size() == moves.capacity()) {
      const std::size_t more = std::max<std::size_t>(moves.capacity(), 1024);
      charge.add(more * sizeof(Move));
      moves.reserve(moves.capacity() + more);
    }
    moves.push_back(move);
  };
  WorkTicker ticker;
  for (std::uint32_t t1 = 0; t1 < tr.size(); ++t1) {
    for (std::uint32_t t2 = 0; t2 < tr.size(); ++t2) {
      const std::uint32_t here = index(t1, t2);
      bool aligned = true;
      // A lone move keeps the words aligned only when it reads nothing.
      for (const auto& arc : tr.row(t1)) {
        if (arc.output != SymbolTable::kEpsilon) continue;
        if (arc.input != SymbolTable::kEpsilon) aligned = false;
        else add(Move{index(arc.target, t2), here, 0});
      }
      for (const auto& arc : tr.row(t2)) {
        if (arc.output != SymbolTable::kEpsilon) continue;
        if (arc.input != SymbolTable::kEpsilon) aligned = false;
        else add(Move{index(t1, arc.target), here, 0});
      }
      for (const auto& x : tr.row(t1)) {
        if (x.output == SymbolTable::kEpsilon) continue;
        for (const auto& y : tr.row(t2)) {
          ticker.tick();
          if (x.output != y.output) continue;
          if ((x.input == SymbolTable::kEpsilon) != (y.input == SymbolTable::kEpsilon)) aligned = false;
          else add(Move{index(x.target, y.target), here, static_cast<std::uint8_t>(x.input != y.input)});
        }
      }
      if (!aligned) {
        most_[here] = kUnbounded;
        work.push_back(here);
      }
    }
  }
  std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.into < b.into; });
  // Every pair with a value above 0 passes it back to the pairs moving into it.
  for (std::uint32_t pair = 0; pair < pairs; ++pair) {
    if (most_[pair] == 0) work.push_back(pair);  // differing moves out of it raise its sources
  }
  constexpr std::uint8_t kCap = 64;  // more differences than this: a cycle
  while (!work.empty()) {
    const std::uint32_t pair = work.back();
    work.pop_back();
    auto at = std::lower_bound(moves.begin(), moves.end(), pair,
                               [](const Move& move, std::uint32_t into) { return move.into < into; });
    for (; at != moves.end() && at->into == pair; ++at) {
      ticker.tick();
      const unsigned raised = most_[pair] == kUnbounded ? kUnbounded : std::min<unsigned>(most_[pair] + at->differs, kUnbounded);
      std::uint8_t& source = most_[at->from];
      if (source == kUnbounded || raised <= source) continue;
      source = raised > kCap ? kUnbounded : static_cast<std::uint8_t>(raised);
      work.push_back(at->from);
    }
  }
}

}  // namespace orvex::decide
