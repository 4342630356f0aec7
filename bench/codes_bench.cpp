// Benchmarks of the code-property decisions on automata of growing size
// (about 10^2 to 10^5 transitions): satisfaction and maximality of the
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
std::shared_ptr<NFA> randomNFA(std::size_t transitions) {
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

void sizes(benchmark::internal::Benchmark* b) {
  for (int which = 0; which < 3; ++which) {
    for (long transitions : {100L, 1000L, 10000L, 100000L}) b->Args({which, transitions});
  }
  b->ArgNames({"property", "transitions"})->Unit(benchmark::kMillisecond);
}

void labelRun(benchmark::State& state, const FA& automaton) {
  state.SetLabel(kPropertyNames[state.range(0)]);
  state.counters["states"] = static_cast<double>(automaton.size());
  state.counters["arcs"] = static_cast<double>(automaton.countTransitions());
}

void BM_SatisfactionRandomNFA(benchmark::State& state) {
  const auto property = fixedProperty(static_cast<int>(state.range(0)));
  const auto automaton = randomNFA(static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(property->notSatisfiesW(automaton));
  labelRun(state, *automaton);
}
BENCHMARK(BM_SatisfactionRandomNFA)->Apply(sizes);

void BM_SatisfactionBlockCode(benchmark::State& state) {
  const auto property = fixedProperty(static_cast<int>(state.range(0)));
  const auto automaton = randomBlockCode(static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(property->notSatisfiesW(automaton));
  labelRun(state, *automaton);
}
BENCHMARK(BM_SatisfactionBlockCode)->Apply(sizes);

// The two products satisfaction builds before its search, as a baseline.
void BM_ProductsBlockCode(benchmark::State& state) {
  const auto property = fixedProperty(static_cast<int>(state.range(0)));
  const auto automaton = randomBlockCode(static_cast<std::size_t>(state.range(1)));
  const auto transducer = property->standardAut();
  for (auto _ : state) benchmark::DoNotOptimize(transducer->inIntersection(automaton)->outIntersection(automaton));
  labelRun(state, *automaton);
}
BENCHMARK(BM_ProductsBlockCode)->Apply(sizes);

void BM_MaximalityBlockCode(benchmark::State& state) {
  const auto property = fixedProperty(static_cast<int>(state.range(0)));
  const auto automaton = randomBlockCode(static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(property->notMaximalW(automaton));
  labelRun(state, *automaton);
}
BENCHMARK(BM_MaximalityBlockCode)->Apply(sizes);

void codeSizes(benchmark::internal::Benchmark* b) {
  for (long transitions : {100L, 1000L, 10000L, 100000L}) b->Args({transitions});
  b->ArgNames({"transitions"})->Unit(benchmark::kMillisecond);
}

void BM_CodeTestRandomNFA(benchmark::State& state) {
  const auto code = buildUDCodeProperty(kBinary);
  const auto automaton = randomNFA(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(code->notSatisfiesW(automaton));
  state.counters["arcs"] = static_cast<double>(automaton->countTransitions());
}
BENCHMARK(BM_CodeTestRandomNFA)->Apply(codeSizes);

void BM_CodeTestBlockCode(benchmark::State& state) {
  const auto code = buildUDCodeProperty(kBinary);
  const auto automaton = randomBlockCode(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(code->notSatisfiesW(automaton));
  state.counters["arcs"] = static_cast<double>(automaton->countTransitions());
}
BENCHMARK(BM_CodeTestBlockCode)->Apply(codeSizes);

void BM_MaximalCodeTestBlockCode(benchmark::State& state) {
  const auto code = buildUDCodeProperty(kBinary);
  const auto automaton = randomBlockCode(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(code->maximalP(automaton));
  state.counters["arcs"] = static_cast<double>(automaton->countTransitions());
}
BENCHMARK(BM_MaximalCodeTestBlockCode)->Apply(codeSizes);

}  // namespace
