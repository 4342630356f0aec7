// Benchmarks of the automaton module: subset construction on the classic
// exponential family, the linear searches (trim, emptiness, witness, word
// evaluation) on large random NFAs, the NFA product, and DFA completion and
// complement.
#include <benchmark/benchmark.h>

#include <random>

#include "common/symbols.h"
#include "fa/fa.h"

namespace {

using orvex::DFA;
using orvex::NFA;

// (a+b)* a (a+b)^k by hand: k + 2 states; its DFA has 2^(k+1) states.
std::shared_ptr<NFA> kthLastSymbolNFA(int k) {
  auto nfa = std::make_shared<NFA>();
  for (int i = 0; i <= k + 1; ++i) nfa->addState();
  nfa->addInitial(0);
  nfa->addFinal(static_cast<std::size_t>(k + 1));
  nfa->addTransition(0, "a", 0);
  nfa->addTransition(0, "b", 0);
  nfa->addTransition(0, "a", 1);
  for (int i = 1; i <= k; ++i) {
    nfa->addTransition(static_cast<std::size_t>(i), "a", static_cast<std::size_t>(i + 1));
    nfa->addTransition(static_cast<std::size_t>(i), "b", static_cast<std::size_t>(i + 1));
  }
  return nfa;
}

// A random NFA over {a, b, c, d} with the given transitions (10 per state),
// one initial state and a few final states far from it in index order.
std::shared_ptr<NFA> randomNFA(std::size_t transitions, unsigned seed) {
  std::mt19937_64 random(seed);
  const std::size_t states = transitions / 10;
  const char* labels[] = {"a", "b", "c", "d"};
  auto nfa = std::make_shared<NFA>();
  for (std::size_t i = 0; i < states; ++i) nfa->addState();
  for (std::size_t k = 0; k < transitions; ++k) nfa->addTransition(random() % states, labels[random() % 4], random() % states);
  nfa->addInitial(0);
  for (std::size_t i = 0; i < 5; ++i) nfa->addFinal(states - 1 - random() % (states / 2));
  return nfa;
}

// A random NFA with `states` states, about `perSymbol` targets per state and
// symbol over {a, b}, a third of the states final.
std::shared_ptr<NFA> randomSmallNFA(std::size_t states, double perSymbol, unsigned seed) {
  std::mt19937_64 random(seed);
  auto nfa = std::make_shared<NFA>();
  for (std::size_t i = 0; i < states; ++i) nfa->addState();
  const auto total = static_cast<std::size_t>(static_cast<double>(states) * perSymbol * 2);
  for (std::size_t k = 0; k < total; ++k) nfa->addTransition(random() % states, random() % 2 ? "a" : "b", random() % states);
  nfa->addInitial(0);
  for (std::size_t i = 0; i < states; i += 3) nfa->addFinal(i);
  return nfa;
}

// A random partial DFA over {a, b, c}: each transition present with
// probability 0.8.
std::shared_ptr<DFA> randomPartialDFA(std::size_t states, unsigned seed) {
  std::mt19937_64 random(seed);
  auto dfa = std::make_shared<DFA>();
  for (std::size_t i = 0; i < states; ++i) dfa->addState();
  dfa->setInitial(0);
  for (std::size_t s = 0; s < states; ++s) {
    for (const char* symbol : {"a", "b", "c"}) {
      if (random() % 5 != 0) dfa->addTransition(s, symbol, random() % states);
    }
    if (random() % 2) dfa->addFinal(s);
  }
  return dfa;
}

void BM_SubsetConstruction(benchmark::State& state) {
  const auto nfa = kthLastSymbolNFA(static_cast<int>(state.range(0)));
  std::size_t transitions = 0;
  for (auto _ : state) {
    auto dfa = nfa->toDFA();
    transitions = dfa->countTransitions();
    benchmark::DoNotOptimize(dfa);
  }
  state.counters["dfa_transitions"] = static_cast<double>(transitions);
  state.counters["per_transition"] = benchmark::Counter(static_cast<double>(transitions),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_SubsetConstruction)->Arg(12)->Arg(16)->Arg(18)->Unit(benchmark::kMillisecond);

// Like randomNFA, but only the first 60% of the states are useful: the next
// 20% are reachable dead ends and the last 20% are unreachable.
std::shared_ptr<NFA> partlyUselessNFA(std::size_t transitions, unsigned seed) {
  std::mt19937_64 random(seed);
  const std::size_t states = transitions / 10;
  const std::size_t core = states * 6 / 10;
  const std::size_t deadEnds = states * 2 / 10;
  const char* labels[] = {"a", "b", "c", "d"};
  auto nfa = std::make_shared<NFA>();
  for (std::size_t i = 0; i < states; ++i) nfa->addState();
  for (std::size_t k = 0; k < transitions; ++k) {
    const std::size_t source = random() % states;
    std::size_t target;
    if (source < core) {
      target = random() % (core + deadEnds);
    } else if (source < core + deadEnds) {
      target = core + random() % deadEnds;
    } else {
      target = random() % states;
    }
    nfa->addTransition(source, labels[random() % 4], target);
  }
  nfa->addInitial(0);
  for (std::size_t i = 0; i < core; i += 97) nfa->addFinal(i);
  return nfa;
}

void BM_Trim(benchmark::State& state) {
  const auto nfa = partlyUselessNFA(static_cast<std::size_t>(state.range(0)), 1);
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = nfa->dup();
    state.ResumeTiming();
    copy->trim();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_Trim)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_EmptyP(benchmark::State& state) {
  const auto nfa = randomNFA(static_cast<std::size_t>(state.range(0)), 2);
  nfa->delFinals();  // the search must visit everything
  for (auto _ : state) benchmark::DoNotOptimize(nfa->emptyP());
}
BENCHMARK(BM_EmptyP)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Witness(benchmark::State& state) {
  const auto nfa = randomNFA(static_cast<std::size_t>(state.range(0)), 3);
  nfa->delFinals();
  nfa->addFinal(nfa->initialComp().back());  // the last state the search can find
  for (auto _ : state) benchmark::DoNotOptimize(nfa->witness());
}
BENCHMARK(BM_Witness)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_EvalWordP(benchmark::State& state) {
  const auto nfa = randomNFA(static_cast<std::size_t>(state.range(0)), 4);
  std::mt19937 random(9);
  std::vector<std::string> word;
  // Each step of a run on this dense automaton touches most of its states,
  // so a step costs about one pass over the transitions.
  for (int i = 0; i < 16; ++i) word.push_back(std::string(1, static_cast<char>('a' + random() % 4)));
  for (auto _ : state) benchmark::DoNotOptimize(nfa->evalWordP(word));
  state.counters["per_symbol"] = benchmark::Counter(static_cast<double>(word.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvalWordP)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_NFAIntersection(benchmark::State& state) {
  const auto left = randomSmallNFA(1000, 1.5, 5);
  const auto right = randomSmallNFA(1000, 1.5, 6);
  std::size_t states = 0;
  std::size_t transitions = 0;
  for (auto _ : state) {
    auto both = left & right;
    states = both->size();
    transitions = both->countTransitions();
    benchmark::DoNotOptimize(both);
  }
  state.counters["states"] = static_cast<double>(states);
  state.counters["transitions"] = static_cast<double>(transitions);
}
BENCHMARK(BM_NFAIntersection)->Unit(benchmark::kMillisecond);

void BM_CompleteAndComplement(benchmark::State& state) {
  const auto dfa = randomPartialDFA(100000, 7);
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = dfa->dup();
    state.ResumeTiming();
    copy->complete();
    auto complement = ~copy;
    benchmark::DoNotOptimize(complement);
  }
}
BENCHMARK(BM_CompleteAndComplement)->Unit(benchmark::kMillisecond);

void BM_Minimal(benchmark::State& state) {
  const auto dfa = randomPartialDFA(static_cast<std::size_t>(state.range(0)), 8);
  for (auto _ : state) benchmark::DoNotOptimize(dfa->minimal());
}
BENCHMARK(BM_Minimal)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
