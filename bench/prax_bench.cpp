// Cost of the approximate-maximality sampler: zeta, building a sampler with
// its table, and single draws at the window's default parameters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "prax/gen_word_dis.h"
#include "prax/zeta.h"

namespace {

void BM_Zeta(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(orvex::zeta(2.001));
}
BENCHMARK(BM_Zeta);

// Sampler with its table for error bound 10^-k and t = 1.5 (long tables).
void BM_BuildSampler(benchmark::State& state) {
  const double e = std::pow(10.0, -static_cast<double>(state.range(0)));
  const auto p = std::make_shared<const orvex::Dirichlet>(1.5, 1);
  std::int64_t length = 0;
  for (auto _ : state) {
    orvex::GenWordDis sampler(p, {"0", "1"}, e, true);
    length = sampler.max_length();
  }
  state.counters["max_length"] = static_cast<double>(length);
}
BENCHMARK(BM_BuildSampler)->DenseRange(1, 3);

void BM_Draw(benchmark::State& state) {
  orvex::GenWordDis sampler(std::make_shared<const orvex::Dirichlet>(2.001, 1), {"0", "1", "2", "3"}, 0.01, true);
  for (auto _ : state) benchmark::DoNotOptimize(sampler.next());
}
BENCHMARK(BM_Draw);

}  // namespace
