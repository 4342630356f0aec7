// Benchmarks of the maximality decisions at dictionary scale: the addable
// word of the fixed properties, the maximal code test, and the randomized
// test, on random binary words of length 20;
// the same questions on all binary words of length 16, which are maximal, so
// the searches explore everything; and detection by a channel that lets its
// two tapes drift as far apart as the words are long, whose cost must grow
// smoothly with the length. bench/maximality_whole.sh has the same questions
// as whole processes, and channels that correct or detect substitutions.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench_channels.h"
#include "codes/codes.h"
#include "fl/fl.h"
#include "prax/distributions.h"
#include "prax/gen_word_dis.h"
#include "prax/prax_maximal.h"
#include "reex/reex.h"

namespace {

using namespace orvex;

const SymbolSet kBinary{"0", "1"};

// `count` random binary words of length 20 (count 0: all 2^16 words of 16),
// as the trie automaton; built once per count.
std::shared_ptr<FA> words(std::size_t count) {
  static std::map<std::size_t, std::shared_ptr<FA>> cache;
  auto& slot = cache[count];
  if (slot) return slot;
  std::set<std::string> chosen;
  if (count == 0) {
    for (unsigned w = 0; w < (1u << 16); ++w) {
      std::string word;
      for (int k = 15; k >= 0; --k) word += ((w >> k) & 1) ? '1' : '0';
      chosen.insert(word);
    }
  }
  std::mt19937 random(20);
  while (chosen.size() < count) {
    std::string word;
    for (int k = 0; k < 20; ++k) word += (random() % 2) ? '1' : '0';
    chosen.insert(word);
  }
  slot = FL(std::vector<std::string>(chosen.begin(), chosen.end())).toNFA();
  return slot;
}

const char* const kNames[] = {"prefix", "suffix", "bifix", "infix", "outfix", "hypercode", "ud-code"};

std::shared_ptr<CodeProperty> property(int which) {
  switch (which) {
    case 0: return buildPrefixProperty(kBinary);
    case 1: return buildSuffixProperty(kBinary);
    case 2: return buildPrefixProperty(kBinary) & buildSuffixProperty(kBinary);
    case 3: return buildInfixProperty(kBinary);
    case 4: return buildOutfixProperty(kBinary);
    case 5: return buildHypercodeProperty(kBinary);
    default: return buildUDCodeProperty(kBinary);
  }
}

// Args: property, word count (0: all words of length 16).
void BM_Maximality(benchmark::State& state) {
  const auto automaton = words(static_cast<std::size_t>(state.range(1)));
  const auto tested = property(static_cast<int>(state.range(0)));
  bool maximal = false;
  for (auto _ : state) maximal = tested->maximalP(automaton);
  state.SetLabel(std::string(kNames[state.range(0)]) + (maximal ? " maximal" : " not maximal"));
}
BENCHMARK(BM_Maximality)
    ->ArgNames({"property", "words"})
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int which : {0, 3, 6}) {
        for (long count : {10000L, 100000L}) b->Args({which, count});
      }
      b->Args({4, 10000});
      b->Args({5, 400});
      for (int which = 0; which < 7; ++which) {
        if (which != 5) b->Args({which, 0});
      }
    });

// The randomized test with the window's parameters (0.01, 2.001, 1); the
// draws differ from run to run, as for a user.
void BM_ApproximateMaximality(benchmark::State& state) {
  const auto automaton = words(static_cast<std::size_t>(state.range(0)));
  const auto prefix = buildPrefixProperty(kBinary);
  const auto distribution = std::make_shared<Dirichlet>(2.001, 1);
  for (auto _ : state) {
    GenWordDis sampler(distribution, automaton->Sigma, 0.01);
    benchmark::DoNotOptimize(prax_maximal_nfa(sampler, automaton, *prefix));
  }
}
BENCHMARK(BM_ApproximateMaximality)->ArgName("words")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The randomized test as a request runs it: satisfaction first, then the
// draws on the operands the satisfaction search compiled.
void BM_ApproximateMaximalityRequest(benchmark::State& state) {
  const auto automaton = words(static_cast<std::size_t>(state.range(0)));
  const auto prefix = buildPrefixProperty(kBinary);
  const auto distribution = std::make_shared<Dirichlet>(2.001, 1);
  for (auto _ : state) {
    GenWordDis sampler(distribution, automaton->Sigma, 0.01);
    ApproximateMaximalityTest test(*prefix, automaton);
    benchmark::DoNotOptimize(noViolationP(test.notSatisfiesW()));
    benchmark::DoNotOptimize(test.firstUncoveredW(sampler));
  }
}
BENCHMARK(BM_ApproximateMaximalityRequest)->ArgName("words")->Arg(100000)->Unit(benchmark::kMillisecond);

// Detection by "delete everything, then write any non-empty word, or copy"
// of a^n + b^n: the tapes drift n symbols apart before the violation shows.
void BM_LongDrift(benchmark::State& state) {
  const auto channel = std::make_shared<IPTProp>(bench_channels::driftChannel());
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto language = str2regexp(std::string(n, 'a') + "+" + std::string(n, 'b'))->toNFA();
  for (auto _ : state) benchmark::DoNotOptimize(channel->satisfiesP(language));
}
BENCHMARK(BM_LongDrift)->ArgName("n")->Arg(32)->Arg(64)->Arg(65)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
