// Uniformly random words of a finite language: word counts per state and
// transition, computed rank by rank, then weighted walks from the initial
// state. See rnd_wgen.h for the two forms of the counts.
// Tested by tests/library/fl_random_test.cpp.
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/errors.h"
#include "common/budget.h"
#include "common/random.h"
#include "common/symbols.h"
#include "fl/adfa.h"
#include "fl/rnd_wgen.h"

namespace orvex {

namespace {


// A non-negative count as mantissa * 2^exponent, mantissa 0 or in [0.5, 1):
// the exponent is a 64-bit integer, so no count of any automaton overflows.
struct ScaledCount {
  long double mantissa = 0;
  std::int64_t exponent = 0;

  static ScaledCount of(std::uint64_t n) {
    int e = 0;
    const long double m = std::frexp(static_cast<long double>(n), &e);
    return {m, e};
  }
  bool zeroP() const { return mantissa == 0; }
};

ScaledCount operator+(ScaledCount a, ScaledCount b) {
  if (a.zeroP()) return b;
  if (b.zeroP()) return a;
  if (a.exponent < b.exponent) std::swap(a, b);
  const std::int64_t gap = a.exponent - b.exponent;
  // Beyond the mantissa's precision the smaller term no longer shows.
  if (gap > std::numeric_limits<long double>::digits + 2) return a;
  int e = 0;
  const long double m = std::frexp(a.mantissa + std::ldexp(b.mantissa, -static_cast<int>(gap)), &e);
  return {m, a.exponent + e};
}

// a / b as a plain number, for a <= b (so the result is in [0, 1]).
long double ratio(const ScaledCount& a, const ScaledCount& b) {
  if (a.zeroP()) return 0;
  const std::int64_t gap = a.exponent - b.exponent;
  if (gap < std::numeric_limits<long double>::min_exponent - 2) return 0;
  return std::ldexp(a.mantissa / b.mantissa, static_cast<int>(gap));
}

// a + b into `sum`; false when it does not fit in 64 bits.
bool addExact(std::uint64_t a, std::uint64_t b, std::uint64_t& sum) {
  if (a > std::numeric_limits<std::uint64_t>::max() - b) return false;
  sum = a + b;
  return true;
}

[[noreturn]] void emptyLanguage() { throw OrvexGeneralError("No word to draw: the language is empty"); }

}  // namespace

RndWGen::RndWGen(const std::shared_ptr<ADFA>& automaton) {
  if (!automaton) throw OrvexGeneralError("No automaton to draw words from");
  std::shared_ptr<ADFA> minimal = automaton->minimal();
  if (!minimal->Dead) {
    // A one-state automaton is returned unchanged, without a dead state:
    // complete a copy so its ranks exist (its language is {} or {empty word}).
    minimal = minimal->dupADFA();
    minimal->complete();
  }
  const ADFARanks ranks = minimal->evalRank();
  if (!minimal->Initial) emptyLanguage();
  initial_ = *minimal->Initial;
  symbols_.assign(minimal->Sigma.begin(), minimal->Sigma.end());
  for (const std::string& symbol : symbols_) singleCharacter_.push_back(symbolLengthAt(symbol, 0) == symbol.size());

  // Every transition, rows in alphabet order.
  const std::size_t n = minimal->size();
  final_.assign(n, 0);
  for (std::size_t f : minimal->Final) final_[f] = 1;
  std::vector<std::size_t> allStart(n + 1, 0);
  std::vector<Edge> all;
  WorkTicker ticker;
  for (std::size_t s = 0; s < n; ++s) {
    ticker.tick();
    allStart[s] = all.size();
    for (const SymbolTarget& entry : minimal->delta[s]) {
      const auto at = std::lower_bound(symbols_.begin(), symbols_.end(), entry.symbol);
      all.push_back(Edge{static_cast<std::uint32_t>(at - symbols_.begin()), entry.target});
    }
    std::sort(all.begin() + static_cast<std::ptrdiff_t>(allStart[s]), all.end(),
              [](const Edge& a, const Edge& b) { return a.symbol < b.symbol; });
  }
  allStart[n] = all.size();

  // Counts from the lowest rank up: a state's targets all have lower ranks.
  // The dead state (rank -1) has no words.
  std::vector<std::uint64_t> exactWords(n, 0);
  for (long long r = 0; r <= ranks.maxRank() && exact_; ++r) {
    ticker.tick(ranks.rank(r).size() + 1);
    for (std::size_t s : ranks.rank(r)) {
      std::uint64_t sum = 0;
      for (std::size_t e = allStart[s]; e < allStart[s + 1] && exact_; ++e) {
        const std::size_t t = all[e].target;
        std::uint64_t weight = 0;
        exact_ = addExact(exactWords[t], final_[t] ? 1 : 0, weight) && addExact(sum, weight, sum);
      }
      exactWords[s] = sum;
      // The stop draw needs N(s) + 1 too.
      if (exact_ && final_[s] && sum == std::numeric_limits<std::uint64_t>::max()) exact_ = false;
    }
  }
  std::vector<ScaledCount> scaledWords;
  if (!exact_) {
    scaledWords.assign(n, ScaledCount{});
    for (long long r = 0; r <= ranks.maxRank(); ++r) {
      ticker.tick(ranks.rank(r).size() + 1);
      for (std::size_t s : ranks.rank(r)) {
        ScaledCount sum;
        for (std::size_t e = allStart[s]; e < allStart[s + 1]; ++e) {
          const std::size_t t = all[e].target;
          sum = sum + (scaledWords[t] + ScaledCount::of(final_[t] ? 1 : 0));
        }
        scaledWords[s] = sum;
      }
    }
  }
  const auto noWordsFrom = [&](std::size_t s) { return exact_ ? exactWords[s] == 0 : scaledWords[s].zeroP(); };
  if (!final_[initial_] && noWordsFrom(initial_)) emptyLanguage();

  // Keep the transitions that lead to some word, with their weights.
  rowStart_.assign(n + 1, 0);
  if (!exact_) stopChance_.assign(n, 0);
  for (std::size_t s = 0; s < n; ++s) {
    ticker.tick();
    rowStart_[s] = edges_.size();
    long double share = 0;
    for (std::size_t e = allStart[s]; e < allStart[s + 1]; ++e) {
      const std::size_t t = all[e].target;
      if (!final_[t] && noWordsFrom(t)) continue;
      edges_.push_back(all[e]);
      if (exact_) {
        edgeWeights_.push_back(exactWords[t] + (final_[t] ? 1 : 0));
      } else {
        share += ratio(scaledWords[t] + ScaledCount::of(final_[t] ? 1 : 0), scaledWords[s]);
        cumulative_.push_back(share);
      }
    }
    if (!exact_) {
      if (edges_.size() > rowStart_[s]) cumulative_.back() = 1;  // absorbs rounding
      stopChance_[s] = ratio(ScaledCount::of(1), scaledWords[s] + ScaledCount::of(1));
    }
  }
  rowStart_[n] = edges_.size();
  if (exact_) words_ = std::move(exactWords);
}

std::size_t RndWGen::pickExact(std::size_t state, std::mt19937_64& engine) const {
  std::uniform_int_distribution<std::uint64_t> draw(1, words_[state]);
  const std::uint64_t r = draw(engine);
  std::uint64_t running = 0;
  for (std::size_t e = rowStart_[state]; e + 1 < rowStart_[state + 1]; ++e) {
    running += edgeWeights_[e];
    if (running >= r) return e;
  }
  return rowStart_[state + 1] - 1;
}

// Uniform real in [0, 1) from one 64-bit draw (exact in an 80-bit long
// double; a platform rounding up to 1 only ever picks a row's last edge).
long double unitDraw(std::mt19937_64& engine) { return static_cast<long double>(engine()) * 0x1p-64L; }

std::size_t RndWGen::pickScaled(std::size_t state, std::mt19937_64& engine) const {
  const long double u = unitDraw(engine);
  for (std::size_t e = rowStart_[state]; e + 1 < rowStart_[state + 1]; ++e) {
    if (u < cumulative_[e]) return e;
  }
  return rowStart_[state + 1] - 1;
}

Word RndWGen::next() { return next(randomGenerator()); }

Word RndWGen::assemble(const std::vector<std::uint32_t>& picked) const {
  // The same word as appending the symbols one by one, without a set lookup
  // per symbol.
  Word word;
  if (picked.empty()) return word;
  word.Epsilon = false;
  word.data.reserve(picked.size());
  std::vector<char> seen(symbols_.size(), 0);
  for (std::uint32_t id : picked) {
    word.data.push_back(symbols_[id]);
    if (seen[id]) continue;
    seen[id] = 1;
    word.Sigma.insert(symbols_[id]);
    word.simple = word.simple && singleCharacter_[id];
  }
  return word;
}

Word RndWGen::next(std::mt19937_64& engine) {
  std::vector<std::uint32_t> picked;  // symbol indices of the word so far
  std::size_t state = initial_;
  // Every step moves to a lower rank, so the walk ends within the
  // automaton's depth.
  WorkTicker ticker;
  while (true) {
    ticker.tick();
    if (final_[state]) {
      const bool stop = exact_ ? std::uniform_int_distribution<std::uint64_t>(1, words_[state] + 1)(engine) == 1
                               : unitDraw(engine) < stopChance_[state];
      if (stop || rowStart_[state] == rowStart_[state + 1]) return assemble(picked);
    }
    const std::size_t e = exact_ ? pickExact(state, engine) : pickScaled(state, engine);
    picked.push_back(edges_[e].symbol);
    state = edges_[e].target;
  }
}

}  // namespace orvex
