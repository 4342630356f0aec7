// Antimorphism text, theta-image automaton and reverse mapping.
// The text is scanned by hand: a heading, then a block of symbol pairs that
// ends where the next pair does not fit. The image and the reverse mapping
// are the library's.
// Tested by tests/requests/util_theta_test.cpp.
#include "requests/util_theta.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vandrel {

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isWhite(char c) { return isBlank(c) || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool startsWithCaseless(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// Length of the block of pairs starting at `pos`: each pair is a word
// character, blanks, a word character and any white space. Zero when not even
// one pair fits.
std::size_t pairBlockLength(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  std::size_t i = pos;
  while (i < text.size() && isWordChar(text[i])) {
    std::size_t j = i + 1;
    if (j >= text.size() || !isBlank(text[j])) break;
    while (j < text.size() && isBlank(text[j])) ++j;
    if (j >= text.size() || !isWordChar(text[j])) break;
    ++j;
    while (j < text.size() && isWhite(text[j])) ++j;
    end = i = j;
  }
  return end - pos;
}

std::string_view trimmedRight(std::string_view text, bool (*drop)(char)) {
  while (!text.empty() && drop(text.back())) text.remove_suffix(1);
  return text;
}

// The pair one line of the block gives: nothing for a line of blanks.
std::optional<std::pair<std::string, std::string>> pairOfLine(std::string_view line) {
  if (line.empty()) throw ThetaFormatError("empty line between two pairs");
  line = trimmedRight(line, isBlank);
  if (line.empty()) return std::nullopt;
  std::size_t start = 0;
  while (isBlank(line[start])) ++start;
  std::size_t gap = start + 1;
  std::size_t second = gap;
  while (second < line.size() && isBlank(line[second])) ++second;
  if (gap == second || second + 1 != line.size()) throw ThetaFormatError("a line must hold two symbols");
  return std::make_pair(std::string(1, line[start]), std::string(1, line[second]));
}

}  // namespace

ThetaMap parse_theta_str(std::string_view text) {
  static constexpr std::string_view heading = "@THETA";
  if (!startsWithCaseless(text, heading)) throw ThetaFormatError("missing @Theta heading");
  std::size_t pos = heading.size();
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  if (pos >= text.size() || text[pos] != '\n') throw ThetaFormatError("no line break after the heading");
  ++pos;
  const std::size_t length = pairBlockLength(text, pos);
  if (length == 0) throw ThetaFormatError("no symbol pairs");
  const std::string_view block = trimmedRight(text.substr(pos, length), isWhite);

  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t lineStart = 0;
  while (lineStart <= block.size()) {
    const std::size_t lineEnd = std::min(block.find('\n', lineStart), block.size());
    if (auto pair = pairOfLine(block.substr(lineStart, lineEnd - lineStart))) pairs.push_back(*pair);
    lineStart = lineEnd + 1;
  }

  std::map<std::string, std::string> forward;
  std::map<std::string, std::string> reverse;
  ThetaMap theta;
  for (const auto& [first, second] : pairs) {
    if (forward.emplace(first, second).second) {
      theta.order.push_back(first);
    } else {
      forward[first] = second;
    }
    reverse[second] = first;
  }
  for (const auto& [first, second] : pairs) {
    if (!forward.count(second) && std::find(theta.order.begin(), theta.order.end(), second) == theta.order.end()) {
      theta.order.push_back(second);
    }
  }
  theta.image = forward;
  for (const auto& [symbol, target] : reverse) theta.image[symbol] = target;
  return theta;
}

std::shared_ptr<orvex::NFA> apply_theta_antimorphism(const std::shared_ptr<orvex::FA>& aut, const ThetaMap& theta) {
  return orvex::antimorphicImageNFA(aut, theta);
}

std::string reverse_theta_antimorphism(const std::string& word, const ThetaMap& theta) {
  return orvex::antimorphicImageOfWord(word, theta);
}

}  // namespace vandrel
