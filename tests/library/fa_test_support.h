// Shared helpers of the automaton suites: random transitions over {a, b} for
// generated automata, DFAs written as named transition lines, and an
// automaton kind that is neither NFA nor DFA for the operand checks.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/symbols.h"
#include "fa/fa.h"

namespace orvex::fa_testing {

// Adds `states` states to the NFA and then `transitions` random transitions
// among them on "a" and "b", one in seven on Epsilon when `epsilons`.
inline void addRandomStatesAndTransitions(std::mt19937& random, NFA& nfa, std::size_t states,
                                          std::size_t transitions, bool epsilons) {
  for (std::size_t i = 0; i < states; ++i) nfa.addState();
  for (std::size_t k = 0; k < transitions; ++k) {
    const unsigned pick = random() % 7;
    const std::string label = (epsilons && pick == 0) ? Epsilon : (pick % 2 ? "a" : "b");
    nfa.addTransition(random() % states, label, random() % states);
  }
}

// One transition of a test automaton, by state names.
struct Line {
  std::string source;
  std::string symbol;
  std::string target;
};

// The DFA that the text "@DFA finals" followed by these lines describes:
// `sigma` is declared first, states are created in order of first mention,
// the first source is initial (no lines: no initial state), then the finals.
inline std::shared_ptr<DFA> dfaOf(const std::vector<std::string>& finals, const std::vector<Line>& lines,
                                  const SymbolSet& sigma = {}) {
  auto dfa = std::make_shared<DFA>();
  for (const std::string& symbol : sigma) dfa->addSigma(symbol);
  for (const Line& line : lines) {
    const std::size_t source = dfa->stateIndex(StateName(line.source), true);
    const std::size_t target = dfa->stateIndex(StateName(line.target), true);
    dfa->addTransition(source, line.symbol, target);
    if (!dfa->Initial) dfa->setInitial(source);
  }
  for (const std::string& name : finals) dfa->addFinal(dfa->stateIndex(StateName(name), true));
  return dfa;
}

// An automaton kind that is neither NFA nor DFA, to exercise operand checks.
class OtherAutomaton : public OFA {
 public:
  IndexSet initialSet() const override { return {}; }
  bool initialP(std::size_t) const override { return false; }
  SymbolSet inputS(std::size_t) const override { return {}; }
  std::size_t countTransitions() const override { return 0; }
  void appendSuccessors(std::size_t, std::vector<std::size_t>&) const override {}
  std::shared_ptr<NFA> toNFA() override { return std::make_shared<NFA>(); }
  bool evalWordP(const std::vector<std::string>&) const override { return false; }
  void deleteState(std::size_t) override {}
  void deleteStates(const std::vector<std::size_t>&) override {}
  IndexSet usefulStates() const override { return {}; }

 protected:
  void _stateAppended() override {}
  void _permuteStates(const std::vector<std::size_t>&) override {}
};

}  // namespace orvex::fa_testing
