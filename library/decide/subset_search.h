// The search for a word that an automaton, given by its subset steps, does
// not cover: the subset construction run on the fly, stopping at the first
// set that is not covered instead of building the deterministic automaton.
//
// The automaton is a policy with
//   start(out)              the closed start set, sorted; false when it can
//                           never lead to an uncovered set (drop it)
//   successors(set, d, f)   f(rank, next, keep) for every symbol rank in
//                           order, next sorted, d symbols read to it; keep
//                           false drops the set
//   uncovered(set)          whether the set proves its word is a witness
//   symbols()               the number of symbol ranks
// Breadth first, every set is first met by the shortlex-least word reaching
// it (symbols in rank order), so the first uncovered set found gives the
// shortlex-least witness. Depth first finds some witness sooner when any
// will do. Each set is expanded once; sets are hash-consed in StateSets.
// Tested by tests/library/decide_maximality_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/budget.h"
#include "decide/state_sets.h"

namespace orvex::decide {

enum class SearchOrder { BreadthFirst, DepthFirst };

// How far a search may go: the most sets it may store (past it, it gives
// up), and the longest word it explores (sets met after that many symbols
// are not expanded).
struct SearchLimits {
  std::size_t sets = SIZE_MAX;
  std::size_t length = SIZE_MAX;
};

// What a search found: the symbol ranks of a word leading to an uncovered
// set, or none; `gaveUp` when it stopped at its set limit first.
struct SearchOutcome {
  std::optional<std::vector<std::uint32_t>> word;
  bool gaveUp = false;
};

// The search itself. The automaton's successors also receive the number of
// symbols read to the sets they build.
template <class Automaton>
SearchOutcome searchUncovered(Automaton& automaton, SearchOrder order, MemoryCharge& charge,
                              SearchLimits limits = {}) {
  StateSets sets(charge);
  std::vector<std::uint32_t> set;
  if (!automaton.start(set)) return {};
  bool added = false;
  sets.insert(set, StateSets::kNone, 0, added);
  if (automaton.uncovered(set)) return {std::vector<std::uint32_t>{}, false};
  // Sets met and not yet expanded: a queue read from `head`, or a stack.
  // Each set enters once, so it holds at most the number of sets stored.
  std::vector<std::uint32_t> pending{0};
  std::vector<std::uint32_t> depth{0};  // set -> symbols read to it
  std::size_t head = 0;
  std::optional<std::uint32_t> found;
  WorkTicker ticker;
  while (head < pending.size() && !found) {
    if (sets.size() > limits.sets) return {std::nullopt, true};
    std::uint32_t current = 0;
    if (order == SearchOrder::BreadthFirst) {
      current = pending[head++];
    } else {
      current = pending.back();
      pending.pop_back();
    }
    if (depth[current] >= limits.length) continue;
    const auto members = sets.members(current);
    set.assign(members.begin(), members.end());  // the arena may move while inserting
    ticker.tick(set.size() + 1);
    const std::uint32_t next = depth[current] + 1;
    automaton.successors(set, next, [&](std::uint32_t rank, const std::vector<std::uint32_t>& reached, bool keep) {
      if (found || !keep) return;
      const std::uint32_t number = sets.insert(reached, current, rank, added);
      if (!added) return;
      depth.push_back(next);
      if (automaton.uncovered(reached)) {
        found = number;
        return;
      }
      pending.push_back(number);
    });
  }
  if (!found) return {};
  return {sets.pathTo(*found), false};
}

// The symbol ranks of a word leading to an uncovered set, or none.
template <class Automaton>
std::optional<std::vector<std::uint32_t>> uncoveredWord(Automaton& automaton, SearchOrder order,
                                                        MemoryCharge& charge) {
  return searchUncovered(automaton, order, charge).word;
}

}  // namespace orvex::decide
