// A matrix of bits, rows by a fixed number of columns, packed row after row
// into 64-bit words and charged to a memory budget: the visited and live
// marks of the decision searches (pairs of states, states per position).
//
// Packed rather than one padded row of words per row, so a matrix with few
// columns costs its bits and not a word per row. The words are charged before
// they are allocated; a matrix that grows keeps what it was charged.
// Tested by tests/library/decide_tables_test.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/budget.h"

namespace orvex::decide {

class BitMatrix {
 public:
  // A matrix without rows; `charge` outlives it.
  BitMatrix(std::uint64_t columns, MemoryCharge& charge) : columns_(columns), charge_(&charge) {}
  // A matrix of `rows` clear rows.
  BitMatrix(std::uint64_t rows, std::uint64_t columns, MemoryCharge& charge) : BitMatrix(columns, charge) {
    clearTo(rows);
  }
  // A copy would hold memory nobody charged.
  BitMatrix(const BitMatrix&) = delete;
  BitMatrix& operator=(const BitMatrix&) = delete;
  BitMatrix(BitMatrix&&) = default;
  BitMatrix& operator=(BitMatrix&&) = default;

  std::uint64_t rows() const { return rows_; }
  // The bytes charged for the matrix so far.
  std::size_t bytes() const { return room_ * sizeof(std::uint64_t); }

  bool test(std::uint64_t row, std::uint64_t column) const {
    const std::uint64_t bit = row * columns_ + column;
    return (words_[bit >> 6] >> (bit & 63)) & 1;
  }
  // Sets the bit; true when it was clear.
  bool set(std::uint64_t row, std::uint64_t column) {
    const std::uint64_t bit = row * columns_ + column;
    std::uint64_t& word = words_[bit >> 6];
    const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
    if (word & mask) return false;
    word |= mask;
    return true;
  }

  // Makes the matrix `rows` rows, every bit clear; room grows to what is needed.
  void clearTo(std::uint64_t rows) {
    const std::size_t words = wordsFor(rows);
    reserveWords(words);
    words_.assign(words, 0);
    rows_ = rows;
  }
  // Adds clear rows up to `rows`, keeping the bits set; room at least doubles,
  // so a matrix grown a row at a time is copied a logarithmic number of times.
  void growTo(std::uint64_t rows) {
    if (rows <= rows_) return;
    const std::size_t words = wordsFor(rows);
    if (words > room_) reserveWords(std::max(words, 2 * room_));
    words_.resize(words, 0);
    rows_ = rows;
  }

 private:
  std::size_t wordsFor(std::uint64_t rows) const { return static_cast<std::size_t>(rows * columns_ / 64 + 1); }
  // Charges, then reserves, room for `words` words in all.
  void reserveWords(std::size_t words) {
    if (words <= room_) return;
    charge_->add((words - room_) * sizeof(std::uint64_t));
    room_ = words;
    words_.reserve(words);
  }

  std::uint64_t columns_;              // bits per row
  std::uint64_t rows_ = 0;             // rows in use
  MemoryCharge* charge_;               // charged with room_ words; outlives this
  std::size_t room_ = 0;               // words reserved for words_ and charged
  std::vector<std::uint64_t> words_;   // bit row * columns_ + column of the matrix; one spare word
};

}  // namespace orvex::decide
