// Growth of the expression parser and of the partial-derivative automaton.
// The main family is (a+b)*a(a+b)...(a+b) with k factors (a language whose
// automaton has k+2 states); a long word a1 a2 ... an over {a, b} and the
// nested stars (((ab)*c)*c)*... and (((a)*a)*a...)*a show the behaviour of
// concatenation chains and of deep nesting. Each benchmark reports its
// complexity fit over k. A union of many words (a typed finite language)
// shows the cost of long chains of unions, by the expression route and by
// the word-list reader that skips the tree.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "fa/dfa.h"
#include "fa/nfa.h"
#include "reex/reex.h"

namespace {

std::string kthFromTheEnd(std::int64_t factors) {
  std::string text = "(a+b)*a";
  for (std::int64_t i = 0; i < factors; ++i) text += "(a+b)";
  return text;
}

std::string pseudoRandomWord(std::int64_t length) {
  std::string word;
  std::uint32_t seed = 2024;
  for (std::int64_t i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    word += ((seed >> 16) & 1u) != 0 ? 'a' : 'b';
  }
  return word;
}

std::string nestedStars(std::int64_t depth) {
  std::string text(static_cast<std::size_t>(depth), '(');
  text += "ab";
  for (std::int64_t i = 0; i < depth; ++i) text += ")*c";
  return text;
}

// (((a)*a)*a...)*a: depth+1 states, about depth^2 / 2 transitions, and every
// derivative a long concatenation chain.
std::string nestedStarsOneSymbol(std::int64_t depth) {
  std::string text(static_cast<std::size_t>(depth), '(');
  text += "a";
  for (std::int64_t i = 0; i < depth; ++i) text += ")*a";
  return text;
}

void BM_Str2Regexp(benchmark::State& state) {
  const std::string text = kthFromTheEnd(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(orvex::str2regexp(text));
  state.counters["symbols"] = static_cast<double>(2 * state.range(0) + 3);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Str2Regexp)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ToNFA(benchmark::State& state) {
  const orvex::RegExpPtr e = orvex::str2regexp(kthFromTheEnd(state.range(0)));
  std::size_t states = 0;
  for (auto _ : state) {
    const auto nfa = e->toNFA();
    states = nfa->size();
    benchmark::DoNotOptimize(nfa);
  }
  state.counters["states"] = static_cast<double>(states);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ToNFA)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond)->Complexity();

// The whole road of an expression typed by a user: text to automaton.
void BM_Str2RegexpToNFA(benchmark::State& state) {
  const std::string text = kthFromTheEnd(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(orvex::str2regexp(text)->toNFA());
  state.counters["symbols"] = static_cast<double>(2 * state.range(0) + 3);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Str2RegexpToNFA)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_WordToNFA(benchmark::State& state) {
  const std::string text = pseudoRandomWord(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(orvex::str2regexp(text)->toNFA());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WordToNFA)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond)->Complexity();

// The automaton itself has about depth^2 / 2 transitions here.
void BM_NestedStarsToNFA(benchmark::State& state) {
  const orvex::RegExpPtr e = orvex::str2regexp(nestedStars(state.range(0)));
  std::size_t transitions = 0;
  for (auto _ : state) {
    const auto nfa = e->toNFA();
    transitions = nfa->countTransitions();
    benchmark::DoNotOptimize(nfa);
  }
  state.counters["transitions"] = static_cast<double>(transitions);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NestedStarsToNFA)->RangeMultiplier(2)->Range(32, 256)->Unit(benchmark::kMillisecond)->Complexity();

void BM_NestedStarsOneSymbolToNFA(benchmark::State& state) {
  const orvex::RegExpPtr e = orvex::str2regexp(nestedStarsOneSymbol(state.range(0)));
  std::size_t transitions = 0;
  for (auto _ : state) {
    const auto nfa = e->toNFA();
    transitions = nfa->countTransitions();
    benchmark::DoNotOptimize(nfa);
  }
  state.counters["transitions"] = static_cast<double>(transitions);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NestedStarsOneSymbolToNFA)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

namespace {

// A list of n typed words: the union of n pseudo-random binary words of
// length 20, as a user types a finite language.
std::string wordUnion(std::int64_t count) {
  std::string text;
  std::uint32_t seed = 7;
  for (std::int64_t w = 0; w < count; ++w) {
    if (w > 0) text += '+';
    for (int k = 0; k < 20; ++k) {
      seed = seed * 1103515245u + 12345u;
      text += ((seed >> 16) & 1u) != 0 ? '1' : '0';
    }
  }
  return text;
}

void BM_WordUnionToNFA(benchmark::State& state) {
  const std::string text = wordUnion(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(orvex::str2regexp(text)->toNFA());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WordUnionToNFA)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WordListAutomaton(benchmark::State& state) {
  const std::string text = wordUnion(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(orvex::wordListAutomaton(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WordListAutomaton)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
