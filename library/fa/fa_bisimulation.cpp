// Forward bisimulation quotient of an NFA.
//
// The partition starts from finality and is refined round by round: a state's
// signature is its class with the sorted (label, successor class) pairs of
// its transitions, and states with equal signatures form the next classes.
// A round only ever splits classes, so the first round that keeps their
// number has reached the coarsest stable partition. Each round is linear in
// the transitions (plus sorting each state's pairs); the number of rounds is
// at most the number of states and in practice near the automaton's depth.
// Tested by tests/library/fa_bisimulation_test.cpp.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/interrupt.h"
#include "fa/nfa_bisimulation.h"

namespace orvex {

namespace {

// A transition with its label as a number: (label, target).
using Move = std::pair<std::uint32_t, std::size_t>;

struct NumberedMoves {
  std::vector<std::string> labels;         // number -> label
  std::vector<std::vector<Move>> ofState;  // state -> its transitions
};

NumberedMoves numberedMoves(const NFA& nfa) {
  NumberedMoves moves;
  moves.ofState.resize(nfa.size());
  std::unordered_map<std::string, std::uint32_t> labelIds;
  for (std::size_t state = 0; state < nfa.size(); ++state) {
    for (const LabelTargets& entry : nfa.delta[state]) {
      const auto [at, added] = labelIds.emplace(entry.label, static_cast<std::uint32_t>(moves.labels.size()));
      if (added) moves.labels.push_back(entry.label);
      for (std::size_t target : entry.targets) moves.ofState[state].emplace_back(at->second, target);
    }
  }
  return moves;
}

struct SignatureHash {
  std::size_t operator()(const std::vector<std::uint64_t>& signature) const {
    std::uint64_t hash = 1469598103934665603ULL;
    for (std::uint64_t part : signature) hash = (hash ^ part) * 1099511628211ULL;
    return static_cast<std::size_t>(hash);
  }
};

// The class of every state in the coarsest stable partition, numbered from 0.
std::vector<std::size_t> bisimulationClasses(const NFA& nfa, const NumberedMoves& moves) {
  const std::size_t n = nfa.size();
  std::vector<std::size_t> classOf(n, 0);
  for (std::size_t state : nfa.Final) classOf[state] = 1;
  std::size_t classes = 0;  // forces a first round
  std::vector<std::size_t> next(n);
  std::vector<std::uint64_t> signature;
  for (;;) {
    checkInterrupt();
    std::unordered_map<std::vector<std::uint64_t>, std::size_t, SignatureHash> ids;
    for (std::size_t state = 0; state < n; ++state) {
      signature.assign(1, classOf[state]);
      for (const auto& [label, target] : moves.ofState[state]) {
        signature.push_back((std::uint64_t{label} << 32) | classOf[target]);
      }
      std::sort(signature.begin() + 1, signature.end());
      signature.erase(std::unique(signature.begin() + 1, signature.end()), signature.end());
      next[state] = ids.emplace(signature, ids.size()).first->second;
    }
    const bool stable = ids.size() == classes;
    classOf.swap(next);
    if (stable) return classOf;
    classes = ids.size();
  }
}

}  // namespace

std::shared_ptr<NFA> mergeBisimilarStates(const NFA& nfa) {
  const NumberedMoves moves = numberedMoves(nfa);
  const std::vector<std::size_t> classOf = bisimulationClasses(nfa, moves);

  auto quotient = std::make_shared<NFA>();
  const std::size_t classes = classOf.empty() ? 0 : *std::max_element(classOf.begin(), classOf.end()) + 1;
  for (std::size_t c = 0; c < classes; ++c) quotient->addState();
  std::vector<bool> done(classes, false);
  for (std::size_t state = 0; state < nfa.size(); ++state) {
    if (done[classOf[state]]) continue;  // every member has the same moves between classes
    done[classOf[state]] = true;
    for (const auto& [label, target] : moves.ofState[state]) {
      quotient->addTransition(classOf[state], moves.labels[label], classOf[target]);
    }
  }
  for (std::size_t state : nfa.Initial) quotient->addInitial(classOf[state]);
  for (std::size_t state : nfa.Final) quotient->addFinal(classOf[state]);
  quotient->Sigma = nfa.Sigma;
  return quotient;
}

}  // namespace orvex
