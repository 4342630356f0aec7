// TextIds: numbering of the names and labels of one object of the text.
//
// A text has exactly one place: one byte -> the byte table; a decimal without
// leading zero -> the direct table when the table reaches its value, or may
// grow to it, at the time it is first met, else the hash table; anything else
// -> the hash table. The table only grows, so a decimal missing from it may
// still sit in the hash table, which is then searched too (only when some
// decimal was ever hashed).
// Tested by tests/library/fio_reader_test.cpp.
#include "fio/fio_names.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace orvex::fio {

namespace {

// The direct table covers values below 2 * (texts numbered) + this.
constexpr std::size_t kDirectSlack = 1024;
// Values of up to nine digits fit the 32-bit table index.
constexpr std::size_t kMaxDecimalDigits = 9;

// Whether the text is a decimal of 2 to 9 digits without leading zero; its
// value then. One-digit texts take the byte table.
bool decimalValue(std::string_view text, std::uint32_t& value) {
  if (text.size() < 2 || text.size() > kMaxDecimalDigits || text[0] < '1' || text[0] > '9') return false;
  std::uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  value = v;
  return true;
}

std::uint64_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }
std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

}  // namespace

TextIds::TextIds(MemoryCharge& charge) : charge_(charge) { bytes_.fill(kNone); }

std::vector<std::string_view> TextIds::takeTexts() {
  std::vector<std::string_view> texts;
  texts.swap(texts_);
  bytes_.fill(kNone);
  numbers_.clear();
  slots_.clear();
  hashed_ = 0;
  decimalsHashed_ = false;
  return texts;
}

template <typename T>
void TextIds::chargeGrowth(const std::vector<T>& table, std::size_t newCapacity) {
  if (newCapacity > table.capacity()) charge_.add((newCapacity - table.capacity()) * sizeof(T));
}

std::uint32_t TextIds::add(std::string_view text) {
  // Ids are 32-bit; a text with four billion distinct names is far beyond
  // any memory budget anyway.
  if (texts_.size() >= kNone - 1) throw std::length_error("too many distinct names in one object");
  if (texts_.size() == texts_.capacity()) {
    const std::size_t capacity = std::max<std::size_t>(64, 2 * texts_.capacity());
    chargeGrowth(texts_, capacity);
    texts_.reserve(capacity);
  }
  texts_.push_back(text);
  return static_cast<std::uint32_t>(texts_.size() - 1);
}

std::uint32_t TextIds::id(std::string_view text) {
  if (text.size() == 1) {
    std::uint32_t& entry = bytes_[static_cast<unsigned char>(text[0])];
    if (entry == kNone) entry = add(text);
    return entry;
  }
  std::uint32_t value = 0;
  if (decimalValue(text, value)) return decimalId(text, value);
  return hashedId(text);
}

std::uint32_t TextIds::decimalId(std::string_view text, std::uint32_t value) {
  if (value < numbers_.size() && numbers_[value] != kNone) return numbers_[value];
  if (decimalsHashed_) {
    std::size_t at = 0;
    const std::uint32_t found = findHashed(text, hashOf(text), at);
    if (found != kNone) return found;
  }
  if (std::uint32_t* entry = numberEntry(value)) {
    const std::uint32_t id = add(text);
    *entry = id;
    return id;
  }
  decimalsHashed_ = true;
  return hashedId(text);
}

std::uint32_t* TextIds::numberEntry(std::uint32_t value) {
  if (value < numbers_.size()) return &numbers_[value];
  const std::size_t limit = 2 * texts_.size() + kDirectSlack;
  if (value >= limit) return nullptr;
  {
    // Doubling keeps the growth amortised; since value < limit, the table
    // stays below twice the limit.
    const std::size_t size = std::max<std::size_t>(value + 1, 2 * numbers_.size());
    chargeGrowth(numbers_, size);
    numbers_.resize(size, kNone);
  }
  return &numbers_[value];
}

std::uint32_t TextIds::findHashed(std::string_view text, std::uint64_t hash, std::size_t& at) const {
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  const std::uint32_t tag = tagOf(hash);
  for (at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.id == kNone) return kNone;
    if (slot.tag == tag && texts_[slot.id] == text) return slot.id;
  }
}

std::uint32_t TextIds::hashedId(std::string_view text) {
  if (2 * (hashed_ + 1) > slots_.size()) growSlots();
  const std::uint64_t hash = hashOf(text);
  std::size_t at = 0;
  const std::uint32_t found = findHashed(text, hash, at);
  if (found != kNone) return found;
  const std::uint32_t id = add(text);
  slots_[at] = Slot{tagOf(hash), id};
  ++hashed_;
  return id;
}

void TextIds::growSlots() {
  const std::size_t size = std::max<std::size_t>(64, 2 * slots_.size());
  chargeGrowth(slots_, size);
  std::vector<Slot> old(size);
  old.swap(slots_);
  const std::size_t mask = size - 1;
  for (const Slot& slot : old) {
    if (slot.id == kNone) continue;
    std::size_t at = hashOf(texts_[slot.id]) & mask;
    while (slots_[at].id != kNone) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace orvex::fio
