// Delays between two words written side by side, one symbol at a time: equal
// so far, diverged for good, or one word ahead of the other by a known word.
//
// The searches that must tell two words apart (an input from its output, two
// inputs with one output) carry the delay as one more component of their
// tuples. Delays are numbered as they first occur. When both words come from
// finite languages, a lead is part of a word, so delays are bounded by the
// longest word and the memory budget is the only guard: the cost grows with
// the delays that really occur. Otherwise a delay longer than a bound means
// the transducer can let one word run far ahead without end, and the search
// reports DelayTooLong so its caller can take the general route instead.
// Tested by tests/library/decide_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/budget.h"

namespace orvex::decide {

struct DelayTooLong {};

class Delays {
 public:
  static constexpr std::uint32_t kEqual = 0;
  static constexpr std::uint32_t kDiverged = 1;

  // `longestWord`: the longest word either word can be, when both languages
  // are finite; none otherwise.
  Delays(MemoryCharge& charge, std::optional<std::size_t> longestWord);
  // The delay after appending `first` to the first word and `second` to the
  // second (symbol ids; 0 appends nothing). Throws DelayTooLong past the
  // bound on length or on the number of delays.
  std::uint32_t after(std::uint32_t delay, std::uint32_t first, std::uint32_t second);
  // The same delay with the two words' roles exchanged.
  std::uint32_t mirrored(std::uint32_t delay);

 private:
  // The bounds for words of infinite languages.
  static constexpr std::size_t kMaxLength = 64;
  static constexpr std::size_t kMaxDelays = std::size_t{1} << 16;

  // Which word is ahead, and by what.
  struct Lead {
    int ahead = 0;                       // 1: the first word, 2: the second
    std::vector<std::uint32_t> symbols;  // what it is ahead by; never empty
  };
  std::uint32_t idOf(Lead lead);

  MemoryCharge& charge_;
  std::size_t maxLength_;                           // the longest lead allowed
  std::size_t maxDelays_;                           // the most delays allowed
  std::vector<Lead> leads_;                         // delay id -> lead; ids 0 and 1 unused
  std::vector<std::uint32_t> mirrors_;              // delay id -> mirrored id, once asked; 0 unknown
  std::unordered_map<std::string, std::uint32_t> ids_;  // packed lead -> delay id
};

}  // namespace orvex::decide
