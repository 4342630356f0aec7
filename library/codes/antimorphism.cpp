// The image of a language under an antimorphism: a relabelled, reversed copy
// of the language automaton with initial and final states swapped, read
// straight from the language's transitions (no intermediate copy, no table
// per state). A finite deterministic language with few enough words has its
// image built as the minimal automaton of the words' images, which the
// decisions compile faster than a reversed automaton.
// Tested through tests/requests/util_theta_test.cpp and the theta requests.
#include "codes/antimorphism.h"

#include <map>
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

namespace orvex {

namespace {

// What the antimorphism does to the symbols of one automaton, numbered by
// their place in the map's order: each symbol's image, and the later symbols
// with the same image, whose transitions replace its own at a state.
struct Relabelling {
  std::unordered_map<std::string_view, std::size_t> place;  // symbol -> place in theta.order
  std::vector<std::string> image;                           // place -> image symbol
  std::vector<std::vector<std::string_view>> rivals;        // place -> later symbols of the same image

  explicit Relabelling(const Antimorphism& theta) {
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
void forEachTransition(const FA& automaton, std::size_t state, Visit visit) {
  if (const auto* dfa = dynamic_cast<const DFA*>(&automaton)) {
    for (const SymbolTarget& arc : dfa->delta[state]) visit(arc.symbol, arc.target);
  } else if (const auto* nfa = dynamic_cast<const NFA*>(&automaton)) {
    for (const LabelTargets& entry : nfa->delta[state]) {
      for (std::size_t target : entry.targets) visit(entry.label, target);
    }
  }
}

bool hasTransitionOn(const FA& automaton, std::size_t state, std::string_view label) {
  bool found = false;
  forEachTransition(automaton, state, [&](const std::string& l, std::size_t) { found = found || l == label; });
  return found;
}

}  // namespace

std::shared_ptr<NFA> antimorphicImageNFA(const std::shared_ptr<FA>& aut, const Antimorphism& theta) {
  // A DFA or an NFA is read in place; anything else is taken as its NFA.
  std::shared_ptr<FA> source = aut;
  if (dynamic_cast<const DFA*>(aut.get()) == nullptr && dynamic_cast<const NFA*>(aut.get()) == nullptr) {
    source = aut->toNFA();
  }
  const Relabelling relabelling(theta);
  auto result = std::make_shared<NFA>();
  result->_setStates(source->States());
  result->delta.resize(result->size());
  for (std::size_t state = 0; state < source->size(); ++state) {
    checkInterrupt();
    forEachTransition(*source, state, [&](const std::string& label, std::size_t target) {
      // Empty-word moves are reversed too: dropping them would lose every
      // word whose runs take one.
      if (label == Epsilon) return result->addTransition(target, Epsilon, state);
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
bool listImages(const DFA& dfa, const Antimorphism& theta, WordList& images) {
  std::map<std::string, std::string> image;  // symbol -> image, over the automaton's symbols
  std::set<std::string> used;
  for (const std::string& symbol : dfa.Sigma) {
    const auto found = theta.image.find(symbol);
    if (found == theta.image.end() || !used.insert(found->second).second) return false;
    image.emplace(symbol, found->second);
  }
  std::size_t transitions = 0;
  for (const DFAStateDelta& row : dfa.delta) transitions += row.size();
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
  WorkTicker ticker;
  while (!path.empty()) {
    ticker.tick();
    if (listed > bound) return false;
    Step& top = path.back();
    const DFAStateDelta& row = dfa.delta[top.state];
    if (top.next == row.size()) {
      onPath[top.state] = 0;
      path.pop_back();
      if (!word.empty()) word.pop_back();
      continue;
    }
    const SymbolTarget& arc = row[top.next++];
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

std::shared_ptr<FA> antimorphicImage(const std::shared_ptr<FA>& aut, const Antimorphism& theta) {
  if (const auto* dfa = dynamic_cast<const DFA*>(aut.get())) {
    WordList images;
    if (listImages(*dfa, theta, images)) {
      std::shared_ptr<ADFA> image = images.minimalADFA();
      image->Sigma.insert(aut->Sigma.begin(), aut->Sigma.end());
      return image;
    }
  }
  return antimorphicImageNFA(aut, theta);
}

std::string antimorphicImageOfWord(const std::string& word, const Antimorphism& theta) {
  if (word == Epsilon || word.empty()) return Epsilon;
  const std::vector<std::string> symbols = symbolsOf(word);
  std::string out;
  out.reserve(word.size());
  for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) {
    const auto found = theta.image.find(*it);
    out += found == theta.image.end() ? *it : found->second;
  }
  return out;
}


}  // namespace orvex
