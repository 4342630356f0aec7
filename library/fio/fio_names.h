// Internal to the text-format module: TextIds numbers the distinct texts of
// one object (its state names, or its labels) 0, 1, 2, ... in order of first
// appearance, so the builder works on integers and creates every state once.
//
// Machine-written texts name states by decimal numbers counted up from 0, so a
// decimal without leading zero is looked up in a direct table indexed by its
// value, which a reader of such a text walks nearly in order. The table only
// grows for values below twice the number of texts met so far (plus a little),
// so its memory follows the input; a larger number, and every other text, goes
// to an open-addressing hash table of small (hash tag, id) slots that compares
// against the texts already numbered. One-byte texts (most labels) have a
// table of their own.
// Not part of the public interface.
// Tested by tests/library/fio_reader_test.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/budget.h"

namespace orvex::fio {

class TextIds {
 public:
  static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

  // The tables' growth is charged to `charge` before it is allocated.
  explicit TextIds(MemoryCharge& charge);

  // The id of the text, numbering it when it is new. The text must outlive
  // the table (a view into the parsed text).
  std::uint32_t id(std::string_view text);
  // The texts by id.
  const std::vector<std::string_view>& texts() const { return texts_; }
  std::size_t size() const { return texts_.size(); }
  // Hands the texts over; the table is empty afterwards.
  std::vector<std::string_view> takeTexts();

 private:
  struct Slot {
    std::uint32_t tag = 0;     // high half of the text's hash
    std::uint32_t id = kNone;  // kNone: empty slot
  };

  std::uint32_t add(std::string_view text);
  std::uint32_t decimalId(std::string_view text, std::uint32_t value);
  // The direct-table entry of the value, growing the table when the value is
  // within its limit; null beyond it.
  std::uint32_t* numberEntry(std::uint32_t value);
  // The id of a hashed text, or kNone; `at` is left at its slot or at the
  // empty slot where it belongs.
  std::uint32_t findHashed(std::string_view text, std::uint64_t hash, std::size_t& at) const;
  std::uint32_t hashedId(std::string_view text);
  void growSlots();
  template <typename T>
  void chargeGrowth(const std::vector<T>& table, std::size_t newCapacity);

  MemoryCharge& charge_;                   // budget of the parse
  std::vector<std::string_view> texts_;    // id -> text
  std::array<std::uint32_t, 256> bytes_;   // one-byte text -> id, or kNone
  std::vector<std::uint32_t> numbers_;     // decimal value -> id, or kNone (maybe hashed)
  std::vector<Slot> slots_;                // power-of-two size, at most half full
  std::size_t hashed_ = 0;                 // occupied slots
  bool decimalsHashed_ = false;            // some decimal went to slots_ (beyond the direct table)
};

}  // namespace orvex::fio
