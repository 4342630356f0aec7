// Block codes and the construction alphabet check.
// Tested by tests/requests/handlers_construction_test.cpp.
#include "requests/quenta_shared_blocks.h"

#include <algorithm>

#include "common/interrupt.h"
#include "fl/fl.h"

namespace vandrel {

std::optional<std::string> check_construction_alphabets(std::int64_t s_num, const std::set<std::string>& alphabet) {
  if (s_num > static_cast<std::int64_t>(alphabet.size())) {
    return "The construction alphabet is larger than the transducer's alphabet.";
  }
  for (std::int64_t digit = 0; digit < s_num; ++digit) {
    if (!alphabet.count(std::to_string(digit))) {
      return "The transducer's alphabet does not match the construction alphabet.";
    }
  }
  return std::nullopt;
}

// Digits come out least significant first, so 6 in base 2 gives 0, 1, 1, and 0 gives an empty
// list, which callers must pad themselves.
std::vector<std::int64_t> long_to_base(std::uint64_t num, std::uint64_t base) {
  std::vector<std::int64_t> digits;
  while (num > 0) {
    digits.push_back(static_cast<std::int64_t>(num % base));
    num /= base;
  }
  return digits;
}

std::string list_to_string(const std::vector<std::int64_t>& list_, const std::map<std::int64_t, std::string>& dict_) {
  std::string out;
  // Each digit must have an entry in the map, since at() throws std::out_of_range for a missing
  // one.
  for (std::int64_t digit : list_) out += dict_.at(digit);
  return out;
}

// The count is multiplied by the base at most `length` times and stops once it reaches n; the
// division test returns n before a multiplication could pass n, so nothing overflows. For n 10,
// base 2, length 5 the count goes 1, 2, 4, 8, then 8 > 10 / 2 returns 10. A length of 0 gives
// min(n, 1).
std::int64_t possible_word_count(std::int64_t n, std::int64_t base, std::int64_t length) {
  std::int64_t count = 1;
  for (std::int64_t i = 0; i < length && count < n; ++i) {
    if (count > n / base) return n;
    count *= base;
  }
  return std::min(n, count);
}

BlockCode make_block_code(std::int64_t list_length, std::int64_t word_length, std::int64_t alphabet_size) {
  std::map<std::int64_t, std::string> digitText;
  // Digits are written in decimal, so above ten symbols one digit is several characters (digit 10
  // is "10").
  for (std::int64_t digit = 0; digit < alphabet_size; ++digit) digitText[digit] = std::to_string(digit);

  const std::int64_t count = possible_word_count(list_length, alphabet_size, word_length);
  BlockCode code;
  code.words.reserve(static_cast<std::size_t>(count));
  // Word j: for S 2 and L 4, j 5 gives 1, 0, 1, padded to 1, 0, 1, 0, so "1010". j 0 gives an
  // empty list, so a 0 is pushed first and it becomes "0000".
  for (std::int64_t j = 0; j < count; ++j) {
    // Checked once per word, so a long construction can be stopped between words.
    orvex::checkInterrupt();
    std::vector<std::int64_t> digits = long_to_base(static_cast<std::uint64_t>(j), static_cast<std::uint64_t>(alphabet_size));
    if (digits.empty()) digits.push_back(0);
    digits.resize(static_cast<std::size_t>(std::max<std::int64_t>(word_length, static_cast<std::int64_t>(digits.size()))), 0);
    code.words.push_back(list_to_string(digits, digitText));
  }
  orvex::FL language(code.words);
  code.automaton = language.trieFA()->toNFA();
  return code;
}

}  // namespace vandrel
