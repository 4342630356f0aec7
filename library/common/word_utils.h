// Small word and list utilities shared by the witness searches and the code
// constructions. Words here are texts whose characters are the symbols, with
// Epsilon standing for the empty word.
// Tested by tests/library/common_test.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvex {

// Concatenation of two words in text form, Epsilon being neutral.
std::string sConcat(const std::string& x, const std::string& y);

// True when no proper non-empty prefix equals the suffix of the same length.
bool overlapFreeP(const std::string& word);

// Proper non-empty suffixes, longest first.
std::vector<std::string> suffixes(const std::string& word);

// The list without repetitions, first occurrences kept in order.
template <typename T, typename Hash = std::hash<T>>
std::vector<T> unique(const std::vector<T>& list) {
  std::unordered_set<T, Hash> seen;
  std::vector<T> out;
  for (const T& item : list) {
    if (seen.insert(item).second) out.push_back(item);
  }
  return out;
}

// Digits of n in the given base (at least 2), most significant first; 0 gives {0}.
std::vector<std::int64_t> inBase(std::uint64_t n, std::uint64_t base);
// The digit list with zeros prepended up to the given length.
std::vector<std::int64_t> pad(std::size_t length, const std::vector<std::int64_t>& digits);
std::vector<std::int64_t> padList(const std::vector<std::int64_t>& digits, std::size_t size);
// Value of a digit list in the given base, most significant first.
std::uint64_t fromBase(const std::vector<std::int64_t>& digits, std::uint64_t base);

}  // namespace orvex
