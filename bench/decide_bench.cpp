// Benchmarks of the decisions at dictionary scale: satisfaction of the fixed
// properties, the uniquely decodable code test and one-substitution error
// detection on lists of 10^4 to 10^6 words, given as a trie or typed as a
// union of words (the regular expression w1+w2+...), and the materialised
// products the decision engine replaced, as a baseline.
// Error correction is measured apart, with a substitution channel and with a
// channel deleting up to two symbols anywhere.
//
// Languages: random binary words of length 20 (a block code: it has every
// fixed property, so those searches run to the end) and random words of 3 to
// 12 letters over a..z (which violate most properties early).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "codes/codes.h"
#include "fl/fl.h"
#include "reex/reex.h"
#include "transducers/transducers.h"

namespace {

using namespace orvex;

enum Form { kTrie = 0, kUnion = 1 };
enum Words { kBinary = 0, kLetters = 1 };

std::vector<std::string> randomWords(Words kind, std::size_t count) {
  std::mt19937 random(kind == kBinary ? 20 : 26);
  std::set<std::string> words;
  while (words.size() < count) {
    std::string word;
    if (kind == kBinary) {
      for (int k = 0; k < 20; ++k) word += (random() % 2) ? '1' : '0';
    } else {
      const std::size_t length = 3 + random() % 10;
      for (std::size_t k = 0; k < length; ++k) word += static_cast<char>('a' + random() % 26);
    }
    words.insert(word);
  }
  return {words.begin(), words.end()};
}

// Languages are built once per (kind, count, form) and kept for all runs.
std::shared_ptr<FA> language(Words kind, std::size_t count, Form form) {
  static std::map<std::tuple<int, std::size_t, int>, std::shared_ptr<FA>> cache;
  auto& slot = cache[{kind, count, form}];
  if (!slot) {
    const std::vector<std::string> words = randomWords(kind, count);
    if (form == kTrie) {
      slot = FL(words).toNFA();
    } else {
      std::string expression;
      for (const std::string& w : words) expression += (expression.empty() ? "" : "+") + w;
      slot = str2regexp(expression)->toNFA();
    }
  }
  return slot;
}

SymbolSet alphabetOf(Words kind) {
  SymbolSet out;
  if (kind == kBinary) return {"0", "1"};
  for (char c = 'a'; c <= 'z'; ++c) out.insert(std::string(1, c));
  return out;
}

const char* const kPropertyNames[] = {"prefix", "suffix", "infix", "outfix", "hypercode", "ud-code", "one-subst"};

std::shared_ptr<CodeProperty> property(int which, const SymbolSet& alphabet) {
  switch (which) {
    case 0: return buildPrefixProperty(alphabet);
    case 1: return buildSuffixProperty(alphabet);
    case 2: return buildInfixProperty(alphabet);
    case 3: return buildOutfixProperty(alphabet);
    case 4: return buildHypercodeProperty(alphabet);
    case 5: return buildUDCodeProperty(alphabet);
    default: return std::make_shared<IPTProp>(oneSubstitutionTransducer(alphabet));
  }
}

// Args: property, word kind, word count, form.
void BM_Satisfaction(benchmark::State& state) {
  const auto kind = static_cast<Words>(state.range(1));
  const auto automaton = language(kind, static_cast<std::size_t>(state.range(2)), static_cast<Form>(state.range(3)));
  const auto tested = property(static_cast<int>(state.range(0)), alphabetOf(kind));
  bool satisfied = false;
  for (auto _ : state) satisfied = tested->satisfiesP(automaton);
  state.SetLabel(std::string(kPropertyNames[state.range(0)]) + (satisfied ? " yes" : " no"));
  state.counters["states"] = static_cast<double>(automaton->size());
}
BENCHMARK(BM_Satisfaction)
    ->ArgNames({"property", "letters", "words", "union"})
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int which = 0; which < 7; ++which) {
        for (long words : {10000L, 100000L}) {
          b->Args({which, kBinary, words, kTrie});
          b->Args({which, kBinary, words, kUnion});
        }
        b->Args({which, kLetters, 100000, kTrie});
        b->Args({which, kLetters, 100000, kUnion});
      }
      b->Args({0, kBinary, 1000000, kTrie});
    });

// The products the input-altering test used to build before its search, for
// comparison (the prefix and infix properties on the binary tries).
void BM_MaterialisedProducts(benchmark::State& state) {
  const auto automaton = language(kBinary, static_cast<std::size_t>(state.range(1)), kTrie);
  const auto tested = std::dynamic_pointer_cast<IPTProp>(property(static_cast<int>(state.range(0)), {"0", "1"}));
  for (auto _ : state) {
    benchmark::DoNotOptimize(tested->standardAut()->inIntersection(automaton)->outIntersection(automaton)->nonEmptyW());
  }
  state.SetLabel(kPropertyNames[state.range(0)]);
}
BENCHMARK(BM_MaterialisedProducts)
    ->ArgNames({"property", "words"})
    ->Unit(benchmark::kMillisecond)
    ->Args({0, 10000})
    ->Args({2, 10000});

// `count` random words of `length` letters of `alphabet` (drawn with
// `seed`), as a trie; built once for each set of arguments.
std::shared_ptr<FA> blockWords(std::size_t count, std::size_t length, const std::string& alphabet,
                               std::uint32_t seed) {
  static std::map<std::tuple<std::size_t, std::size_t, std::string>, std::shared_ptr<FA>> cache;
  auto& slot = cache[{count, length, alphabet}];
  if (!slot) {
    std::mt19937 random(seed);
    std::set<std::string> words;
    while (words.size() < count) {
      std::string word;
      for (std::size_t k = 0; k < length; ++k) word += alphabet[random() % alphabet.size()];
      words.insert(word);
    }
    slot = FL(std::vector<std::string>(words.begin(), words.end())).toNFA();
  }
  return slot;
}

// Random words of 24 letters over a..h, the language of the error-correction
// benchmark.
std::shared_ptr<FA> longWords(std::size_t count) { return blockWords(count, 24, "abcdefgh", 24); }

// Args: channel (0: one substitution, 1: up to two deletions, 2: any
// deletions), word count.
void BM_ErrorCorrection(benchmark::State& state) {
  SymbolSet alphabet;
  for (char c = 'a'; c <= 'h'; ++c) alphabet.insert(std::string(1, c));
  const auto automaton = longWords(static_cast<std::size_t>(state.range(1)));
  const std::shared_ptr<SFT> channels[] = {oneSubstitutionTransducer(alphabet),
                                           upToDeletionsTransducer(alphabet, 2),
                                           anyDeletionsTransducer(alphabet)};
  const char* names[] = {"substitution", "two deletions", "any deletions"};
  const ErrCorrectProp tested(channels[state.range(0)]);
  bool satisfied = false;
  for (auto _ : state) satisfied = tested.satisfiesP(automaton);
  state.SetLabel(std::string(names[state.range(0)]) + (satisfied ? " yes" : " no"));
  state.counters["states"] = static_cast<double>(automaton->size());
}
BENCHMARK(BM_ErrorCorrection)
    ->ArgNames({"channel", "words"})
    ->Unit(benchmark::kMillisecond)
    ->Args({0, 1000})
    ->Args({0, 4000})
    ->Args({1, 500})
    ->Args({1, 1000})
    ->Args({1, 4000})
    ->Args({2, 100})
    ->Args({2, 300})
    ->Args({2, 4000});

// Random binary words of 48 letters.
std::shared_ptr<FA> blockCode(std::size_t count) { return blockWords(count, 48, "01", 48); }

// Error correction of binary block codes of length 48 by channels making one
// error. Args: channel (0: substitution, 1: deletion, 2: insertion), words.
void BM_BlockCodeCorrection(benchmark::State& state) {
  const SymbolSet binary{"0", "1"};
  const auto automaton = blockCode(static_cast<std::size_t>(state.range(1)));
  const std::shared_ptr<SFT> channels[] = {oneSubstitutionTransducer(binary), upToDeletionsTransducer(binary, 1),
                                           upToDeletionsTransducer(binary, 1)->inverse()};
  const char* names[] = {"substitution", "deletion", "insertion"};
  const ErrCorrectProp tested(channels[state.range(0)]);
  bool satisfied = false;
  for (auto _ : state) satisfied = tested.satisfiesP(automaton);
  state.SetLabel(std::string(names[state.range(0)]) + (satisfied ? " yes" : " no"));
}
BENCHMARK(BM_BlockCodeCorrection)
    ->ArgNames({"channel", "words"})
    ->Unit(benchmark::kMillisecond)
    ->Args({0, 10000})
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Args({2, 100000});

}  // namespace
