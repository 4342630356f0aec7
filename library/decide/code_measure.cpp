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
// words, so they are kept as little-endian vectors of 32-bit digits; past a
// few thousand bits the caller takes the subset search instead.
// Tested by tests/library/decide_maximality_test.cpp.
#include "decide/code_measure.h"

#include <algorithm>

namespace orvex::decide {

namespace {

using Digits = std::vector<std::uint32_t>;  // little endian, no leading zero digit

// The longest number the sum is worked out with, in bits.
constexpr std::size_t kMostBits = 4096;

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

}  // namespace

std::optional<int> compareMeasureWithOne(const CompiledAutomaton& automaton, std::size_t symbols,
                                         MemoryCharge& charge) {
  if (automaton.size() == 0) return -1;  // the empty language
  if (symbols == 0 || symbols >= (std::size_t{1} << 32)) return std::nullopt;
  if (automaton.initial.size() != 1 || !deterministicP(automaton)) return std::nullopt;
  std::vector<std::uint32_t> order = topologicalOrder(automaton);
  if (order.empty()) return std::nullopt;  // a cycle: an infinite language
  std::reverse(order.begin(), order.end());  // every state after its targets
  const std::size_t n = automaton.size();
  charge.add(n * (sizeof(Digits) + sizeof(std::uint32_t)));
  std::vector<std::uint32_t> height(n, 0);
  for (std::uint32_t p : order) {
    for (const auto& arc : automaton.row(p)) height[p] = std::max(height[p], height[arc.target] + 1);
  }
  // Every state's number has up to height * log2(symbols) bits: past a
  // bound (words of thousands of symbols) the sum would cost more than the
  // subset search it replaces.
  std::size_t bitsPerSymbol = 1;
  while ((std::size_t{1} << bitsPerSymbol) < symbols) ++bitsPerSymbol;
  if (std::size_t{height[automaton.initial.front()]} * bitsPerSymbol > kMostBits) return std::nullopt;
  std::vector<Digits> value(n);
  WorkTicker ticker;
  for (std::uint32_t p : order) {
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
