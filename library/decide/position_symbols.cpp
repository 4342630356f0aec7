// Position symbols of every state (see position_symbols.h): a state's mask is
// its own arcs' symbols at position 0 and its targets' masks moved one
// position on. In reverse topological order one pass gives them all; an
// automaton with a cycle gets full masks (no pruning).
// Tested by tests/library/decide_test.cpp.
#include "decide/position_symbols.h"

#include <algorithm>

namespace orvex::decide {

PositionSymbols::PositionSymbols(const CompiledAutomaton& a, MemoryCharge& charge) {
  std::uint32_t largest = 0;
  for (const auto& arc : a.arcs) largest = std::max(largest, arc.symbol);
  charge.add((largest + 1) * sizeof(std::uint32_t) + a.size() * sizeof(std::uint64_t));
  local_.assign(largest + 1, UINT32_MAX);
  for (const auto& arc : a.arcs) {
    if (local_[arc.symbol] == UINT32_MAX) local_[arc.symbol] = width_++;
  }
  if (width_ == 0 || width_ > 32) {  // fewer than two positions: nothing worth testing
    width_ = 0;
    return;
  }
  positions_ = 64 / width_;
  const std::uint64_t kept = positions_ * width_ == 64 ? ~std::uint64_t{0}
                                                       : (std::uint64_t{1} << (positions_ * width_)) - 1;
  std::vector<std::uint32_t> order = topologicalOrder(a);
  if (order.empty()) {  // a cycle: no pruning
    width_ = 0;
    return;
  }
  masks_.assign(a.size(), 0);
  WorkTicker ticker;
  // Every state after its targets.
  for (auto at = order.rbegin(); at != order.rend(); ++at) {
    std::uint64_t mask = 0;
    for (const auto& arc : a.row(*at)) {
      ticker.tick();
      mask |= (std::uint64_t{1} << local_[arc.symbol]) | ((masks_[arc.target] << width_) & kept);
    }
    masks_[*at] = mask;
  }
}

bool PositionSymbols::mayDifferIn(std::uint32_t p1, std::uint32_t p2, const LengthRange& lengths1,
                                  const LengthRange& lengths2, unsigned differences) const {
  if (width_ == 0) return true;
  const std::uint64_t common = masks_[p1] & masks_[p2];
  const std::uint64_t position = (std::uint64_t{1} << width_) - 1;
  // Positions every word pair reaches: below the longer of the two least lengths.
  const std::int64_t inside = std::min<std::int64_t>(positions_, std::max(lengths1.low, lengths2.low));
  unsigned differ = 0;
  for (std::int64_t i = 0; i < inside; ++i) {
    if (((common >> (i * width_)) & position) == 0 && ++differ > differences) return false;
  }
  return true;
}

}  // namespace orvex::decide
