// Benchmarks of the transducer products and witness searches.
//
// Workloads:
// - the fast input product of the infix transducer over {0, 1} with a random
//   NFA (random sources, symbols and targets, two transitions per state on
//   average) of 10^5 and 10^6 transitions;
// - the infix-code pipeline (input product, output product, emptiness
//   witness) against the trie of random marked words: each word is the
//   marker 1110 followed by a random body without 111, so a factor starting
//   inside a word is never a whole prefix of another and the output product
//   stays near-linear (on a random graph it grows with the square of the
//   language's factors, which no machine holds at these sizes); the output
//   product of the 10^6 trie would still hold some 2.5 x 10^7 states, so the
//   last two stages run on the 10^5 trie;
// - the non-functionality search of the input-preserving prefix transducer
//   restricted on both sides to a trie of 10^4 states: a prefix code (the
//   search runs to the end and answers functional) and the same trie with
//   some inner states final (a witness exists).
// Counters report the sizes built; time is per operation.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

#include "transducers/transducers.h"

namespace orvex {
namespace {

std::shared_ptr<NFA> automatonWithStates(std::size_t states) {
  auto a = std::make_shared<NFA>();
  std::vector<StateName> names;
  names.reserve(states);
  for (std::size_t i = 0; i < states; ++i) names.emplace_back(std::to_string(i));
  a->_setStates(std::move(names));
  a->delta.resize(states);
  return a;
}

std::shared_ptr<NFA> randomNFA(std::size_t transitions, unsigned seed) {
  std::mt19937_64 random(seed);
  const std::size_t states = transitions / 2;
  auto a = automatonWithStates(states);
  for (std::size_t k = 0; k < transitions; ++k) a->addTransition(random() % states, random() % 2 ? "1" : "0", random() % states);
  a->addInitial(0);
  for (std::size_t i = 0; i < states; i += 10) a->addFinal(i);
  return a;
}

// The trie of random words until it has about `transitions` transitions.
// Marked words start with 1110 and their bodies avoid 111; otherwise the
// bodies are uniform over {0, 1}. Words have equal lengths, so the language
// is a prefix code; with `prefixes` one inner state in ten is final too.
std::shared_ptr<NFA> wordTrie(std::size_t transitions, std::size_t bodyLength, bool marked, bool prefixes,
                              unsigned seed) {
  std::mt19937_64 random(seed);
  auto a = std::make_shared<NFA>();
  a->addInitial(a->addState());
  std::vector<std::array<std::size_t, 2>> child{{NoIndex, NoIndex}};
  std::size_t created = 0;
  while (created < transitions) {
    std::string word = marked ? "1110" : "";
    int ones = 0;
    for (std::size_t k = 0; k < bodyLength; ++k) {
      const bool one = marked && ones == 2 ? false : random() % 2 == 1;
      ones = one ? ones + 1 : 0;
      word += one ? '1' : '0';
    }
    std::size_t state = 0;
    for (char c : word) {
      const int symbol = c - '0';
      if (child[state][symbol] == NoIndex) {
        const std::size_t next = a->addState();
        child.push_back({NoIndex, NoIndex});
        child[state][symbol] = next;
        a->addTransition(state, std::string(1, c), next);
        ++created;
      }
      state = child[state][symbol];
    }
    a->addFinal(state);
  }
  if (prefixes) {
    for (std::size_t s = 1; s < a->size(); s += 10) a->addFinal(s);
  }
  return a;
}

void report(benchmark::State& state, const SFT& t) {
  state.counters["states"] = static_cast<double>(t.size());
  state.counters["transitions"] = static_cast<double>(t.countTransitions());
}

// Times the binary infix transducer's input product with `a`.
void timeInfixInIntersection(benchmark::State& state, const std::shared_ptr<FA>& a) {
  const auto infix = infixTransducer({"0", "1"});
  std::shared_ptr<SFT> product;
  for (auto _ : state) {
    product = infix->inIntersection(a);
    benchmark::DoNotOptimize(product.get());
  }
  report(state, *product);
}

void BM_InIntersectionRandomNFA(benchmark::State& state) {
  timeInfixInIntersection(state, randomNFA(static_cast<std::size_t>(state.range(0)), 1));
}
BENCHMARK(BM_InIntersectionRandomNFA)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_InfixInIntersection(benchmark::State& state) {
  timeInfixInIntersection(state, wordTrie(static_cast<std::size_t>(state.range(0)), 28, true, false, 2));
}
BENCHMARK(BM_InfixInIntersection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_InfixOutIntersection(benchmark::State& state) {
  const auto a = wordTrie(static_cast<std::size_t>(state.range(0)), 28, true, false, 2);
  const auto restricted = infixTransducer({"0", "1"})->inIntersection(a);
  std::shared_ptr<SFT> product;
  for (auto _ : state) {
    product = restricted->outIntersection(a);
    benchmark::DoNotOptimize(product.get());
  }
  report(state, *product);
}
BENCHMARK(BM_InfixOutIntersection)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InfixNonEmptyW(benchmark::State& state) {
  const auto a = wordTrie(static_cast<std::size_t>(state.range(0)), 28, true, false, 2);
  const auto restricted = infixTransducer({"0", "1"})->inIntersection(a)->outIntersection(a);
  for (auto _ : state) {
    const WitnessPair w = restricted->nonEmptyW();
    benchmark::DoNotOptimize(w);
  }
  report(state, *restricted);
}
BENCHMARK(BM_InfixNonEmptyW)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NonFunctionalW(benchmark::State& state) {
  const bool prefixCode = state.range(0) == 1;
  const auto a = wordTrie(10000, 24, false, !prefixCode, 3);
  const auto restricted = prefixTransducer({"0", "1"}, true)->inIntersection(a)->outIntersection(a);
  bool functional = false;
  for (auto _ : state) {
    functional = restricted->nonFunctionalW().none();
    benchmark::DoNotOptimize(functional);
  }
  report(state, *restricted);
  state.counters["functional"] = functional ? 1 : 0;
}
BENCHMARK(BM_NonFunctionalW)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orvex
