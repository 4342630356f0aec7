// Hash-consed sets of state numbers, as an on-the-fly subset construction
// keeps them: each set is stored once, back to back in one arena, with the
// set it was first reached from and the symbol that led there, so a word
// reaching any stored set is rebuilt from parent links. An open-addressing
// table of positions finds a set again without allocating.
//
// A stored set costs its members, four numbers and about two table slots.
// Everything is charged to the memory budget as it grows, and given back
// when the sets die.
// Tested by tests/library/decide_maximality_test.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/budget.h"

namespace orvex::decide {

class StateSets {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  explicit StateSets(MemoryCharge& charge) : charge_(charge) {
    offsets_.push_back(0);
    resizeTable(1024);
  }
  ~StateSets() { charge_.setTo(charge_.bytes() - charged_); }
  StateSets(const StateSets&) = delete;
  StateSets& operator=(const StateSets&) = delete;

  // The number of the set (sorted, without repeats), storing it when new;
  // `added` tells which.
  std::uint32_t insert(std::span<const std::uint32_t> set, std::uint32_t parent, std::uint32_t symbol, bool& added) {
    const std::uint64_t hash = hashOf(set);
    std::size_t at = slotOf(set, hash);
    added = slots_[at] == kNone;
    if (!added) return slots_[at];
    if (parents_.size() >= kNone - 1) throw MemoryBudgetExceeded();
    charge_.add(set.size() * sizeof(std::uint32_t) + kSetBytes);
    charged_ += set.size() * sizeof(std::uint32_t) + kSetBytes;
    const auto number = static_cast<std::uint32_t>(parents_.size());
    members_.insert(members_.end(), set.begin(), set.end());
    offsets_.push_back(members_.size());
    hashes_.push_back(hash);
    parents_.push_back(parent);
    symbols_.push_back(symbol);
    slots_[at] = number;
    if (2 * parents_.size() > slots_.size()) resizeTable(2 * slots_.size());
    return number;
  }

  std::size_t size() const { return parents_.size(); }
  std::span<const std::uint32_t> members(std::uint32_t set) const {
    return {members_.data() + offsets_[set], members_.data() + offsets_[set + 1]};
  }
  // The symbols from a root to the set, first symbol first.
  std::vector<std::uint32_t> pathTo(std::uint32_t set) const {
    std::vector<std::uint32_t> path;
    for (std::uint32_t k = set; parents_[k] != kNone; k = parents_[k]) path.push_back(symbols_[k]);
    return {path.rbegin(), path.rend()};
  }

 private:
  static constexpr std::size_t kSetBytes = sizeof(std::size_t) + sizeof(std::uint64_t) + 2 * sizeof(std::uint32_t);

  static std::uint64_t hashOf(std::span<const std::uint32_t> set) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ set.size();
    for (std::uint32_t x : set) h = (h ^ x) * 0xff51afd7ed558ccdULL;
    return h ^ (h >> 29);
  }
  bool equal(std::uint32_t stored, std::span<const std::uint32_t> set) const {
    const auto held = members(stored);
    return held.size() == set.size() && std::equal(held.begin(), held.end(), set.begin());
  }
  // The set's slot, or the empty slot that ends its probe sequence.
  std::size_t slotOf(std::span<const std::uint32_t> set, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    while (slots_[at] != kNone && (hashes_[slots_[at]] != hash || !equal(slots_[at], set))) at = (at + 1) & mask;
    return at;
  }
  void resizeTable(std::size_t count) {
    const std::size_t oldBytes = slots_.size() * sizeof(std::uint32_t);
    charge_.add(count * sizeof(std::uint32_t));
    slots_.assign(count, kNone);
    const std::size_t mask = count - 1;
    for (std::uint32_t k = 0; k < parents_.size(); ++k) {
      std::size_t at = static_cast<std::size_t>(hashes_[k]) & mask;
      while (slots_[at] != kNone) at = (at + 1) & mask;
      slots_[at] = k;
    }
    charge_.setTo(charge_.bytes() - oldBytes);
    charged_ += count * sizeof(std::uint32_t) - oldBytes;
  }

  MemoryCharge& charge_;                 // the search's charge
  std::size_t charged_ = 0;              // bytes this object added to it
  std::vector<std::uint32_t> members_;   // the sets' members, set after set
  std::vector<std::size_t> offsets_;     // set -> start of its members; one more entry than sets
  std::vector<std::uint64_t> hashes_;    // set -> hash of its members
  std::vector<std::uint32_t> parents_;   // set -> the set it was first reached from; kNone for roots
  std::vector<std::uint32_t> symbols_;   // set -> the symbol from its parent
  std::vector<std::uint32_t> slots_;     // hash table of set numbers; at most half full
};

}  // namespace orvex::decide
