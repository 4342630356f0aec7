// Benchmarks of the code-property decisions on automata of growing size
// (about 10^2 to 10^5 transitions for block codes, 10^2 to 3 * 10^3 for
// random NFAs): satisfaction and maximality of the
// prefix, infix and hypercode properties, and the uniquely decodable code
// test. Two families: random NFAs over {0, 1} (which usually violate the
// properties, so satisfaction stops at the first witness after building the
// products) and random block codes (tries of distinct words of one length,
// which satisfy every property here, so the searches run to the end and
// maximality can be asked).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "codes/codes.h"
#include "fl/fl.h"

namespace {

using namespace orvex;

const SymbolSet kBinary{"0", "1"};
constexpr std::size_t kBlockLength = 16;

// A random NFA over {0, 1} with about `transitions` transitions on a quarter
// as many states; state 0 initial, a tenth of the states final.
std::shared_ptr<FA> randomNFA(std::size_t transitions) {
  std::mt19937 random(12345);
  auto nfa = std::make_shared<NFA>();
  const std::size_t states = std::max<std::size_t>(2, transitions / 4);
  for (std::size_t i = 0; i < states; ++i) nfa->addState();
  nfa->addInitial(0);
  for (std::size_t k = 0; k < transitions; ++k) {
    nfa->addTransition(random() % states, (random() % 2) ? "1" : "0", random() % states);
  }
  for (std::size_t i = 0; i < states; i += 10) nfa->addFinal(i + 1 < states ? i + 1 : i);
  return nfa;
}

// The trie of random distinct words of length kBlockLength with about
// `transitions` transitions in all.
std::shared_ptr<FA> randomBlockCode(std::size_t transitions) {
  std::mt19937 random(54321);
  std::set<std::string> words;
  const std::size_t count = std::max<std::size_t>(2, transitions / (kBlockLength / 2));
  while (words.size() < count) {
    std::string word;
    for (std::size_t k = 0; k < kBlockLength; ++k) word += (random() % 2) ? '1' : '0';
    words.insert(word);
  }
  return FL(std::vector<std::string>(words.begin(), words.end())).toNFA();
}

std::shared_ptr<IPTProp> fixedProperty(int which) {
  switch (which) {
    case 0:
      return buildPrefixProperty(kBinary);
    case 1:
      return buildInfixProperty(kBinary);
    default:
      return buildHypercodeProperty(kBinary);
  }
}

const char* const kPropertyNames[] = {"prefix", "infix", "hypercode"};

using AutomatonMaker = std::shared_ptr<FA> (*)(std::size_t);

// Block codes are tries, so the products stay near linear in their size.
void blockSizes(benchmark::internal::Benchmark* b) {
  for (int which = 0; which < 3; ++which) {
    for (long transitions : {100L, 1000L, 10000L, 100000L}) b->Args({which, transitions});
  }
  b->ArgNames({"property", "transitions"})->Unit(benchmark::kMillisecond);
}

// Random NFAs reach nearly every pair of states in the output product (the
// language is read on both sides), and the functionality search squares that
// product: the cost grows far faster than the size, so smaller sizes.
void randomSizes(benchmark::internal::Benchmark* b) {
  for (int which = 0; which < 3; ++which) {
    for (long transitions : {100L, 300L, 1000L, 3000L}) b->Args({which, transitions});
  }
  b->ArgNames({"property", "transitions"})->Unit(benchmark::kMillisecond);
}

// Maximality complements the covered words. For the hypercode property the
// words holding some code word as a subsequence need a state for every mix
// of progress in the code words, so only the smallest size is measured.
void maximalitySizes(benchmark::internal::Benchmark* b) {
  for (int which = 0; which < 2; ++which) {
    for (long transitions : {100L, 1000L, 10000L, 100000L}) b->Args({which, transitions});
  }
  b->Args({2, 100});
  b->ArgNames({"property", "transitions"})->Unit(benchmark::kMillisecond);
}

// Times `decide` of the run's property on the run's automaton.
template <typename Decide>
void timeDecision(benchmark::State& state, AutomatonMaker make, Decide decide) {
  const auto property = fixedProperty(static_cast<int>(state.range(0)));
  const auto automaton = make(static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(decide(*property, automaton));
  state.SetLabel(kPropertyNames[state.range(0)]);
  state.counters["states"] = static_cast<double>(automaton->size());
  state.counters["arcs"] = static_cast<double>(automaton->countTransitions());
}

auto satisfaction = [](const IPTProp& property, const std::shared_ptr<FA>& automaton) {
  return property.notSatisfiesW(automaton);
};
// The two products satisfaction builds before its search, as a baseline.
auto products = [](const IPTProp& property, const std::shared_ptr<FA>& automaton) {
  return property.standardAut()->inIntersection(automaton)->outIntersection(automaton);
};
auto maximality = [](const IPTProp& property, const std::shared_ptr<FA>& automaton) {
  return property.notMaximalW(automaton);
};

void BM_SatisfactionRandomNFA(benchmark::State& state) { timeDecision(state, randomNFA, satisfaction); }
BENCHMARK(BM_SatisfactionRandomNFA)->Apply(randomSizes);
void BM_ProductsRandomNFA(benchmark::State& state) { timeDecision(state, randomNFA, products); }
BENCHMARK(BM_ProductsRandomNFA)->Apply(randomSizes);
void BM_SatisfactionBlockCode(benchmark::State& state) { timeDecision(state, randomBlockCode, satisfaction); }
BENCHMARK(BM_SatisfactionBlockCode)->Apply(blockSizes);
void BM_ProductsBlockCode(benchmark::State& state) { timeDecision(state, randomBlockCode, products); }
BENCHMARK(BM_ProductsBlockCode)->Apply(blockSizes);
void BM_MaximalityBlockCode(benchmark::State& state) { timeDecision(state, randomBlockCode, maximality); }
BENCHMARK(BM_MaximalityBlockCode)->Apply(maximalitySizes);

// The uniquely decodable code test and its maximality.
template <typename Decide>
void timeCodeTest(benchmark::State& state, AutomatonMaker make, Decide decide) {
  const auto code = buildUDCodeProperty(kBinary);
  const auto automaton = make(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(decide(*code, automaton));
  state.counters["arcs"] = static_cast<double>(automaton->countTransitions());
}

void codeSizes(benchmark::internal::Benchmark* b, std::initializer_list<long> transitions) {
  for (long count : transitions) b->Args({count});
  b->ArgNames({"transitions"})->Unit(benchmark::kMillisecond);
}

auto codeSatisfaction = [](const UDCodeProp& code, const std::shared_ptr<FA>& automaton) {
  return code.notSatisfiesW(automaton);
};
auto codeMaximality = [](const UDCodeProp& code, const std::shared_ptr<FA>& automaton) {
  return code.maximalP(automaton);
};

void BM_CodeTestRandomNFA(benchmark::State& state) { timeCodeTest(state, randomNFA, codeSatisfaction); }
BENCHMARK(BM_CodeTestRandomNFA)->Apply([](auto* b) { codeSizes(b, {100, 300, 1000, 3000}); });
void BM_CodeTestBlockCode(benchmark::State& state) { timeCodeTest(state, randomBlockCode, codeSatisfaction); }
BENCHMARK(BM_CodeTestBlockCode)->Apply([](auto* b) { codeSizes(b, {100, 1000, 10000, 100000}); });
void BM_MaximalCodeTestBlockCode(benchmark::State& state) { timeCodeTest(state, randomBlockCode, codeMaximality); }
// The factors of the code's star grow steeply: at 10^5 transitions their
// complement passes the determinization bound.
BENCHMARK(BM_MaximalCodeTestBlockCode)->Apply([](auto* b) { codeSizes(b, {100, 1000, 10000}); });

}  // namespace
