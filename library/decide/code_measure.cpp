// The uniform measure of a finite language: the sum over its words w of
// k^-|w|, k being the number of symbols, compared exactly with one.
//
// For a code this decides maximality in linear time: a regular code is thin,
// and a thin code over k symbols is maximal (equivalently, every word is a
// factor of a word of its star) exactly when its measure under a positive
// Bernoulli distribution, here the uniform one, is one (Schutzenberger). The
// sum runs over the minimal deterministic automaton in reverse topological
// order: state p of height h(p) (the longest path to a final state) gets the
// whole number V(p) = measure(p) * k^h(p), that is [p final] * k^h(p) plus
// V(q) * k^(h(p) - 1 - h(q)) over its arcs p -> q; the language's measure is
// one exactly when V(start) = k^h(start). Numbers grow past 64 bits on long
// words, so they are kept as little-endian vectors of 32-bit digits.
// Tested by tests/library/decide_maximality_test.cpp.
#include "decide/code_measure.h"

#include <algorithm>

namespace orvex::decide {

namespace {

using Digits = std::vector<std::uint32_t>;  // little endian, no leading zero digit

void multiplySmall(Digits& x, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& digit : x) {
    const std::uint64_t product = digit * factor + carry;
    digit = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) x.push_back(static_cast<std::uint32_t>(carry));
}

// x * k^exponent, k below 2^32, in chunks whose factor stays below 2^32.
void multiplyPower(Digits& x, std::uint64_t k, std::size_t exponent) {
  if (x.empty() || k == 1) return;
  std::uint64_t chunk = 1;
  for (std::size_t e = 0; e < exponent; ++e) {
    if (chunk * k >= (std::uint64_t{1} << 32)) {
      multiplySmall(x, chunk);
      chunk = 1;
    }
    chunk *= k;
  }
  if (chunk != 1) multiplySmall(x, chunk);
}

void add(Digits& x, const Digits& y) {
  if (x.size() < y.size()) x.resize(y.size(), 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::uint64_t sum = std::uint64_t{x[i]} + (i < y.size() ? y[i] : 0) + carry;
    x[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
    if (carry == 0 && i >= y.size()) break;
  }
  if (carry != 0) x.push_back(static_cast<std::uint32_t>(carry));
}

int compare(const Digits& x, const Digits& y) {
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  for (std::size_t i = x.size(); i-- > 0;) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  }
  return 0;
}

bool deterministicP(const CompiledAutomaton& a) {
  if (a.initial.size() != 1) return false;
  for (std::uint32_t s = 0; s < a.size(); ++s) {
    const auto row = a.row(s);
    // Rows are sorted by symbol: a repeated symbol sits next to its twin.
    for (std::size_t k = 1; k < row.size(); ++k) {
      if (row[k].symbol == row[k - 1].symbol) return false;
    }
  }
  return true;
}

// States in reverse topological order (every state after its targets), or
// empty when the automaton has a cycle.
std::vector<std::uint32_t> targetsFirst(const CompiledAutomaton& a) {
  const std::size_t n = a.size();
  std::vector<std::uint32_t> pending(n, 0);  // state -> arcs to states not yet ordered
  std::vector<std::uint32_t> intoStart(n + 1, 0);
  for (const auto& arc : a.arcs) ++intoStart[arc.target + 1];
  for (std::size_t s = 0; s < n; ++s) intoStart[s + 1] += intoStart[s];
  std::vector<std::uint32_t> sources(a.arcs.size());
  std::vector<std::uint32_t> fill(intoStart.begin(), intoStart.end() - 1);
  for (std::uint32_t s = 0; s < n; ++s) {
    pending[s] = a.rowStart[s + 1] - a.rowStart[s];
    for (const auto& arc : a.row(s)) sources[fill[arc.target]++] = s;
  }
  std::vector<std::uint32_t> order;
  order.reserve(n);
  for (std::uint32_t s = 0; s < n; ++s) {
    if (pending[s] == 0) order.push_back(s);
  }
  WorkTicker ticker;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::uint32_t q = order[k];
    ticker.tick(intoStart[q + 1] - intoStart[q] + 1);
    for (std::uint32_t i = intoStart[q]; i < intoStart[q + 1]; ++i) {
      if (--pending[sources[i]] == 0) order.push_back(sources[i]);
    }
  }
  if (order.size() != n) order.clear();
  return order;
}

}  // namespace

std::optional<int> compareMeasureWithOne(const CompiledAutomaton& automaton, std::size_t symbols,
                                         MemoryCharge& charge) {
  if (automaton.size() == 0) return -1;  // the empty language
  if (symbols == 0 || symbols >= (std::size_t{1} << 32) || !deterministicP(automaton)) return std::nullopt;
  const std::vector<std::uint32_t> order = targetsFirst(automaton);
  if (order.empty()) return std::nullopt;
  const std::size_t n = automaton.size();
  charge.add(n * (sizeof(Digits) + sizeof(std::uint32_t)));
  std::vector<std::uint32_t> height(n, 0);
  std::vector<Digits> value(n);
  WorkTicker ticker;
  for (std::uint32_t p : order) {
    for (const auto& arc : automaton.row(p)) height[p] = std::max(height[p], height[arc.target] + 1);
    Digits& v = value[p];
    if (automaton.final[p]) {
      v = Digits{1};
      multiplyPower(v, symbols, height[p]);
    }
    for (const auto& arc : automaton.row(p)) {
      Digits term = value[arc.target];
      multiplyPower(term, symbols, height[p] - 1 - height[arc.target]);
      add(v, term);
      ticker.tick(term.size() + height[p] - height[arc.target]);
    }
    charge.add(v.size() * sizeof(std::uint32_t));
  }
  const std::uint32_t start = automaton.initial.front();
  Digits one{1};
  multiplyPower(one, symbols, height[start]);
  return compare(value[start], one);
}

}  // namespace orvex::decide
