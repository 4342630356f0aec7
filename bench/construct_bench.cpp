// Cost of the random code constructions and of the randomized maximality
// test: makeCode for growing N (L = 8, S = 2) with the infix transducer and an
// input-preserving one-substitution transducer, and prax_maximal_nfa with
// the window's default sampler (954 draws) on the trie of all binary words of
// length 13 (16382 transitions), a maximal prefix code, so every draw is made.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "codes/codes.h"
#include "codes/codes_construct.h"
#include "fl/fl.h"
#include "prax/prax_maximal.h"

namespace {

const orvex::SymbolSet kBinary{"0", "1"};

// Every word to itself and to the words one substitution away, as a user
// writes it: state 0 before the substitution, state 1 after it.
const char* const kOneSubstitution =
    "@Transducer 0 1\n0 0 0 0\n0 1 1 0\n0 0 1 1\n0 1 0 1\n1 0 0 1\n1 1 1 1\n";

void reportWords(benchmark::State& state, std::size_t words) {
  state.counters["words"] = static_cast<double>(words);
  state.SetComplexityN(state.range(0));
}

void BM_MakeCodeInfix(benchmark::State& state) {
  const auto t = orvex::infixTransducer(kBinary);
  std::size_t words = 0;
  for (auto _ : state) words = orvex::makeCode(*t, static_cast<std::size_t>(state.range(0)), 8, 2).words.size();
  reportWords(state, words);
}
BENCHMARK(BM_MakeCodeInfix)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// One substitution over 8 binary digits admits at most 128 words; the
// construction usually stops well below 50 after 2000 failed draws.
void BM_MakeCodeSubstitution(benchmark::State& state) {
  const auto t = orvex::buildErrorDetectPropS(kOneSubstitution)->standardAut();
  std::size_t words = 0;
  for (auto _ : state) words = orvex::makeCode(*t, static_cast<std::size_t>(state.range(0)), 8, 2).words.size();
  reportWords(state, words);
}
BENCHMARK(BM_MakeCodeSubstitution)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// One candidate word: the cost of the unaddable-word automaton of a code of
// N words and up to 2000 draws against it.
void BM_NotMaxStatW(benchmark::State& state) {
  const auto t = orvex::infixTransducer(kBinary);
  const orvex::CodeConstruction code = orvex::makeCode(*t, static_cast<std::size_t>(state.range(0)), 8, 2);
  for (auto _ : state) benchmark::DoNotOptimize(orvex::notMaxStatW(*t, code.automaton, 8, 2000, false, 2));
  reportWords(state, code.words.size());
}
BENCHMARK(BM_NotMaxStatW)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

std::shared_ptr<orvex::NFA> allWordsTrie(std::size_t length) {
  orvex::FL words;
  for (std::size_t k = 0; k < (std::size_t{1} << length); ++k) {
    std::string w(length, '0');
    for (std::size_t i = 0; i < length; ++i) w[i] = static_cast<char>('0' + ((k >> i) & 1));
    words.addWord(w);
  }
  return words.toNFA();
}

void BM_PraxMaximalNfa(benchmark::State& state) {
  const auto language = allWordsTrie(13);
  const auto t = orvex::prefixTransducer(kBinary);
  orvex::GenWordDis sampler(std::make_shared<const orvex::Dirichlet>(2.001, 1), kBinary, 0.01, true);
  for (auto _ : state) benchmark::DoNotOptimize(orvex::prax_maximal_nfa(sampler, language, *t));
  state.counters["transitions"] = static_cast<double>(language->countTransitions());
  state.counters["draws"] = static_cast<double>(sampler.n_tries());
}
BENCHMARK(BM_PraxMaximalNfa)->Unit(benchmark::kMillisecond);

// The coverage automaton alone, to split the test's cost.
void BM_CoverageAutomaton(benchmark::State& state) {
  const auto language = allWordsTrie(13);
  const auto t = orvex::prefixTransducer(kBinary);
  std::size_t states = 0;
  for (auto _ : state) {
    auto coverage = orvex::coverageAutomaton(*t, language);
    coverage->trim();
    states = coverage->size();
  }
  state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_CoverageAutomaton)->Unit(benchmark::kMillisecond);

}  // namespace
