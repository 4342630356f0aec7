// Finite languages: building the minimal acyclic automaton and the trie of
// 10^5 random words of length 20, rank-by-rank minimisation, and random word
// draws (exact 64-bit counts and scaled counts).
#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "fl/fl.h"

namespace {

using orvex::ADFA;
using orvex::FL;
using orvex::RndWGen;

// `count` distinct random words of `length` symbols over the first
// `letters` digits, always the same for the same arguments.
const FL& randomWords(std::size_t count, std::size_t length, int letters) {
  // Cached per argument triple; the first lookup default-constructs an empty FL, so a size below
  // `count` means the words still have to be drawn.
  static std::map<std::tuple<std::size_t, std::size_t, int>, FL> cache;
  FL& language = cache[{count, length, letters}];
  if (language.size() == count) return language;
  // The fixed seed makes the same arguments always yield the same words.
  std::mt19937_64 random(12345);
  // The loop stops on the language's size, not on the number of draws, so `count` must stay within
  // letters^length possible words (2^20 = 1048576 for binary words of length 20).
  while (language.size() < count) {
    std::string text;
    // `letters` is at most 10 here, so every symbol is a single digit character.
    for (std::size_t k = 0; k < length; ++k) text += static_cast<char>('0' + random() % letters);
    language.addWord(text);
  }
  return language;
}

void BM_FLAddWords(benchmark::State& state) {
  std::mt19937_64 random(1);
  std::vector<std::string> texts;
  // The words are drawn before the timed loop, so only the FL construction is measured.
  for (int i = 0; i < state.range(0); ++i) {
    std::string text;
    for (int k = 0; k < 20; ++k) text += static_cast<char>('0' + random() % 2);
    texts.push_back(text);
  }
  for (auto _ : state) {
    // A new FL is built from the same list in every iteration.
    FL language(texts);
    benchmark::DoNotOptimize(language.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FLAddWords)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MADFA(benchmark::State& state) {
  const FL& language = randomWords(static_cast<std::size_t>(state.range(0)), 20, static_cast<int>(state.range(1)));
  std::size_t states = 0;
  for (auto _ : state) {
    // The minimal automaton is rebuilt from the cached language in each iteration; the state count
    // kept is the last one.
    const std::shared_ptr<ADFA> madfa = language.MADFA();
    states = madfa->size();
    benchmark::DoNotOptimize(states);
  }
  state.counters["states"] = static_cast<double>(states);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MADFA)->Args({100000, 2})->Args({100000, 4})->Unit(benchmark::kMillisecond);

void BM_TrieFA(benchmark::State& state) {
  const FL& language = randomWords(static_cast<std::size_t>(state.range(0)), 20, 2);
  std::size_t states = 0;
  for (auto _ : state) {
    const std::shared_ptr<ADFA> trie = language.trieFA();
    states = trie->size();
    benchmark::DoNotOptimize(states);
  }
  state.counters["states"] = static_cast<double>(states);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TrieFA)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ADFAMinimalOfTrie(benchmark::State& state) {
  // The trie is built once outside the loop, so only minimisation is timed; `trie_states` against
  // `states` shows how much it shrinks.
  const std::shared_ptr<ADFA> trie = randomWords(static_cast<std::size_t>(state.range(0)), 20, 2).trieFA();
  std::size_t states = 0;
  for (auto _ : state) {
    const std::shared_ptr<ADFA> minimal = trie->minimal();
    states = minimal->size();
    benchmark::DoNotOptimize(states);
  }
  state.counters["trie_states"] = static_cast<double>(trie->size());
  state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_ADFAMinimalOfTrie)->Arg(100000)->Unit(benchmark::kMillisecond);

// Draws from the exact segment of `length` symbols over `letters` digits:
// up to 10^19 words the counts are exact, beyond they are scaled.
void BM_RndWGenSegment(benchmark::State& state) {
  orvex::SymbolSet digits;
  for (int d = 0; d < state.range(1); ++d) digits.insert(std::to_string(d));
  // Segment sizes in the runs: {20, 2} gives 2^20 words and {19, 10} gives 10^19, both within 64
  // bits, while {30, 10} gives 10^30, which needs scaled counts.
  RndWGen generator(orvex::sigmaInitialSegment(digits, static_cast<std::size_t>(state.range(0)), true));
  std::mt19937_64 engine(5);
  for (auto _ : state) benchmark::DoNotOptimize(generator.next(engine));
  // Reports 1 when the generator kept exact counts and 0 when it scaled them.
  state.counters["exact"] = generator.exactCountsP() ? 1 : 0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RndWGenSegment)->Args({20, 2})->Args({19, 10})->Args({30, 10});

void BM_RndWGenMADFA(benchmark::State& state) {
  // The generator is set up once, so only `next` is timed; BM_RndWGenSetupMADFA times the setup
  // alone.
  RndWGen generator(randomWords(100000, 20, 2).MADFA());
  std::mt19937_64 engine(6);
  for (auto _ : state) benchmark::DoNotOptimize(generator.next(engine));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RndWGenMADFA);

void BM_RndWGenSetupMADFA(benchmark::State& state) {
  const std::shared_ptr<ADFA> madfa = randomWords(100000, 20, 2).MADFA();
  for (auto _ : state) {
    RndWGen generator(madfa);
    benchmark::DoNotOptimize(generator.exactCountsP());
  }
}
BENCHMARK(BM_RndWGenSetupMADFA)->Unit(benchmark::kMillisecond);

}  // namespace
