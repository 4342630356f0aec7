// NameIndex: the hash index from state name to state index of an automaton.
//
// Open addressing with linear probing over a power-of-two table of
// (name hash, state index) slots; the names themselves stay in the
// automaton's state list, which every lookup is given. Deletion shifts the
// following slots back, so there are no tombstones. Compared with a node
// based map this costs one allocation per growth instead of one per state.
// Tested by tests/library/fa_model_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/state_name.h"

namespace orvex {

class NameIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The index of the name among `names`, or npos.
  std::size_t find(const StateName& name, const std::vector<StateName>& names) const {
    if (slots_.empty()) return npos;
    const std::uint64_t h = name.hash();
    for (std::size_t at = home(h);; at = (at + 1) & mask()) {
      const Slot& slot = slots_[at];
      if (slot.index == npos) return npos;
      if (slot.hash == h && names[slot.index] == name) return slot.index;
    }
  }

  // Records that names[index] is `name`; the name must be absent.
  void insert(const StateName& name, std::size_t index) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(Slot{name.hash(), index});
    ++count_;
  }

  // Forgets the entry of `name` (held at names[index]).
  void erase(const StateName& name, std::size_t index) {
    if (slots_.empty()) return;
    std::size_t at = home(name.hash());
    while (slots_[at].index != index) {
      if (slots_[at].index == npos) return;
      at = (at + 1) & mask();
    }
    // Shift back every following slot whose home does not lie after the hole.
    std::size_t hole = at;
    for (std::size_t next = (hole + 1) & mask(); slots_[next].index != npos; next = (next + 1) & mask()) {
      const std::size_t want = home(slots_[next].hash);
      const bool movable = hole <= next ? (want <= hole || want > next) : (want <= hole && want > next);
      if (movable) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = Slot{0, npos};
    --count_;
  }

  // Every stored index above `removed` decreases by one.
  void shiftDownAbove(std::size_t removed) {
    for (Slot& slot : slots_) {
      if (slot.index != npos && slot.index > removed) --slot.index;
    }
  }

  // Rebuilds the index over `names`; returns the index of a name found
  // twice (the later one), or npos when all are unique.
  std::size_t rebuild(const std::vector<StateName>& names) {
    slots_.assign(capacityFor(names.size()), Slot{0, npos});
    setShift();
    count_ = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (find(names[i], names) != npos) return i;
      place(Slot{names[i].hash(), i});
      ++count_;
    }
    return npos;
  }

  void swap(NameIndex& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(count_, other.count_);
    std::swap(shift_, other.shift_);
  }

 private:
  struct Slot {
    std::uint64_t hash;  // the name's hash
    std::size_t index;   // position in the state list; npos: empty
  };

  std::size_t mask() const { return slots_.size() - 1; }
  // Fibonacci hashing spreads the name hashes (integers hash to themselves).
  std::size_t home(std::uint64_t h) const { return static_cast<std::size_t>((h * 0x9e3779b97f4a7c15ULL) >> shift_); }

  static std::size_t capacityFor(std::size_t entries) {
    std::size_t capacity = 16;
    while (capacity < 2 * entries + 2) capacity *= 2;
    return capacity;
  }
  void setShift() {
    shift_ = 64;
    for (std::size_t size = slots_.size(); size > 1; size >>= 1) --shift_;
  }
  void place(const Slot& slot) {
    std::size_t at = home(slot.hash);
    while (slots_[at].index != npos) at = (at + 1) & mask();
    slots_[at] = slot;
  }
  void grow() {
    std::vector<Slot> old(capacityFor(count_ + 1), Slot{0, npos});
    old.swap(slots_);
    setShift();
    for (const Slot& slot : old) {
      if (slot.index != npos) place(slot);
    }
  }

  std::vector<Slot> slots_;  // power-of-two table, at most half full
  std::size_t count_ = 0;    // occupied slots
  unsigned shift_ = 64;      // 64 - log2(slots_.size())
};

}  // namespace orvex
