// Shared by the benchmarks of text reading: the trie of random binary words
// as an Orvex "@NFA" text, as a user loads a dictionary. Words are drawn with
// a fixed generator, sorted and entered one after another; states are
// numbered in order of creation, the root 0 is the only initial state and
// every word's last state is final.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace bench_texts {

// "@NFA <finals> * 0" followed by one "source symbol target" line per trie
// edge. `count` distinct words of `length` binary symbols (count must stay
// well below 2^length).
inline std::string binaryTrieText(std::size_t count, unsigned length) {
  std::uint64_t seed = 20;
  auto next = [&seed] {  // splitmix64
    std::uint64_t z = (seed += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  };
  std::vector<std::uint64_t> words;
  while (words.size() < count) {
    for (std::size_t k = words.size(); k < count; ++k) words.push_back(next() >> (64 - length));
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
  }
  // Sorted words share their prefix with the previous word, so the trie path
  // of the previous word is all that is needed to find where a word leaves it.
  std::vector<std::size_t> path{0};  // path[k]: state after k symbols of the previous word
  std::uint64_t previous = 0;
  std::size_t states = 1;
  std::string body;
  std::string finals;
  for (std::size_t w = 0; w < words.size(); ++w) {
    unsigned shared = 0;
    if (w > 0) {
      while (shared < length && ((words[w] ^ previous) >> (length - 1 - shared) & 1) == 0) ++shared;
    }
    path.resize(shared + 1);
    for (unsigned k = shared; k < length; ++k) {
      const char symbol = static_cast<char>('0' + ((words[w] >> (length - 1 - k)) & 1));
      body += std::to_string(path.back()) + ' ' + symbol + ' ' + std::to_string(states) + '\n';
      path.push_back(states++);
    }
    finals += ' ' + std::to_string(path.back());
    previous = words[w];
  }
  return "@NFA" + finals + " * 0\n" + body;
}

inline std::int64_t linesOf(const std::string& text) {
  return static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace bench_texts
