// TargetSet: the set of target states of one (state, label) entry of an NFA.
// It is a sorted vector of indices without repetitions whose first two
// elements live inline, so the common deterministic-looking entries (one or two
// targets) cost no heap allocation. Lookups are binary searches.
// Tested by tests/library/fa_model_test.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace orvex {

class TargetSet {
 public:
  TargetSet() noexcept {}
  TargetSet(std::initializer_list<std::size_t> indices) {
    for (std::size_t index : indices) insert(index);
  }
  TargetSet(const TargetSet& other) { assignFrom(other); }
  TargetSet(TargetSet&& other) noexcept { stealFrom(other); }
  TargetSet& operator=(const TargetSet& other) {
    if (this != &other) {
      release();
      assignFrom(other);
    }
    return *this;
  }
  TargetSet& operator=(TargetSet&& other) noexcept {
    if (this != &other) {
      release();
      stealFrom(other);
    }
    return *this;
  }
  ~TargetSet() { release(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::size_t* begin() const { return data(); }
  const std::size_t* end() const { return data() + size_; }
  std::size_t front() const { return data()[0]; }
  std::size_t back() const { return data()[size_ - 1]; }

  bool contains(std::size_t index) const { return std::binary_search(begin(), end(), index); }

  // Adds the index; false when it was already present.
  bool insert(std::size_t index) {
    std::size_t* items = data();
    std::size_t* at = std::lower_bound(items, items + size_, index);
    if (at != items + size_ && *at == index) return false;
    const std::size_t position = static_cast<std::size_t>(at - items);
    if (size_ == capacity_) grow();
    items = data();
    std::memmove(items + position + 1, items + position, (size_ - position) * sizeof(std::size_t));
    items[position] = index;
    ++size_;
    return true;
  }

  // Removes the index; false when it was absent.
  bool erase(std::size_t index) {
    std::size_t* items = data();
    std::size_t* at = std::lower_bound(items, items + size_, index);
    if (at == items + size_ || *at != index) return false;
    const std::size_t position = static_cast<std::size_t>(at - items);
    std::memmove(items + position, items + position + 1, (size_ - position - 1) * sizeof(std::size_t));
    --size_;
    return true;
  }

  void clear() { size_ = 0; }

  // Replaces every element x by map(x), dropping those mapped to `drop`;
  // the set is sorted again afterwards.
  template <typename Map>
  void remap(Map map, std::size_t drop) {
    std::size_t* items = data();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < size_; ++k) {
      const std::size_t mapped = map(items[k]);
      if (mapped != drop) items[kept++] = mapped;
    }
    std::sort(items, items + kept);
    size_ = static_cast<std::uint32_t>(std::unique(items, items + kept) - items);
  }

  std::vector<std::size_t> toVector() const { return std::vector<std::size_t>(begin(), end()); }

  friend bool operator==(const TargetSet& a, const TargetSet& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator!=(const TargetSet& a, const TargetSet& b) { return !(a == b); }

 private:
  static constexpr std::uint32_t kInline = 2;

  bool onHeap() const { return capacity_ > kInline; }
  std::size_t* data() { return onHeap() ? heap_ : inline_; }
  const std::size_t* data() const { return onHeap() ? heap_ : inline_; }

  void grow() {
    const std::uint32_t capacity = capacity_ * 2;
    auto* items = new std::size_t[capacity];
    std::memcpy(items, data(), size_ * sizeof(std::size_t));
    release();
    heap_ = items;
    capacity_ = capacity;
  }
  void release() {
    if (onHeap()) delete[] heap_;
    capacity_ = kInline;
  }
  void assignFrom(const TargetSet& other) {
    size_ = other.size_;
    if (other.onHeap()) {
      capacity_ = other.capacity_;
      heap_ = new std::size_t[capacity_];
    }
    std::memcpy(data(), other.data(), size_ * sizeof(std::size_t));
  }
  void stealFrom(TargetSet& other) noexcept {
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.onHeap()) {
      heap_ = other.heap_;
      other.capacity_ = kInline;
    } else {
      std::memcpy(inline_, other.inline_, size_ * sizeof(std::size_t));
    }
    other.size_ = 0;
  }

  std::uint32_t size_ = 0;            // number of indices held
  std::uint32_t capacity_ = kInline;  // kInline: stored inline; larger: on the heap
  union {
    std::size_t inline_[kInline];  // storage while capacity_ == kInline
    std::size_t* heap_;            // storage once grown
  };
};

}  // namespace orvex
