// The visited set of a decision search: tuples of state numbers
// in discovery order, each with the tuple it was first reached from and the
// move that led there, indexed by an open-addressing hash table of positions.
// A search that needs no witness path keeps the tuples alone (TupleSet).
//
// A tuple costs its K numbers, a parent, a two-word move and about two table
// slots: for a triple, under 40 bytes (without parents, under 20). Everything
// is charged to the memory budget as it grows, so a search that would exhaust
// the machine stops with MemoryBudgetExceeded instead.
// Tested by tests/library/decide_test.cpp and decide_tables_test.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/budget.h"

namespace orvex::decide {

// What a search records about the step into a tuple (its meaning is the
// search's own: arc numbers, symbols, choices).
struct Move {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

inline constexpr std::uint32_t kNoParent = UINT32_MAX;

// `kParents`: each tuple keeps its parent and move, for pathTo.
template <std::size_t K, bool kParents = true>
class SearchSpace {
 public:
  using Tuple = std::array<std::uint32_t, K>;

  explicit SearchSpace(MemoryCharge& charge) : charge_(charge) { resizeTable(1024); }

  // Adds the tuple unless present; true when it is new.
  bool insert(const Tuple& tuple, std::uint32_t parent, Move move)
    requires kParents
  {
    if (!insertTuple(tuple)) return false;
    parents_.push_back(parent);
    moves_.push_back(move);
    return true;
  }
  bool insert(const Tuple& tuple)
    requires(!kParents)
  {
    return insertTuple(tuple);
  }

  // Empties the set, keeping its room (and its charge) for the next search.
  // Each tuple's probe sequence only crosses slots of tuples inserted before
  // it (the table is rebuilt in insertion order too), so emptying the slots
  // from the last tuple back keeps every remaining probe sequence intact:
  // clearing costs what was inserted, not the table's size.
  void clear() {
    while (!tuples_.empty()) {
      slots_[slotOf(tuples_.back())] = kEmpty;
      tuples_.pop_back();
    }
    parents_.clear();
    moves_.clear();
  }

  // Starts loading the table slot where the tuple will be looked up: a search
  // that proposes several tuples at once prefetches them all first, so their
  // cache misses overlap instead of following one another.
  void prefetch(const Tuple& tuple) const {
    __builtin_prefetch(slots_.data() + (static_cast<std::size_t>(hashOf(tuple)) & (slots_.size() - 1)));
  }

  std::size_t size() const { return tuples_.size(); }
  const Tuple& tuple(std::uint32_t index) const { return tuples_[index]; }
  std::uint32_t parent(std::uint32_t index) const
    requires kParents
  {
    return parents_[index];
  }
  Move move(std::uint32_t index) const
    requires kParents
  {
    return moves_[index];
  }

  // The moves from a root to the tuple, first move first.
  std::vector<Move> pathTo(std::uint32_t index) const
    requires kParents
  {
    std::vector<Move> path;
    for (std::uint32_t k = index; parents_[k] != kNoParent; k = parents_[k]) path.push_back(moves_[k]);
    return {path.rbegin(), path.rend()};
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  static constexpr std::size_t kTupleBytes = sizeof(Tuple) + (kParents ? sizeof(std::uint32_t) + sizeof(Move) : 0);

  bool insertTuple(const Tuple& tuple) {
    std::size_t at = slotOf(tuple);
    if (slots_[at] != kEmpty) return false;
    if (tuples_.size() >= kEmpty - 1) throw MemoryBudgetExceeded();
    if (tuples_.size() == tuples_.capacity()) reserveMore();
    slots_[at] = static_cast<std::uint32_t>(tuples_.size());
    tuples_.push_back(tuple);
    if (2 * tuples_.size() > slots_.size()) resizeTable(2 * slots_.size());
    return true;
  }

  static std::uint64_t hashOf(const Tuple& tuple) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (std::uint32_t x : tuple) h = (h ^ x) * 0xff51afd7ed558ccdULL;
    return h ^ (h >> 29);
  }

  // Element by element, inline: a library call per probe costs more than
  // the few comparisons.
  static bool sameTuple(const Tuple& a, const Tuple& b) {
    for (std::size_t k = 0; k < K; ++k) {
      if (a[k] != b[k]) return false;
    }
    return true;
  }

  // The tuple's slot, or the empty slot that ends its probe sequence.
  std::size_t slotOf(const Tuple& tuple) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(hashOf(tuple)) & mask;
    while (slots_[at] != kEmpty && !sameTuple(tuples_[slots_[at]], tuple)) at = (at + 1) & mask;
    return at;
  }

  void resizeTable(std::size_t count) {
    charge_.add(count * sizeof(std::uint32_t));
    const std::size_t oldBytes = slots_.size() * sizeof(std::uint32_t);
    slots_.assign(count, kEmpty);
    // The tuples are distinct: each goes to the first free slot of its probe
    // sequence, without comparing tuples.
    const std::size_t mask = count - 1;
    for (std::size_t k = 0; k < tuples_.size(); ++k) {
      std::size_t at = static_cast<std::size_t>(hashOf(tuples_[k])) & mask;
      while (slots_[at] != kEmpty) at = (at + 1) & mask;
      slots_[at] = static_cast<std::uint32_t>(k);
    }
    charge_.setTo(charge_.bytes() - oldBytes);
  }

  // Grows the tuple arrays together, charging before allocating.
  void reserveMore() {
    const std::size_t more = tuples_.capacity() < 1024 ? 1024 : tuples_.capacity();
    charge_.add(more * kTupleBytes);
    tuples_.reserve(tuples_.capacity() + more);
    if constexpr (kParents) {
      parents_.reserve(tuples_.capacity());
      moves_.reserve(tuples_.capacity());
    }
  }

  MemoryCharge& charge_;                // the search's charge
  std::vector<Tuple> tuples_;           // in discovery order
  std::vector<std::uint32_t> parents_;  // tuple -> the tuple it was reached from, kNoParent for roots; empty without kParents
  std::vector<Move> moves_;             // tuple -> the move from its parent; empty without kParents
  std::vector<std::uint32_t> slots_;    // hash table of tuple positions; at most half full
};

// A visited set without parent links, for searches that answer yes or no.
template <std::size_t K>
using TupleSet = SearchSpace<K, false>;

}  // namespace orvex::decide
