// Antimorphism text, theta-image automaton and reverse mapping.
// The text is scanned by hand: a heading, then a block of symbol pairs that
// ends where the next pair does not fit. The image automaton is a relabelled,
// reversed copy of the language automaton with initial and final states
// swapped, read straight from the language's transitions (no intermediate
// copy, no table per state). A finite deterministic language with few enough
// words has its image built as the minimal automaton of the words' images,
// which the decision compiles faster than a reversed automaton.
// Tested by tests/requests/util_theta_test.cpp.
#include "requests/util_theta.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/interrupt.h"
#include "common/symbols.h"
#include "fa/dfa.h"
#include "fa/nfa.h"
#include "fl/word_list.h"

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

namespace {

// What the antimorphism does to the symbols of one automaton, numbered by
// their place in the map's order: each symbol's image, and the later symbols
// with the same image, whose transitions replace its own at a state.
struct Relabelling {
  std::unordered_map<std::string_view, std::size_t> place;  // symbol -> place in theta.order
  std::vector<std::string> image;                           // place -> image symbol
  std::vector<std::vector<std::string_view>> rivals;        // place -> later symbols of the same image

  explicit Relabelling(const ThetaMap& theta) {
    for (const std::string& symbol : theta.order) {
      place.emplace(symbol, image.size());
      image.push_back(theta.image.at(symbol));
    }
    rivals.resize(image.size());
    for (std::size_t k = 0; k < theta.order.size(); ++k) {
      for (std::size_t later = k + 1; later < theta.order.size(); ++later) {
        if (image[later] == image[k]) rivals[k].push_back(theta.order[later]);
      }
    }
  }
};

// Calls visit(label, target) for each transition of the state, of a DFA or
// an NFA without a copy; any other automaton through its NFA form.
template <typename Visit>
void forEachTransition(const orvex::FA& automaton, std::size_t state, Visit visit) {
  if (const auto* dfa = dynamic_cast<const orvex::DFA*>(&automaton)) {
    for (const orvex::SymbolTarget& arc : dfa->delta[state]) visit(arc.symbol, arc.target);
  } else if (const auto* nfa = dynamic_cast<const orvex::NFA*>(&automaton)) {
    for (const orvex::LabelTargets& entry : nfa->delta[state]) {
      for (std::size_t target : entry.targets) visit(entry.label, target);
    }
  }
}

bool hasTransitionOn(const orvex::FA& automaton, std::size_t state, std::string_view label) {
  bool found = false;
  forEachTransition(automaton, state, [&](const std::string& l, std::size_t) { found = found || l == label; });
  return found;
}

}  // namespace

std::shared_ptr<orvex::NFA> apply_theta_antimorphism(const std::shared_ptr<orvex::FA>& aut, const ThetaMap& theta) {
  // A DFA or an NFA is read in place; anything else is taken as its NFA.
  std::shared_ptr<orvex::FA> source = aut;
  if (dynamic_cast<const orvex::DFA*>(aut.get()) == nullptr && dynamic_cast<const orvex::NFA*>(aut.get()) == nullptr) {
    source = aut->toNFA();
  }
  const Relabelling relabelling(theta);
  auto result = std::make_shared<orvex::NFA>();
  result->_setStates(source->States());
  result->delta.resize(result->size());
  for (std::size_t state = 0; state < source->size(); ++state) {
    orvex::checkInterrupt();
    forEachTransition(*source, state, [&](const std::string& label, std::size_t target) {
      // Empty-word moves are reversed too: dropping them would lose every
      // word whose runs take one.
      if (label == orvex::Epsilon) return result->addTransition(target, orvex::Epsilon, state);
      const auto found = relabelling.place.find(label);
      if (found == relabelling.place.end()) return;  // no image: dropped
      for (std::string_view rival : relabelling.rivals[found->second]) {
        if (hasTransitionOn(*source, state, rival)) return;  // a later symbol with the same image wins
      }
      result->addTransition(target, relabelling.image[found->second], state);
    });
  }
  result->setInitial(source->Final);
  result->setFinal(source->initialSet());
  // The alphabet keeps the language's symbols; the images used were entered
  // by addTransition, so every label stays in the alphabet.
  result->Sigma.insert(source->Sigma.begin(), source->Sigma.end());
  return result;
}

namespace {

// Symbols of the enumerated words per transition of the automaton, at most:
// past it the words are too many to list, and the general route is taken.
constexpr std::size_t kSymbolsPerTransition = 64;

// Lists the images of the words of an acyclic DFA, each read backwards, into
// `images`; false when the automaton has a cycle, a symbol without a distinct
// image, or more words than the bound allows.
bool listImages(const orvex::DFA& dfa, const ThetaMap& theta, orvex::WordList& images) {
  std::map<std::string, std::string> image;  // symbol -> image, over the automaton's symbols
  std::set<std::string> used;
  for (const std::string& symbol : dfa.Sigma) {
    const auto found = theta.image.find(symbol);
    if (found == theta.image.end() || !used.insert(found->second).second) return false;
    image.emplace(symbol, found->second);
  }
  std::size_t transitions = 0;
  for (const orvex::DFAStateDelta& row : dfa.delta) transitions += row.size();
  const std::size_t bound = kSymbolsPerTransition * (transitions + 1);
  if (!dfa.Initial) return true;

  struct Step {
    std::size_t state;
    std::size_t next;  // the next arc of the state to follow
  };
  std::vector<Step> path{{*dfa.Initial, 0}};  // the states of the current word, one per symbol read
  std::vector<const std::string*> word;        // the images of the current word's symbols
  std::vector<char> onPath(dfa.size(), 0);
  onPath[*dfa.Initial] = 1;
  std::size_t listed = 0;
  const auto listWord = [&] {
    for (auto it = word.rbegin(); it != word.rend(); ++it) images.addSymbol(**it);
    images.endWord();
    listed += word.size() + 1;
  };
  if (dfa.finalP(*dfa.Initial)) listWord();
  orvex::WorkTicker ticker;
  while (!path.empty()) {
    ticker.tick();
    if (listed > bound) return false;
    Step& top = path.back();
    const orvex::DFAStateDelta& row = dfa.delta[top.state];
    if (top.next == row.size()) {
      onPath[top.state] = 0;
      path.pop_back();
      if (!word.empty()) word.pop_back();
      continue;
    }
    const orvex::SymbolTarget& arc = row[top.next++];
    if (onPath[arc.target]) return false;  // a cycle: not a finite list of words
    onPath[arc.target] = 1;
    word.push_back(&image.at(arc.symbol));
    path.push_back(Step{arc.target, 0});
    ++listed;
    if (dfa.finalP(arc.target)) listWord();
  }
  return true;
}

}  // namespace

std::shared_ptr<orvex::FA> theta_image(const std::shared_ptr<orvex::FA>& aut, const ThetaMap& theta) {
  if (const auto* dfa = dynamic_cast<const orvex::DFA*>(aut.get())) {
    orvex::WordList images;
    if (listImages(*dfa, theta, images)) {
      std::shared_ptr<orvex::ADFA> image = images.minimalADFA();
      image->Sigma.insert(aut->Sigma.begin(), aut->Sigma.end());
      return image;
    }
  }
  return apply_theta_antimorphism(aut, theta);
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
