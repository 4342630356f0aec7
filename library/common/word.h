// Word: a finite word of symbols of any length, with pretty printing.
// Tested by tests/library/common_test.cpp.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class Word {
 public:
  // The empty word, flagged Epsilon.
  Word() = default;
  // "@epsilon" gives the flagged empty word; any other text is split into its
  // characters, and even the empty text gives an unflagged empty word.
  explicit Word(std::string_view text);
  explicit Word(const char* text) : Word(std::string_view(text)) {}
  explicit Word(std::vector<std::string> symbols);

  // "@epsilon" when flagged, else the symbols between single quotes.
  std::string str() const;
  // "Word:" followed by str(); the hash is taken over it.
  std::string debugStr() const;
  std::size_t hash() const;

  std::size_t size() const { return data.size(); }
  const std::string& operator[](std::size_t i) const { return data[i]; }
  bool contains(const std::string& symbol) const;
  auto begin() const { return data.begin(); }
  auto end() const { return data.end(); }

  // Appends one symbol; "" appends nothing.
  void append(const std::string& symbol);
  Word dup() const { return *this; }
  bool epsilonP() const { return Epsilon; }

  friend bool operator==(const Word& a, const Word& b);
  friend bool operator!=(const Word& a, const Word& b) { return !(a == b); }
  friend bool operator<(const Word& a, const Word& b);
  friend bool operator>(const Word& a, const Word& b);
  friend bool operator<=(const Word& a, const Word& b) { return a == b || a < b; }
  friend bool operator>=(const Word& a, const Word& b) { return a == b || a > b; }
  friend Word operator+(const Word& left, const Word& right);

  std::vector<std::string> data;  // the symbols, in order
  bool Epsilon = true;            // created as the empty word
  std::set<std::string> Sigma;    // symbols entered one by one with append
  bool simple = true;             // no symbol of length other than 1 appended
};

}  // namespace orvex
