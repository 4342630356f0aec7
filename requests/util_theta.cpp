// Antimorphism text, theta-image automaton and reverse mapping.
// The text is scanned by hand: a heading, then a block of symbol pairs that
// ends where the next pair does not fit. The image automaton is a relabelled,
// reversed copy of the language automaton with initial and final states swapped.
// Tested by tests/requests/util_theta_test.cpp.
#include "requests/util_theta.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "common/interrupt.h"
#include "common/symbols.h"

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
  const std::shared_ptr<orvex::NFA> source = aut->toNFA();
  auto result = std::make_shared<orvex::NFA>();
  for (std::size_t state = 0; state < source->size(); ++state) result->addState(source->stateName(state));

  for (std::size_t state = 0; state < source->size(); ++state) {
    orvex::checkInterrupt();
    // Image symbol -> targets; a later symbol of the map's order replaces an
    // earlier one with the same image.
    std::map<std::string, const orvex::TargetSet*> relabelled;
    for (const std::string& symbol : theta.order) {
      if (const orvex::TargetSet* targets = source->targets(state, symbol)) {
        relabelled[theta.image.at(symbol)] = targets;
      }
    }
    for (const auto& [imageSymbol, targets] : relabelled) {
      for (std::size_t target : *targets) result->addTransition(target, imageSymbol, state);
    }
    // Empty-word moves are reversed too: dropping them would lose every word
    // whose runs take one.
    if (const orvex::TargetSet* targets = source->targets(state, orvex::Epsilon)) {
      for (std::size_t target : *targets) result->addTransition(target, orvex::Epsilon, state);
    }
  }
  result->setInitial(source->Final);
  result->setFinal(source->initialSet());
  // The alphabet keeps the language's symbols; the images used were entered
  // by addTransition, so every label stays in the alphabet.
  result->Sigma.insert(source->Sigma.begin(), source->Sigma.end());
  return result;
}

std::string reverse_theta_antimorphism(const std::string& word, const ThetaMap& theta) {
  if (word == orvex::Epsilon || word.empty()) return orvex::Epsilon;
  const std::vector<std::string> symbols = orvex::symbolsOf(word);
  std::string out;
  out.reserve(word.size());
  for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) {
    const auto found = theta.image.find(*it);
    out += found == theta.image.end() ? *it : found->second;
  }
  return out;
}

}  // namespace vandrel
