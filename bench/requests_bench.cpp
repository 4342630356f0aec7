// Speed of the request layer on a dictionary-sized automaton text: the trie
// of 100000 random binary words of length 20 (about 470000 lines) as a user
// loads it. Text cleaning alone (with and without comment lines), reading the
// cleaned text into an automaton, and a whole satisfaction request for the
// prefix-code property as the window or the command line sends it; and the
// same trie in Grail form through the whole of parse_aut_str (conversion
// included). Items are text lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "requests/handlers.h"
#include "requests/quenta_shared_build.h"
#include "requests/util.h"
#include "trie_text.h"

namespace {

using namespace vandrel;

const std::string& trieText() {
  static const std::string text = bench_texts::binaryTrieText(100000, 20);
  return text;
}

// The same text with a comment line after every tenth line and a remark at
// the end of every hundredth, so every cleaning rule has work.
const std::string& commentedTrieText() {
  static const std::string text = [] {
    const std::string& plain = trieText();
    std::string out;
    std::size_t line = 0;
    for (std::size_t start = 0; start < plain.size();) {
      const std::size_t end = plain.find('\n', start);
      out.append(plain, start, end - start);
      if (++line % 100 == 0) out += "  # remark";
      out += '\n';
      if (line % 10 == 0) out += "# comment line\n";
      start = end + 1;
    }
    return out;
  }();
  return text;
}

void setLines(benchmark::State& state, const std::string& text) {
  state.SetItemsProcessed(state.iterations() * bench_texts::linesOf(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_ParseAutStr(benchmark::State& state) {
  const std::string& text = trieText();
  for (auto _ : state) benchmark::DoNotOptimize(parse_aut_str(text));
  setLines(state, text);
}
BENCHMARK(BM_ParseAutStr)->Unit(benchmark::kMillisecond);

void BM_ParseAutStrWithComments(benchmark::State& state) {
  const std::string& text = commentedTrieText();
  for (auto _ : state) benchmark::DoNotOptimize(parse_aut_str(text));
  setLines(state, text);
}
BENCHMARK(BM_ParseAutStrWithComments)->Unit(benchmark::kMillisecond);

// The trie in Grail form: its transitions, a start line and one final line per word.
const std::string& grailTrieText() {
  static const std::string text = [] {
    const std::string& orvex = trieText();
    const std::size_t headerEnd = orvex.find('\n');
    const std::string header = orvex.substr(0, headerEnd);  // "@NFA <finals> * 0"
    std::string out = "(START) |- 0\n" + orvex.substr(headerEnd + 1);
    const std::size_t finalsEnd = header.find(" *");
    for (std::size_t pos = header.find(' '); pos < finalsEnd;) {
      const std::size_t end = header.find(' ', pos + 1);
      out += header.substr(pos + 1, end - pos - 1) + " -| (FINAL)\n";
      pos = end;
    }
    return out;
  }();
  return text;
}

void BM_ParseAutStrGrail(benchmark::State& state) {
  const std::string& text = grailTrieText();
  for (auto _ : state) benchmark::DoNotOptimize(parse_aut_str(text));
  setLines(state, text);
}
BENCHMARK(BM_ParseAutStrGrail)->Unit(benchmark::kMillisecond);

void BM_ConstructAutomaton(benchmark::State& state) {
  const std::string normalized = parse_aut_str(trieText());
  for (auto _ : state) benchmark::DoNotOptimize(construct_automaton(normalized));
  setLines(state, normalized);
}
BENCHMARK(BM_ConstructAutomaton)->Unit(benchmark::kMillisecond);

// Question 1 (satisfaction), property type 1 (fixed), fixed type 1 (prefix
// code): the trie of distinct equal-length words is a prefix code.
void BM_PrefixSatisfactionRequest(benchmark::State& state) {
  const RequestRecord request{{"question", std::int64_t{1}},         {"automata_text", trieText()},
                              {"property_type", std::int64_t{1}},    {"fixed_type", std::int64_t{1}},
                              {"transducer_text", std::string()},    {"theta_text", std::string()},
                              {"time_limit", std::monostate{}}};
  for (auto _ : state) {
    const ResultRecord result = get_response(request);
    if (!result.text("result")) state.SkipWithError("the request was refused");
    benchmark::DoNotOptimize(result);
  }
  setLines(state, trieText());
}
BENCHMARK(BM_PrefixSatisfactionRequest)->Unit(benchmark::kMillisecond);

// A small request, as bench/python_bench.py sends it through vandrel.answer:
// the cost of the library call that the Python package adds its own to.
void BM_SmallPrefixSatisfactionRequest(benchmark::State& state) {
  const RequestRecord request{{"question", std::int64_t{1}},
                              {"property_type", std::int64_t{1}},
                              {"fixed_type", std::int64_t{1}},
                              {"automata_text", std::string("0+10+110")}};
  for (auto _ : state) {
    const ResultRecord result = get_response(request);
    if (!result.text("result")) state.SkipWithError("the request was refused");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_SmallPrefixSatisfactionRequest)->Unit(benchmark::kMicrosecond);

}  // namespace
