// Ranks and minimisation of acyclic automata.
//
// Ranks are computed by peeling: the dead state forms rank -1; each round
// takes the states all of whose successors are ranked, which form the next
// rank. Minimisation then walks the ranks upwards: two states of one rank
// are equivalent exactly when their targets (after the merges of the lower
// ranks) and finality agree, so sorting a rank by that signature puts each
// class together and its smallest state becomes the representative.
// Tested by tests/library/fl_adfa_test.cpp.
#include <algorithm>
#include <numeric>

#include "common/errors.h"
#include "common/budget.h"
#include "fl/adfa.h"

namespace orvex {

namespace {


// The states reachable from the initial state, plus the dead state.
std::vector<char> reachableMarks(const DFA& automaton, std::size_t dead) {
  std::vector<char> seen(automaton.size(), 0);
  seen[dead] = 1;
  if (!automaton.Initial) return seen;
  std::vector<std::size_t> stack{*automaton.Initial};  // each state enters once
  seen[*automaton.Initial] = 1;
  WorkTicker ticker;
  while (!stack.empty()) {
    ticker.tick();
    const std::size_t s = stack.back();
    stack.pop_back();
    for (const SymbolTarget& entry : automaton.delta[s]) {
      if (!seen[entry.target]) {
        seen[entry.target] = 1;
        stack.push_back(entry.target);
      }
    }
  }
  return seen;
}

// A complete DFA as a table over the sorted alphabet: next[s * k + c].
std::vector<std::size_t> denseTargets(const DFA& automaton, const std::vector<std::string>& symbols) {
  const std::size_t k = symbols.size();
  std::vector<std::size_t> next(automaton.size() * k, NoIndex);
  WorkTicker ticker;
  for (std::size_t s = 0; s < automaton.size(); ++s) {
    ticker.tick();
    for (const SymbolTarget& entry : automaton.delta[s]) {
      const auto at = std::lower_bound(symbols.begin(), symbols.end(), entry.symbol);
      if (at != symbols.end() && *at == entry.symbol) {
        next[s * k + static_cast<std::size_t>(at - symbols.begin())] = entry.target;
      }
    }
  }
  return next;
}

}  // namespace

const std::vector<std::size_t>& ADFARanks::rank(long long r) const {
  static const std::vector<std::size_t> none;
  if (r < -1 || r > maxRank()) return none;
  return levels[static_cast<std::size_t>(r + 1)];
}

ADFARanks ADFA::evalRank() const {
  if (!Dead) throw OrvexGeneralError("No dead state recorded: complete the automaton first");
  if (!sinkP(*Dead)) throw OrvexGeneralError("The recorded dead state is not a sink");
  const std::size_t n = size();
  const std::vector<char> reachable = reachableMarks(*this, *Dead);

  ADFARanks ranks;
  ranks.predecessors.assign(n, {});
  std::vector<std::size_t> pending(n, 0);  // state -> distinct successors not yet ranked
  std::vector<std::size_t> stamp(n, NoIndex);  // target -> last source that counted it
  std::size_t toRank = 0;
  WorkTicker ticker;
  for (std::size_t s = 0; s < n; ++s) {
    ticker.tick();
    if (!reachable[s]) continue;
    ++toRank;
    if (s == *Dead) continue;  // its loops are ignored
    for (const SymbolTarget& entry : delta[s]) {
      if (stamp[entry.target] == s) continue;
      stamp[entry.target] = s;
      ++pending[s];
      ranks.predecessors[entry.target].push_back(s);
    }
  }

  std::vector<std::size_t> level;  // the states of the rank being formed
  for (std::size_t s = 0; s < n; ++s) {
    if (reachable[s] && pending[s] == 0) level.push_back(s);
  }
  std::size_t ranked = 0;
  while (!level.empty()) {
    ticker.tick(level.size());
    ranked += level.size();
    std::vector<std::size_t> next;
    for (std::size_t s : level) {
      for (std::size_t p : ranks.predecessors[s]) {
        if (--pending[p] == 0) next.push_back(p);
      }
    }
    std::sort(next.begin(), next.end());
    ranks.levels.push_back(std::move(level));
    level = std::move(next);
  }
  // States left unranked wait on each other: a cycle.
  if (ranked != toRank) throw notAcyclic();
  return ranks;
}

std::shared_ptr<ADFA> ADFA::minimal() {
  if (size() == 1) return std::static_pointer_cast<ADFA>(shared_from_this());
  std::shared_ptr<ADFA> copy = dupADFA();
  copy->trim();
  copy->complete();
  const ADFARanks ranks = copy->evalRank();

  const std::vector<std::string> symbols(copy->Sigma.begin(), copy->Sigma.end());
  const std::size_t k = symbols.size();
  const std::size_t width = k + 1;  // targets, then finality
  const std::vector<std::size_t> next = denseTargets(*copy, symbols);
  std::vector<std::size_t> representative(copy->size());  // state -> the state it is merged into
  std::iota(representative.begin(), representative.end(), std::size_t{0});
  std::vector<std::size_t> merged;  // states to delete

  std::vector<std::size_t> signatures;  // width values per state of the rank
  std::vector<std::size_t> order;       // positions in the rank, sorted by signature
  WorkTicker ticker;
  for (long long r = 0; r <= ranks.maxRank(); ++r) {
    const std::vector<std::size_t>& states = ranks.rank(r);
    ticker.tick(states.size() + 1);
    signatures.assign(states.size() * width, 0);
    for (std::size_t p = 0; p < states.size(); ++p) {
      const std::size_t s = states[p];
      for (std::size_t c = 0; c < k; ++c) {
        const std::size_t target = next[s * k + c];
        signatures[p * width + c] = target == NoIndex ? NoIndex : representative[target];
      }
      signatures[p * width + k] = copy->finalP(s) ? 1 : 0;
    }
    const auto signatureOf = [&](std::size_t p) { return signatures.begin() + static_cast<std::ptrdiff_t>(p * width); };
    const auto sameSignature = [&](std::size_t a, std::size_t b) {
      return std::equal(signatureOf(a), signatureOf(a) + static_cast<std::ptrdiff_t>(width), signatureOf(b));
    };
    order.resize(states.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // States of a rank are listed increasing, so position order is index order.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const auto left = signatureOf(a);
      const auto right = signatureOf(b);
      const auto width_ = static_cast<std::ptrdiff_t>(width);
      if (std::lexicographical_compare(left, left + width_, right, right + width_)) return true;
      if (std::lexicographical_compare(right, right + width_, left, left + width_)) return false;
      return a < b;
    });
    std::size_t keeper = NoIndex;  // position of the current representative
    for (std::size_t p : order) {
      if (keeper != NoIndex && sameSignature(keeper, p)) {
        representative[states[p]] = states[keeper];
        merged.push_back(states[p]);
      } else {
        keeper = p;
      }
    }
  }

  for (DFAStateDelta& row : copy->delta) {
    for (SymbolTarget& entry : row) entry.target = representative[entry.target];
  }
  copy->deleteStates(merged);  // keeps Dead in step
  copy->Minimal = true;
  return copy;
}

}  // namespace orvex
