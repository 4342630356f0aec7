// Word and list utilities. Tested by tests/library/common_test.cpp.
#include "common/word_utils.h"

#include <algorithm>
#include <stdexcept>

#include "common/symbols.h"

namespace orvex {

std::string sConcat(const std::string& x, const std::string& y) {
  // Each side is checked for Epsilon before joining, so Epsilon never lands inside a longer word;
  // two Epsilons give Epsilon back.
  if (x == Epsilon) return y;
  if (y == Epsilon) return x;
  return x + y;
}

bool overlapFreeP(const std::string& word) {
  const std::vector<std::string> symbols = symbolsOf(word);
  const std::size_t n = symbols.size();
  // Tries every border length k from 1 to n-1; for symbols a,b,a, k=1 matches a with a, so the
  // word overlaps. With fewer than two symbols the loop never runs and the result is true.
  for (std::size_t k = 1; k < n; ++k) {
    if (std::equal(symbols.begin(), symbols.begin() + static_cast<std::ptrdiff_t>(k),
                   symbols.end() - static_cast<std::ptrdiff_t>(k))) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> suffixes(const std::string& word) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  // Skip the first symbol, then each remaining start gives one suffix.
  for (pos = word.empty() ? 0 : symbolLengthAt(word, 0); pos < word.size(); pos += symbolLengthAt(word, pos)) {
    out.push_back(word.substr(pos));
  }
  return out;
}

std::vector<std::int64_t> inBase(std::uint64_t n, std::uint64_t base) {
  if (base < 2) throw std::invalid_argument("base must be at least 2");
  std::vector<std::int64_t> digits;
  // A do-while, so n = 0 still yields one digit; n = 6 in base 2 collects 0,1,1, reversed to
  // 1,1,0.
  do {
    digits.push_back(static_cast<std::int64_t>(n % base));
    n /= base;
  } while (n > 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::vector<std::int64_t> pad(std::size_t length, const std::vector<std::int64_t>& digits) {
  // Same as padList with the arguments swapped.
  return padList(digits, length);
}

std::vector<std::int64_t> padList(const std::vector<std::int64_t>& digits, std::size_t size) {
  // A list already at least `size` long comes back whole, never cut; {1,0} padded to 4 gives
  // {0,0,1,0}.
  if (digits.size() >= size) return digits;
  std::vector<std::int64_t> out(size - digits.size(), 0);
  out.insert(out.end(), digits.begin(), digits.end());
  return out;
}

std::uint64_t fromBase(const std::vector<std::int64_t>& digits, std::uint64_t base) {
  std::uint64_t value = 0;
  // Horner's rule; an empty list gives 0.
  for (std::int64_t digit : digits) value = value * base + static_cast<std::uint64_t>(digit);
  return value;
}

}  // namespace orvex
