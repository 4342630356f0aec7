// Fuzz target: the regular-expression parser, the rendering and the
// partial-derivative automaton.
//
// A text either parses or is refused with TextSyntaxError (UnexpectedToken is
// one). An expression renders to a text that parses back to an equal
// expression. For a small expression the automaton (nfaPD, the construction
// every request uses) must accept exactly the words that a naive matcher,
// written here straight from the meaning of each node kind, accepts, for all
// words up to a short length over the expression's alphabet. The word-list
// reader takes only texts the parser reads, and its automaton accepts the
// same words.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/text_errors.h"
#include "fa/dfa.h"
#include "fa/nfa.h"
#include "fuzz_support.h"
#include "reex/reex.h"

namespace {

using orvex::RegExp;
using orvex::RegExpKind;

// The matcher recurses along the tree, so only trees this small reach it.
constexpr std::size_t kMaxNodes = 40;
constexpr std::size_t kMaxSymbols = 3;
constexpr std::size_t kMaxWordLength = 5;

std::size_t nodeCount(const RegExp& root) {
  std::size_t count = 0;
  std::vector<const RegExp*> stack{&root};
  while (!stack.empty() && count <= kMaxNodes) {
    const RegExp* e = stack.back();
    stack.pop_back();
    ++count;
    if (e->first()) stack.push_back(e->first().get());
    if (e->second()) stack.push_back(e->second().get());
  }
  return count;
}

// Membership by the definitions, memoised on (node, word). Words are texts of
// one-character symbols, as the parser makes them.
class NaiveMatcher {
 public:
  bool matches(const RegExp& e, const std::string& w) {
    const auto key = std::make_pair(&e, w);
    if (const auto found = memo_.find(key); found != memo_.end()) return found->second;
    const bool result = compute(e, w);
    memo_.emplace(key, result);
    return result;
  }

 private:
  static bool overAlphabet(const RegExp& e, const std::string& w) {
    for (const char c : w) {
      if (!e.Sigma() || e.Sigma()->count(std::string(1, c)) == 0) return false;
    }
    return true;
  }

  bool concatenation(const RegExp& a, const RegExp& b, const std::string& w) {
    for (std::size_t k = 0; k <= w.size(); ++k) {
      if (matches(a, w.substr(0, k)) && matches(b, w.substr(k))) return true;
    }
    return false;
  }

  bool shuffle(const RegExp& a, const RegExp& b, const std::string& w) {
    for (std::uint32_t mask = 0; mask < (1u << w.size()); ++mask) {
      std::string left;
      std::string right;
      for (std::size_t i = 0; i < w.size(); ++i) ((mask >> i) & 1u ? left : right) += w[i];
      if (matches(a, left) && matches(b, right)) return true;
    }
    return false;
  }

  bool star(const RegExp& e, const RegExp& arg, const std::string& w) {
    if (w.empty()) return true;
    for (std::size_t k = 1; k <= w.size(); ++k) {
      if (matches(arg, w.substr(0, k)) && matches(e, w.substr(k))) return true;
    }
    return false;
  }

  bool compute(const RegExp& e, const std::string& w) {
    switch (e.kind()) {
      case RegExpKind::Atom: return w == e.val();
      case RegExpKind::Epsilon: return w.empty();
      case RegExpKind::EmptySet: return false;
      case RegExpKind::SigmaS: return overAlphabet(e, w);
      case RegExpKind::SigmaP: return !w.empty() && overAlphabet(e, w);
      case RegExpKind::Disj: return matches(*e.first(), w) || matches(*e.second(), w);
      case RegExpKind::Conj: return matches(*e.first(), w) && matches(*e.second(), w);
      case RegExpKind::Concat: return concatenation(*e.first(), *e.second(), w);
      case RegExpKind::Shuffle: return shuffle(*e.first(), *e.second(), w);
      case RegExpKind::ShuffleU: return shuffle(*e.first(), *e.first(), w);
      case RegExpKind::Star: return star(e, *e.first(), w);
      case RegExpKind::Option: return w.empty() || matches(*e.first(), w);
      case RegExpKind::Compl: return overAlphabet(e, w) && !matches(*e.first(), w);
      case RegExpKind::Power: break;  // the parser never makes one
    }
    fuzz::finding("the parser made a node kind it should not: " + e.str());
  }

  std::map<std::pair<const RegExp*, std::string>, bool> memo_;  // (node, word) -> member
};

void checkRendering(const RegExp& e) {
  const std::string rendered = e.str();
  orvex::RegExpPtr again;
  try {
    again = orvex::str2regexp(rendered);
  } catch (const orvex::TextSyntaxError& refused) {
    fuzz::finding("rendering " + rendered + " does not parse: " + refused.what());
  }
  fuzz::check(*again == e, "rendering " + rendered + " parses to another expression, rendered " + again->str());
}

// `list` is the word-list reader's automaton of the same text, if it read one.
void checkAutomaton(const RegExp& e, const orvex::DFA* list) {
  const orvex::SymbolSet alphabet = e.Sigma() ? *e.Sigma() : orvex::SymbolSet{};
  if (alphabet.size() > kMaxSymbols || nodeCount(e) > kMaxNodes) return;
  const auto nfa = e.toNFA();
  fuzz::check(nfa->Sigma == alphabet, "the automaton of " + e.str() + " has another alphabet");
  fuzz::check(list == nullptr || list->Sigma == alphabet, "the word list " + e.str() + " has another alphabet");
  NaiveMatcher naive;
  fuzz::check(naive.matches(e, "") == e.ewp(), "empty-word flag of " + e.str() + " is wrong");
  for (const std::string& word : fuzz::wordsUpTo(alphabet, kMaxWordLength)) {
    orvex::checkInterrupt();
    const bool expected = naive.matches(e, word);
    fuzz::check(nfa->evalWordP(std::string_view(word)) == expected,
                "the automaton of " + e.str() + " and the naive matcher disagree on '" + word + "'");
    fuzz::check(list == nullptr || list->evalWordP(std::string_view(word)) == expected,
                "the word list " + e.str() + " and the naive matcher disagree on '" + word + "'");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    fuzz::BoundedRun run;
    const std::string_view text = fuzz::asText(data, size);
    const std::shared_ptr<orvex::DFA> list = orvex::wordListAutomaton(text);
    orvex::RegExpPtr e;
    try {
      e = orvex::str2regexp(text);
    } catch (const orvex::TextSyntaxError&) {
      fuzz::check(list == nullptr, "the word-list reader took a text the parser refuses");
      return 0;
    }
    checkRendering(*e);
    checkAutomaton(*e, list.get());
  } catch (const orvex::Interrupted&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
