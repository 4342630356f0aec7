// Word values. Tested by tests/library/common_test.cpp.
#include "common/word.h"

#include <algorithm>
#include <functional>

#include "common/symbols.h"

namespace orvex {

Word::Word(std::string_view text) {
  // "@epsilon" leaves the flagged empty word. Any other text clears the flag, even when it splits
  // into no symbols.
  if (text == orvex::Epsilon) return;
  data = symbolsOf(text);
  Epsilon = false;
}

Word::Word(std::vector<std::string> symbols) : data(std::move(symbols)), Epsilon(false) {}

std::string Word::str() const {
  if (Epsilon) return orvex::Epsilon;
  std::string out = "'";
  for (const std::string& symbol : data) out += symbol;
  return out + "'";
}

std::string Word::debugStr() const { return "Word:" + str(); }

std::size_t Word::hash() const { return std::hash<std::string>{}(debugStr()); }

bool Word::contains(const std::string& symbol) const {
  return std::find(data.begin(), data.end(), symbol) != data.end();
}

void Word::append(const std::string& symbol) {
  if (symbol.empty()) return;
  if (symbolLengthAt(symbol, 0) != symbol.size()) simple = false;
  Epsilon = false;
  Sigma.insert(symbol);
  data.push_back(symbol);
}

bool operator==(const Word& a, const Word& b) {
  // Two flagged words are equal. Otherwise the symbol lists decide, so a flagged and an unflagged
  // empty word also compare equal.
  return (a.Epsilon && b.Epsilon) || a.data == b.data;
}

bool operator>(const Word& a, const Word& b) {
  return std::lexicographical_compare(b.data.begin(), b.data.end(), a.data.begin(), a.data.end());
}

// Less means neither equal nor greater. Example: 'a' < 'ab', since 'ab' is not lexicographically
// before 'a'.
bool operator<(const Word& a, const Word& b) { return !(a == b) && !(a > b); }

Word operator+(const Word& left, const Word& right) {
  // The copy keeps left's flag and Sigma. Each symbol of right goes through append, so the result
  // is unflagged unless right has no symbols, and multi-character symbols clear simple.
  Word result = left.dup();
  for (const std::string& symbol : right.data) result.append(symbol);
  return result;
}

}  // namespace orvex
