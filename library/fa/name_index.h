// NameIndex: the hash index from state name to state index of an automaton.
//
// Open addressing with linear probing over a power-of-two table of
// (short name hash, state index) slots of eight bytes; the names themselves
// stay in the automaton's state list, which every lookup is given. Deletion
// shifts the following slots back, so there are no tombstones. Compared with
// a node based map this costs one allocation per growth instead of one per
// state. A rebuild of a large table places the slots sorted by home position,
// so building the index of a whole automaton at once sweeps the table
// instead of missing the cache on every name.
// Tested by tests/library/fa_model_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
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
    const std::uint32_t h = shortHash(name);
    for (std::size_t at = home(h);; at = (at + 1) & mask()) {
      const Slot& slot = slots_[at];
      if (slot.index == kEmpty) return npos;
      if (slot.hash == h && names[slot.index] == name) return slot.index;
    }
  }

  // Records that names[index] is `name`; the name must be absent.
  void insert(const StateName& name, std::size_t index) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(Slot{shortHash(name), slotIndex(index)});
    ++count_;
  }

  // Forgets the entry of `name` (held at names[index]).
  void erase(const StateName& name, std::size_t index) {
    if (slots_.empty()) return;
    std::size_t at = home(shortHash(name));
    while (slots_[at].index != index) {
      if (slots_[at].index == kEmpty) return;
      at = (at + 1) & mask();
    }
    // Shift back every following slot whose home does not lie after the hole.
    std::size_t hole = at;
    for (std::size_t next = (hole + 1) & mask(); slots_[next].index != kEmpty; next = (next + 1) & mask()) {
      const std::size_t want = home(slots_[next].hash);
      const bool movable = hole <= next ? (want <= hole || want > next) : (want <= hole && want > next);
      if (movable) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = Slot{};
    --count_;
  }

  // Every stored index above `removed` decreases by one.
  void shiftDownAbove(std::size_t removed) {
    for (Slot& slot : slots_) {
      if (slot.index != kEmpty && slot.index > removed) --slot.index;
    }
  }

  // Rebuilds the index over `names`; returns the index of a name found
  // twice (the later one), or npos when all are unique.
  std::size_t rebuild(const std::vector<StateName>& names) {
    if (!names.empty()) slotIndex(names.size() - 1);
    reset(names.size());
    if (names.size() >= kOrderedFrom && placeInHomeOrder(names)) return npos;
    // Small, or some name repeated: name by name, which finds the first
    // repetition in index order.
    reset(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (find(names[i], names) != npos) return i;
      place(Slot{shortHash(names[i]), static_cast<std::uint32_t>(i)});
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
  static constexpr std::uint32_t kEmpty = static_cast<std::uint32_t>(-1);

  struct Slot {
    std::uint32_t hash = 0;       // the name's hash, folded to 32 bits
    std::uint32_t index = kEmpty;  // position in the state list; kEmpty: empty
  };

  // Tables for this many names or more are built in home order.
  static constexpr std::size_t kOrderedFrom = 1 << 14;

  static std::uint32_t shortHash(const StateName& name) {
    const std::uint64_t h = name.hash();
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }
  // A state index as stored; four billion states are far beyond any memory.
  static std::uint32_t slotIndex(std::size_t index) {
    if (index >= kEmpty) throw std::length_error("too many states for the name index");
    return static_cast<std::uint32_t>(index);
  }

  std::size_t mask() const { return slots_.size() - 1; }
  // Fibonacci hashing spreads the name hashes (integers hash to themselves).
  std::size_t home(std::uint32_t h) const { return static_cast<std::size_t>((h * 0x9e3779b97f4a7c15ULL) >> shift_); }

  static std::size_t capacityFor(std::size_t entries) {
    std::size_t capacity = 16;
    while (capacity < 2 * entries + 2) capacity *= 2;
    return capacity;
  }
  void setShift() {
    shift_ = 64;
    for (std::size_t size = slots_.size(); size > 1; size >>= 1) --shift_;
  }
  void reset(std::size_t entries) {
    slots_.assign(capacityFor(entries), Slot{});
    setShift();
    count_ = 0;
  }
  void place(const Slot& slot) {
    std::size_t at = home(slot.hash);
    while (slots_[at].index != kEmpty) at = (at + 1) & mask();
    slots_[at] = slot;
  }
  void grow() {
    std::vector<Slot> old(capacityFor(count_ + 1));
    old.swap(slots_);
    setShift();
    for (const Slot& slot : old) {
      if (slot.index != kEmpty) place(slot);
    }
  }

  // Stable counting sort of `from` into `to` by the home bits [low, low + width).
  void sortByHomeBits(const std::vector<Slot>& from, std::vector<Slot>& to, unsigned low, unsigned width) const {
    std::vector<std::size_t> next((std::size_t{1} << width) + 1, 0);  // first free position per key
    const std::size_t keyMask = (std::size_t{1} << width) - 1;
    for (const Slot& slot : from) ++next[((home(slot.hash) >> low) & keyMask) + 1];
    for (std::size_t k = 1; k < next.size(); ++k) next[k] += next[k - 1];
    for (const Slot& slot : from) to[next[(home(slot.hash) >> low) & keyMask]++] = slot;
  }

  // Places every name in the order of its home slot (a two-pass radix sort
  // whose passes write to few places at once), so the writes sweep the table
  // once instead of missing the cache for nearly every name of a large
  // table. Equal names have equal homes, so a repetition is still seen;
  // false then, with the table partly filled.
  bool placeInHomeOrder(const std::vector<StateName>& names) {
    std::vector<Slot> byIndex(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      byIndex[i] = Slot{shortHash(names[i]), static_cast<std::uint32_t>(i)};
    }
    const unsigned bits = 64 - shift_;  // width of a home position
    std::vector<Slot> byLowBits(names.size());
    sortByHomeBits(byIndex, byLowBits, 0, bits / 2);
    sortByHomeBits(byLowBits, byIndex, bits / 2, bits - bits / 2);
    for (const Slot& slot : byIndex) {
      std::size_t at = home(slot.hash);
      for (; slots_[at].index != kEmpty; at = (at + 1) & mask()) {
        if (slots_[at].hash == slot.hash && names[slots_[at].index] == names[slot.index]) return false;
      }
      slots_[at] = slot;
      ++count_;
    }
    return true;
  }

  std::vector<Slot> slots_;  // power-of-two table, at most half full
  std::size_t count_ = 0;    // occupied slots
  unsigned shift_ = 64;      // 64 - log2(slots_.size())
};

}  // namespace orvex
