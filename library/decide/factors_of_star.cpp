// Whether every word is a factor of a word of L* (the maximal-code test), as
// an on-the-fly subset search for a word that is no such factor.
//
// A factor of a word of L* starts anywhere inside a word of L and, at the end
// of each word of L, goes on with the next one from the start. On the reduced
// automaton of L (every state useful) the factors are read by the subset
// automaton whose start set holds every state, that steps along L's arcs and
// adds L's initial states whenever it reaches a final one. A word is no factor
// exactly when its set is empty. No witness is asked for, so the search runs
// depth first: on a code that is far from maximal it meets an empty set after
// a few long words instead of every short one. A finite language known to be
// a code takes the linear route of code_measure.h instead.
// Tested by tests/library/decide_maximality_test.cpp.
#include <algorithm>

#include "decide/code_measure.h"
#include "decide/compiled.h"
#include "decide/coverage.h"
#include "decide/subset_search.h"

namespace orvex::decide {

namespace {

class FactorsOfStar {
 public:
  static constexpr std::uint32_t kEmptyWord = UINT32_MAX;

  FactorsOfStar(const FA& language, MemoryCharge& charge)
      : language_(compileLanguage(language, symbols_, charge)),
        alphabet_(reachableSymbols(language, symbols_, charge)),
        rank_(symbols_.size(), UINT32_MAX),
        inSet_(language_.size(), 0) {
    std::sort(alphabet_.begin(), alphabet_.end());
    for (std::uint32_t r = 0; r < alphabet_.size(); ++r) rank_[alphabet_[r]] = r;
  }

  std::uint32_t symbols() const { return static_cast<std::uint32_t>(alphabet_.size()); }

  // Every state, and the mark of the empty word, a factor of L* whatever L.
  bool start(std::vector<std::uint32_t>& out) {
    out.resize(language_.size());
    for (std::uint32_t s = 0; s < out.size(); ++s) out[s] = s;
    out.push_back(kEmptyWord);
    return true;
  }

  template <class F>
  void successors(std::span<const std::uint32_t> set, std::uint32_t, F&& f) {
    moves_.clear();
    for (std::uint32_t s : set) {
      if (s == kEmptyWord) continue;
      ticker_.tick(language_.row(s).size() + 1);
      for (const auto& arc : language_.row(s)) moves_.emplace_back(rank_[arc.symbol], arc.target);
    }
    std::sort(moves_.begin(), moves_.end());
    auto next = moves_.begin();
    std::vector<std::uint32_t> out;
    for (std::uint32_t r = 0; r < symbols(); ++r) {
      out.clear();
      bool restart = false;
      for (; next != moves_.end() && next->first == r; ++next) {
        if (!out.empty() && out.back() == next->second) continue;
        out.push_back(next->second);
        restart = restart || language_.final[next->second];
      }
      if (restart) addInitialStates(out);
      f(r, out, true);
    }
  }

  bool uncovered(std::span<const std::uint32_t> set) const { return set.empty(); }

  // The sign of L's uniform measure minus one, when L is finite.
  std::optional<int> measureAgainstOne(MemoryCharge& charge) const {
    return compareMeasureWithOne(language_, alphabet_.size(), charge);
  }

 private:
  void addInitialStates(std::vector<std::uint32_t>& set) {
    for (std::uint32_t s : set) inSet_[s] = 1;
    const std::size_t before = set.size();
    for (std::uint32_t i : language_.initial) {
      if (!inSet_[i]) set.push_back(i);
    }
    for (std::size_t k = 0; k < before; ++k) inSet_[set[k]] = 0;
    std::sort(set.begin(), set.end());
  }

  SymbolTable symbols_;
  CompiledAutomaton language_;           // L, reduced: every state useful
  std::vector<std::uint32_t> alphabet_;  // symbol ids on L's reachable transitions
  std::vector<std::uint32_t> rank_;      // symbol id -> position in alphabet_; symbols outside never occur
  std::vector<char> inSet_;              // scratch marks of addInitialStates; all clear between calls
  std::vector<std::pair<std::uint32_t, std::uint32_t>> moves_;  // (rank, target) of one set's arcs
  WorkTicker ticker_;
};

}  // namespace

bool factorsOfStarCompleteP(const FA& language, bool knownCode) {
  MemoryCharge charge;
  FactorsOfStar factors(language, charge);
  if (knownCode) {
    if (factors.symbols() == 0) return true;
    if (const std::optional<int> sign = factors.measureAgainstOne(charge)) return *sign == 0;
  }
  return !uncoveredWord(factors, SearchOrder::DepthFirst, charge).has_value();
}

}  // namespace orvex::decide
