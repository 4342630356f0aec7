// The order in which a decision search expands the tuples of its visited set:
// breadth first and depth first by turns.
//
// Breadth first finds short witnesses and, on its own, reaches a witness of
// depth n only after every tuple of smaller depth. When the transducer lets
// the two words drift apart (a channel that deletes symbols), almost every
// pair of states is such a tuple, although a witness lies a few dives away.
// Depth first finds that one at once but can wander through a large space
// before reaching a shallow witness. Taken by turns over one visited set, the
// two find early what either of them finds early. Each tuple is still
// expanded once, by whichever order comes to it first, and the search is
// exhaustive because the discovery order ends only after the last tuple.
// Tested by tests/library/decide_test.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "common/budget.h"
#include "decide/bit_matrix.h"

namespace orvex::decide {

class TwoOrders {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  explicit TwoOrders(MemoryCharge& charge) : charge_(charge), expanded_(1, charge) {}

  // The next tuple to expand among the `discovered` ones (numbered in order
  // of discovery), or kNone when every one of them has been expanded.
  std::uint32_t next(std::size_t discovered) {
    depthTurn_ = !depthTurn_;
    if (depthTurn_) {
      while (!stack_.empty()) {
        const std::uint32_t top = stack_.back();
        stack_.pop_back();
        if (!expanded(top)) return markExpanded(top);
      }
      // An empty stack: the dive starts again from the breadth-first front.
    }
    while (breadth_ < discovered && expanded(breadth_)) ++breadth_;
    if (breadth_ == discovered) return kNone;
    return markExpanded(breadth_);
  }

  // Reports a tuple found by the expansion `next` returned last; depth first
  // goes on from the tuples its own expansions find.
  void discovered(std::uint32_t index) {
    if (!depthTurn_) return;
    if (stack_.size() == stack_.capacity()) {
      const std::size_t more = stack_.capacity() + 1024;
      charge_.add(more * sizeof(std::uint32_t));
      stack_.reserve(stack_.capacity() + more);
    }
    stack_.push_back(index);
  }

 private:
  bool expanded(std::uint32_t index) const { return index < expanded_.rows() && expanded_.test(index, 0); }
  std::uint32_t markExpanded(std::uint32_t index) {
    expanded_.growTo(std::uint64_t{index} + 1);
    expanded_.set(index, 0);
    return index;
  }

  MemoryCharge& charge_;
  bool depthTurn_ = false;               // whose turn the last expansion was
  std::uint32_t breadth_ = 0;            // no tuple before it is left unexpanded
  std::vector<std::uint32_t> stack_;     // tuples found by depth-first expansions
  BitMatrix expanded_;                   // row per tuple: expanded already
};

}  // namespace orvex::decide
