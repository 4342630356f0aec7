// Speed of the Orvex text reader and writer on automata of a million
// transition lines: a DFA of 100000 states over ten symbols (every state has
// all ten transitions, targets spread pseudo-randomly) and an NFA of the same
// shape with two targets per symbol on half the symbols, and a standard
// transducer of the DFA's shape; and the reader on dictionary tries (one new
// state per line), where creating the states dominates. Items are text lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "fio/fio.h"
#include "trie_text.h"

namespace {

using namespace orvex;

constexpr std::size_t kStates = 100000;
constexpr std::size_t kSymbols = 10;

// A fixed pseudo-random target for (state, symbol, choice).
std::size_t targetOf(std::size_t state, std::size_t symbol, std::size_t choice) {
  std::uint64_t x = state * 0x9E3779B97F4A7C15ULL + symbol * 0xBF58476D1CE4E5B9ULL + choice * 0x94D049BB133111EBULL;
  x ^= x >> 31;
  x *= 0xD6E8FEB86659FD93ULL;
  x ^= x >> 32;
  return static_cast<std::size_t>(x % kStates);
}

std::string symbolOf(std::size_t symbol) { return std::string(1, static_cast<char>('a' + symbol)); }

// "@DFA" text with kStates * kSymbols transition lines; finals every 7th state.
const std::string& dfaText() {
  static const std::string text = [] {
    std::string out = "@DFA";
    for (std::size_t s = 0; s < kStates; s += 7) out += " " + std::to_string(s);
    out += "\n";
    for (std::size_t s = 0; s < kStates; ++s) {
      for (std::size_t a = 0; a < kSymbols; ++a) {
        out += std::to_string(s) + " " + symbolOf(a) + " " + std::to_string(targetOf(s, a, 0)) + "\n";
      }
    }
    return out;
  }();
  return text;
}

// "@NFA" text of the same size: two targets on the even symbols, none on the
// odd ones.
const std::string& nfaText() {
  static const std::string text = [] {
    std::string out = "@NFA 1 2 3 * 0\n";
    for (std::size_t s = 0; s < kStates; ++s) {
      for (std::size_t a = 0; a < kSymbols; a += 2) {
        for (std::size_t choice = 0; choice < 2; ++choice) {
          out += std::to_string(s) + " " + symbolOf(a) + " " + std::to_string(targetOf(s, a, choice)) + "\n";
        }
      }
    }
    return out;
  }();
  return text;
}

// "@Transducer" text of the same size: each state reads every symbol and
// writes the next one.
const std::string& sftText() {
  static const std::string text = [] {
    std::string out = "@Transducer 1 2 3 * 0\n";
    for (std::size_t s = 0; s < kStates; ++s) {
      for (std::size_t a = 0; a < kSymbols; ++a) {
        out += std::to_string(s) + " " + symbolOf(a) + " " + symbolOf((a + 1) % kSymbols) + " " +
               std::to_string(targetOf(s, a, 0)) + "\n";
      }
    }
    return out;
  }();
  return text;
}

std::int64_t linesOf(const std::string& text) {
  std::int64_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

void BM_ReadDFA(benchmark::State& state) {
  const std::string& text = dfaText();
  for (auto _ : state) benchmark::DoNotOptimize(readOneFromString(text));
  state.SetItemsProcessed(state.iterations() * linesOf(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadDFA)->Unit(benchmark::kMillisecond);

void BM_ReadNFA(benchmark::State& state) {
  const std::string& text = nfaText();
  for (auto _ : state) benchmark::DoNotOptimize(readOneFromString(text));
  state.SetItemsProcessed(state.iterations() * linesOf(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadNFA)->Unit(benchmark::kMillisecond);

void BM_ReadSFT(benchmark::State& state) {
  const std::string& text = sftText();
  for (auto _ : state) benchmark::DoNotOptimize(readOneFromString(text));
  state.SetItemsProcessed(state.iterations() * linesOf(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadSFT)->Unit(benchmark::kMillisecond);

// The trie of range(0) random binary words of length range(1).
void BM_ReadTrie(benchmark::State& state) {
  static std::map<std::pair<std::int64_t, std::int64_t>, std::string> texts;
  std::string& text = texts[{state.range(0), state.range(1)}];
  if (text.empty()) {
    text = bench_texts::binaryTrieText(static_cast<std::size_t>(state.range(0)), static_cast<unsigned>(state.range(1)));
  }
  for (auto _ : state) benchmark::DoNotOptimize(readOneFromString(text));
  state.SetItemsProcessed(state.iterations() * linesOf(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadTrie)->Args({100000, 20})->Args({200000, 22})->Unit(benchmark::kMillisecond);

void BM_WriteDFA(benchmark::State& state) {
  auto dfa = std::get<std::shared_ptr<FA>>(readOneFromString(dfaText()));
  std::int64_t lines = 0;
  for (auto _ : state) {
    const std::string text = saveToString(dfa);
    lines = linesOf(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_WriteDFA)->Unit(benchmark::kMillisecond);

void BM_WriteNFA(benchmark::State& state) {
  auto nfa = std::get<std::shared_ptr<FA>>(readOneFromString(nfaText()));
  std::int64_t lines = 0;
  for (auto _ : state) {
    const std::string text = saveToString(nfa);
    lines = linesOf(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_WriteNFA)->Unit(benchmark::kMillisecond);

void BM_WriteSFT(benchmark::State& state) {
  auto sft = std::get<std::shared_ptr<FA>>(readOneFromString(sftText()));
  std::int64_t lines = 0;
  for (auto _ : state) {
    const std::string text = saveToString(sft);
    lines = linesOf(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_WriteSFT)->Unit(benchmark::kMillisecond);

}  // namespace
