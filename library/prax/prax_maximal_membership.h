// Many membership tests against one automaton, as the randomized tests make.
//
// An NFA is flattened once into integer-labelled arrays, and the sets of
// states met while reading words are cached with their transitions (a lazy
// subset construction): words that share a prefix share its work, and the
// large empty-word closures of coverage automata are computed once instead of
// once per draw. The cache is dropped whenever it would hold more than a
// budget of state entries, which bounds its memory. The arrays and the cache
// are charged to the memory budget of the constructing thread. Other automata
// (DFAs) are asked directly. A symbol outside the automaton's alphabet rejects
// the word.
// Tested by tests/library/prax_maximal_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/budget.h"
#include "fa/fa.h"

namespace orvex {

class MembershipTester {
 public:
  // State entries the subset cache may hold (4 bytes each) before it is reset.
  static constexpr std::size_t kDefaultBudget = std::size_t{1} << 22;

  // The automaton must outlive the tester and stay unchanged meanwhile.
  explicit MembershipTester(const FA& automaton, std::size_t budget = kDefaultBudget);

  // Whether the automaton accepts the word (a list of symbols).
  bool acceptsP(const std::vector<std::string>& word);

 private:
  struct VectorHash {
    std::size_t operator()(const std::vector<std::uint32_t>& v) const;
  };
  using SubsetIndex = std::unordered_map<std::vector<std::uint32_t>, std::uint32_t, VectorHash>;
  static constexpr std::int64_t kUnknown = -1;

  void flatten(const NFA& nfa);
  // The cached subset id of the sorted, closed set (added when new).
  std::uint32_t subsetOf(std::vector<std::uint32_t>&& states);
  // The subset reached from `subset` on the symbol, computed on first use.
  std::uint32_t step(std::uint32_t subset, std::uint32_t symbol);
  // Closes scratch_ (whose members are stamped) under empty-word moves and sorts it.
  void closeScratch();
  void startGeneration();
  void resetCache();
  // Bytes of the flat arrays and the cache, as charged to the budget.
  std::size_t heldBytes() const;

  const FA* automaton_;                                   // the automaton asked when it is not an NFA
  bool flat_ = false;                                     // the arrays below describe an NFA
  std::size_t budget_;                                    // most state entries the cache holds
  std::unordered_map<std::string, std::uint32_t> symbolId_;  // alphabet symbol -> id
  std::vector<std::uint32_t> initial_;                    // initial states
  std::vector<char> final_;                               // state -> final
  std::vector<std::size_t> epsilonStart_;                 // state -> first entry in epsilonTargets_; size n + 1
  std::vector<std::uint32_t> epsilonTargets_;             // empty-word targets, row by row
  std::vector<std::size_t> arcStart_;                     // state -> first entry in arcs_; size n + 1
  std::vector<std::pair<std::uint32_t, std::uint32_t>> arcs_;  // (symbol id, target), rows sorted
  std::vector<std::uint32_t> stamp_;                      // state -> generation that last added it
  std::uint32_t generation_ = 0;                          // current stamp value
  std::vector<std::uint32_t> scratch_;                    // the set being built
  SubsetIndex index_;                                     // state set -> subset id
  std::vector<const std::vector<std::uint32_t>*> sets_;   // subset id -> its states (keys of index_)
  std::vector<char> accepting_;                           // subset id -> holds a final state
  std::vector<std::int64_t> next_;                        // subset id * symbols + symbol -> subset id or kUnknown
  std::size_t stored_ = 0;                                // state entries held by the cache
  std::uint32_t start_ = 0;                               // subset id of the initial closure
  MemoryCharge charge_;                                   // heldBytes() as last charged
};

}  // namespace orvex
