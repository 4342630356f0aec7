// Membership tests by a lazy subset construction over a flattened NFA.
//
// Each step collects the targets of one symbol from a cached set and closes
// them under empty-word moves, marking states with a generation stamp so no
// per-step allocation or clearing is needed; the sorted result is looked up
// among the cached sets. Every closure adds each state at most once, so a
// step costs at most the automaton's size.
// Tested by tests/library/prax_maximal_test.cpp.
#include "prax/prax_maximal_membership.h"

#include <algorithm>
#include <limits>

#include "codes/codes_construct_words.h"
#include "common/errors.h"
#include "common/budget.h"
#include "common/symbols.h"
#include "transducers/transducers.h"

namespace orvex {
namespace {


}  // namespace

std::size_t MembershipTester::VectorHash::operator()(const std::vector<std::uint32_t>& v) const {
  std::size_t h = v.size();
  for (std::uint32_t x : v) h = (h ^ x) * 0x100000001b3ULL + (h >> 29);
  return h;
}

MembershipTester::MembershipTester(const FA& automaton, std::size_t budget) : automaton_(&automaton), budget_(budget) {
  const auto* nfa = dynamic_cast<const NFA*>(&automaton);
  if (nfa == nullptr || dynamic_cast<const Transducer*>(&automaton) != nullptr) return;
  if (nfa->size() > std::numeric_limits<std::uint32_t>::max()) return;
  flatten(*nfa);
  flat_ = true;
  resetCache();
}

void MembershipTester::flatten(const NFA& nfa) {
  const std::size_t n = nfa.size();
  for (const std::string& symbol : nfa.Sigma) symbolId_.emplace(symbol, static_cast<std::uint32_t>(symbolId_.size()));
  initial_.assign(nfa.Initial.begin(), nfa.Initial.end());
  final_.assign(n, 0);
  for (std::size_t f : nfa.Final) final_[f] = 1;
  epsilonStart_.assign(1, 0);
  arcStart_.assign(1, 0);
  WorkTicker ticker;
  for (std::size_t s = 0; s < n; ++s) {
    ticker.tick();
    const std::size_t rowBegin = arcs_.size();
    for (const LabelTargets& entry : nfa.delta[s]) {
      if (entry.label == Epsilon) {
        for (std::size_t t : entry.targets) epsilonTargets_.push_back(static_cast<std::uint32_t>(t));
        continue;
      }
      const auto id = symbolId_.find(entry.label);
      if (id == symbolId_.end()) continue;  // a label outside Sigma is never read
      for (std::size_t t : entry.targets) arcs_.emplace_back(id->second, static_cast<std::uint32_t>(t));
    }
    std::sort(arcs_.begin() + static_cast<std::ptrdiff_t>(rowBegin), arcs_.end());
    epsilonStart_.push_back(epsilonTargets_.size());
    arcStart_.push_back(arcs_.size());
    charge_.setTo(heldBytes());
  }
  stamp_.assign(n, 0);
  charge_.setTo(heldBytes());
}

std::size_t MembershipTester::heldBytes() const {
  // A cached set also costs a hash node, its vector header and its entries in
  // sets_ and accepting_.
  constexpr std::size_t kPerSet = 96;
  const std::size_t words = initial_.capacity() + epsilonTargets_.capacity() + stamp_.capacity() +
                            scratch_.capacity() + stored_;
  return words * sizeof(std::uint32_t) + final_.capacity() +
         (epsilonStart_.capacity() + arcStart_.capacity()) * sizeof(std::size_t) +
         arcs_.capacity() * sizeof(arcs_[0]) + sets_.size() * kPerSet + next_.capacity() * sizeof(std::int64_t);
}

void MembershipTester::startGeneration() {
  if (++generation_ == 0) {  // wrapped: old stamps could collide
    std::fill(stamp_.begin(), stamp_.end(), 0);
    generation_ = 1;
  }
}

void MembershipTester::closeScratch() {
  WorkTicker ticker;
  for (std::size_t pos = 0; pos < scratch_.size(); ++pos) {
    ticker.tick();
    const std::uint32_t s = scratch_[pos];
    for (std::size_t k = epsilonStart_[s]; k < epsilonStart_[s + 1]; ++k) {
      const std::uint32_t t = epsilonTargets_[k];
      if (stamp_[t] != generation_) {
        stamp_[t] = generation_;
        scratch_.push_back(t);
      }
    }
  }
  std::sort(scratch_.begin(), scratch_.end());
}

void MembershipTester::resetCache() {
  index_.clear();
  sets_.clear();
  accepting_.clear();
  next_.clear();
  stored_ = 0;
  startGeneration();
  scratch_.clear();
  for (std::uint32_t s : initial_) {
    if (stamp_[s] != generation_) {
      stamp_[s] = generation_;
      scratch_.push_back(s);
    }
  }
  closeScratch();
  charge_.setTo(heldBytes());
  start_ = subsetOf(std::vector<std::uint32_t>(scratch_));
}

std::uint32_t MembershipTester::subsetOf(std::vector<std::uint32_t>&& states) {
  const auto found = index_.find(states);
  if (found != index_.end()) return found->second;
  const auto id = static_cast<std::uint32_t>(sets_.size());
  bool accepting = false;
  for (std::uint32_t s : states) accepting = accepting || final_[s] != 0;
  stored_ += states.size();
  const auto inserted = index_.emplace(std::move(states), id).first;
  sets_.push_back(&inserted->first);
  accepting_.push_back(accepting ? 1 : 0);
  next_.resize(next_.size() + symbolId_.size(), kUnknown);
  charge_.setTo(heldBytes());
  return id;
}

std::uint32_t MembershipTester::step(std::uint32_t subset, std::uint32_t symbol) {
  std::int64_t& cached = next_[static_cast<std::size_t>(subset) * symbolId_.size() + symbol];
  if (cached != kUnknown) return static_cast<std::uint32_t>(cached);
  startGeneration();
  scratch_.clear();
  for (std::uint32_t s : *sets_[subset]) {
    const auto rowBegin = arcs_.begin() + static_cast<std::ptrdiff_t>(arcStart_[s]);
    const auto rowEnd = arcs_.begin() + static_cast<std::ptrdiff_t>(arcStart_[s + 1]);
    for (auto arc = std::lower_bound(rowBegin, rowEnd, std::make_pair(symbol, std::uint32_t{0}));
         arc != rowEnd && arc->first == symbol; ++arc) {
      if (stamp_[arc->second] != generation_) {
        stamp_[arc->second] = generation_;
        scratch_.push_back(arc->second);
      }
    }
  }
  closeScratch();
  if (stored_ + scratch_.size() > budget_) {
    // Keep the new set (the caller continues from it) but drop the others.
    std::vector<std::uint32_t> kept(scratch_);
    resetCache();
    return subsetOf(std::move(kept));
  }
  const std::uint32_t target = subsetOf(std::vector<std::uint32_t>(scratch_));
  // subsetOf may have grown next_, so index it afresh.
  next_[static_cast<std::size_t>(subset) * symbolId_.size() + symbol] = target;
  return target;
}

bool MembershipTester::acceptsP(const std::vector<std::string>& word) {
  if (!flat_) return acceptsWordP(*automaton_, word);
  std::uint32_t current = start_;
  for (const std::string& symbol : word) {
    const auto id = symbolId_.find(symbol);
    if (id == symbolId_.end()) return false;
    current = step(current, id->second);
    if (sets_[current]->empty()) return false;
  }
  return accepting_[current] != 0;
}

}  // namespace orvex
