// Forward bisimulation quotient of an NFA.
//
// Only the states reachable from the initial ones take part; they are
// numbered compactly first. The partition starts from finality and is
// refined round by round: a state's signature is its class with the sorted
// (label, successor class) pairs of its transitions, and states with equal
// signatures form the next classes. A round only ever splits classes, so the
// first round that keeps their number has reached the coarsest stable
// partition. Each round is linear in the transitions (plus sorting each
// state's pairs); the number of rounds is at most the number of states and
// in practice near the automaton's depth.
// Tested by tests/library/fa_bisimulation_test.cpp.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/budget.h"
#include "fa/fa_internal.h"
#include "fa/nfa_bisimulation.h"

namespace orvex {

namespace {

constexpr std::size_t kUnreached = SIZE_MAX;

// A transition with its label and target as numbers: (label, target).
using Move = std::pair<std::uint32_t, std::size_t>;

// The reachable part of the automaton with compact state numbers.
struct ReachablePart {
  std::vector<std::string> labels;         // number -> label
  std::vector<std::vector<Move>> ofState;  // compact state -> its transitions
  std::vector<std::size_t> original;       // compact state -> state of the automaton
  std::vector<std::size_t> compact;        // state of the automaton -> compact state, or kUnreached
};

ReachablePart reachablePart(const NFA& nfa) {
  ReachablePart part;
  part.compact.assign(nfa.size(), kUnreached);
  auto reach = [&part](std::size_t state) {
    if (part.compact[state] != kUnreached) return part.compact[state];
    part.compact[state] = part.original.size();
    part.original.push_back(state);
    return part.compact[state];
  };
  for (std::size_t state : nfa.Initial) reach(state);
  std::unordered_map<std::string, std::uint32_t> labelIds;
  WorkTicker ticker;
  for (std::size_t done = 0; done < part.original.size(); ++done) {
    ticker.tick();
    std::vector<Move> moves;
    for (const LabelTargets& entry : nfa.delta[part.original[done]]) {
      ticker.tick(entry.targets.size());
      const auto [at, added] = labelIds.emplace(entry.label, static_cast<std::uint32_t>(part.labels.size()));
      if (added) part.labels.push_back(entry.label);
      for (std::size_t target : entry.targets) moves.emplace_back(at->second, reach(target));
    }
    part.ofState.push_back(std::move(moves));
  }
  return part;
}

struct SignatureHash {
  std::size_t operator()(const std::vector<std::uint64_t>& signature) const {
    std::uint64_t hash = 1469598103934665603ULL;
    for (std::uint64_t part : signature) hash = (hash ^ part) * 1099511628211ULL;
    return static_cast<std::size_t>(hash);
  }
};

// The class of every compact state in the coarsest stable partition,
// numbered from 0.
std::vector<std::size_t> bisimulationClasses(const NFA& nfa, const ReachablePart& part) {
  const std::size_t n = part.original.size();
  std::vector<std::size_t> classOf(n, 0);
  for (std::size_t state : nfa.Final) {
    if (part.compact[state] != kUnreached) classOf[part.compact[state]] = 1;
  }
  std::size_t classes = 0;  // forces a first round
  std::vector<std::size_t> next(n);
  std::vector<std::uint64_t> signature;
  WorkTicker ticker;
  for (;;) {
    std::unordered_map<std::vector<std::uint64_t>, std::size_t, SignatureHash> ids;
    for (std::size_t state = 0; state < n; ++state) {
      ticker.tick(part.ofState[state].size() + 1);
      signature.assign(1, classOf[state]);
      for (const auto& [label, target] : part.ofState[state]) {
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
  detail::requireAutomatonRows(nfa);
  const ReachablePart part = reachablePart(nfa);
  const std::vector<std::size_t> classOf = bisimulationClasses(nfa, part);

  auto quotient = std::make_shared<NFA>();
  const std::size_t classes = classOf.empty() ? 0 : *std::max_element(classOf.begin(), classOf.end()) + 1;
  for (std::size_t c = 0; c < classes; ++c) quotient->addState();
  std::vector<bool> done(classes, false);
  for (std::size_t state = 0; state < classOf.size(); ++state) {
    if (done[classOf[state]]) continue;  // every member has the same moves between classes
    done[classOf[state]] = true;
    for (const auto& [label, target] : part.ofState[state]) {
      quotient->addTransition(classOf[state], part.labels[label], classOf[target]);
    }
  }
  for (std::size_t state : nfa.Initial) quotient->addInitial(classOf[part.compact[state]]);
  for (std::size_t state : nfa.Final) {
    if (part.compact[state] != kUnreached) quotient->addFinal(classOf[part.compact[state]]);
  }
  quotient->Sigma = nfa.Sigma;
  return quotient;
}

}  // namespace orvex
