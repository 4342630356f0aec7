// Cost of the random code constructions and of the randomized maximality
// test. makeCode at scale: N = 100, 1000 and 10^4 words of length L = 16 and
// 32 over S = 2 and 4 digits, for the trajectory property 1*0* (as the
// request handler builds it), the one-substitution input-preserving
// transducer and an input-altering transducer (one transposition of two
// different adjacent symbols); one construction per iteration, the words
// found as a counter. The same for makeCodeO, addToCode and constructCode on
// the trajectory property (L = 16, S = 2). Smaller cases: makeCode for
// growing N (L = 8, S = 2) with the infix and one-substitution transducers,
// one candidate word, and prax_maximal_nfa with the window's default sampler
// (954 draws) on the trie of all binary words of length 13 (16382
// transitions), a maximal prefix code, so every draw is made.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codes/codes.h"
#include "codes/codes_construct.h"
#include "fl/fl.h"
#include "prax/prax_maximal.h"
#include "transducers/transducers.h"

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

// ------------------------------------------------------ makeCode at scale

orvex::SymbolSet digitsUpTo(std::size_t S) {
  orvex::SymbolSet digits;
  for (std::size_t d = 0; d < S; ++d) digits.insert(std::to_string(d));
  return digits;
}

using orvex::oneSubstitutionTransducer;

// x ab y to x ba y for a != b: never a word to itself.
std::shared_ptr<orvex::SFT> oneTransposition(const orvex::SymbolSet& digits) {
  auto t = std::make_shared<orvex::SFT>();
  const std::size_t before = t->addState();
  const std::size_t after = t->addState();
  t->addInitial(before);
  t->addFinal(after);
  for (const std::string& a : digits) {
    t->addTransition(before, a, a, before);
    t->addTransition(after, a, a, after);
    for (const std::string& b : digits) {
      if (a == b) continue;
      const std::size_t swapped = t->addState();  // read a, wrote b
      t->addTransition(before, a, b, swapped);
      t->addTransition(swapped, b, a, after);
    }
  }
  return t;
}

enum PropertyKind : std::int64_t { kTrajectory = 0, kSubstitution = 1, kTransposition = 2 };

std::shared_ptr<orvex::IPTProp> propertyOf(std::int64_t kind, std::size_t S) {
  const orvex::SymbolSet digits = digitsUpTo(S);
  if (kind == kTrajectory) return orvex::buildTrajPropS("1*0*", digits);
  if (kind == kSubstitution) return std::make_shared<orvex::IPTProp>(oneSubstitutionTransducer(digits));
  return std::make_shared<orvex::IATProp>(oneTransposition(digits));
}

// Arguments: property kind, N, L, S.
void BM_MakeCodeAtScale(benchmark::State& state) {
  const auto N = static_cast<std::size_t>(state.range(1));
  const auto L = static_cast<std::size_t>(state.range(2));
  const auto S = static_cast<std::size_t>(state.range(3));
  const auto property = propertyOf(state.range(0), S);
  std::size_t words = 0;
  for (auto _ : state) words = orvex::makeCode(*property, N, L, S).words.size();
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_MakeCodeAtScale)
    ->ArgNames({"property", "N", "L", "S"})
    ->ArgsProduct({{kTrajectory, kSubstitution, kTransposition}, {100, 1000, 10000}, {16, 32}, {2, 4}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The other constructions on the trajectory property 1*0* over {0, 1},
// words of length 16: makeCodeO, addToCode from a one-word language, and
// constructCode from its default seed. Argument: the number of words.
void BM_MakeCodeOAtScale(benchmark::State& state) {
  const auto property = propertyOf(kTrajectory, 2);
  std::size_t words = 0;
  for (auto _ : state) {
    words = orvex::makeCodeO(*property, static_cast<std::size_t>(state.range(0)), 16, 2).words.size();
  }
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_MakeCodeOAtScale)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AddToCodeAtScale(benchmark::State& state) {
  const auto property = propertyOf(kTrajectory, 2);
  const auto language = orvex::FL(std::vector<std::string>{"0110100110010110"}).toNFA();
  std::size_t words = 0;
  for (auto _ : state) {
    words = orvex::addToCode(*property, language, static_cast<std::size_t>(state.range(0))).words.size();
  }
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_AddToCodeAtScale)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConstructCodeAtScale(benchmark::State& state) {
  const auto property = propertyOf(kTrajectory, 2);
  std::size_t words = 0;
  for (auto _ : state) words = orvex::constructCode(static_cast<std::size_t>(state.range(0)), 16, *property).size();
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_ConstructCodeAtScale)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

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
