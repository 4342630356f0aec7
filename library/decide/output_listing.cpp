// Error correction by listing fingerprinted outputs (see output_listing.h).
//
// Fingerprints are polynomial hashes modulo 2^61 - 1 with a fixed base, so a
// request answers the same way each time. With P(i) the fingerprint of the
// word's first i symbols, a run that enters a copying state at position i
// having written `out` ends with the output out·w[i..m), whose fingerprint is
// H(out)·B^(m-i) + P(m) - P(i)·B^(m-i).
// Each word's fingerprints are listed once (repeats of one word dropped), so
// a fingerprint listed twice comes from two words. Only then are the words
// listed again to find which, and their outputs spelled to confirm.
// Tested by tests/library/decide_test.cpp.
#include "decide/output_listing.h"

#include <algorithm>
#include <span>

#include "decide/reverse_arcs.h"

namespace orvex::decide {

namespace {

// The listing declines a language of more symbols than this many per arc of
// its automaton (beyond a small allowance): a small automaton of many words
// is better left to the search over its states.
constexpr std::uint64_t kSymbolsPerArc = 16;
constexpr std::uint64_t kSmallLanguage = std::uint64_t{1} << 20;

// ------------------------------------------------------------ fingerprints

constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t kBase = 0x1f3d5b79a2c4e681ull % kPrime;

std::uint64_t reduce(unsigned __int128 x) {
  std::uint64_t r = static_cast<std::uint64_t>(x & kPrime) + static_cast<std::uint64_t>(x >> 61);
  r = (r & kPrime) + (r >> 61);
  return r >= kPrime ? r - kPrime : r;
}
std::uint64_t mulMod(std::uint64_t a, std::uint64_t b) { return reduce(static_cast<unsigned __int128>(a) * b); }
std::uint64_t addMod(std::uint64_t a, std::uint64_t b) { return reduce(static_cast<unsigned __int128>(a) + b); }
std::uint64_t subMod(std::uint64_t a, std::uint64_t b) { return a >= b ? a - b : a + kPrime - b; }

// The key of an output: its fingerprint, with its length folded in.
std::uint64_t keyOf(std::uint64_t hash, std::size_t length) {
  return hash ^ (static_cast<std::uint64_t>(length) * 0x9e3779b97f4a7c15ull);
}

// The prefix fingerprints of the word being listed, and powers of the base.
class WordPrefixes {
 public:
  void reset(std::span<const std::uint32_t> word) {
    word_ = word;
    prefix_.assign(word.size() + 1, 0);
    for (std::size_t i = 0; i < word.size(); ++i) prefix_[i + 1] = addMod(mulMod(prefix_[i], kBase), word[i]);
    while (powers_.size() <= word.size()) powers_.push_back(powers_.empty() ? 1 : mulMod(powers_.back(), kBase));
  }
  std::span<const std::uint32_t> word() const { return word_; }
  // The fingerprint of `hash`'s text followed by the word from position i.
  std::uint64_t followedByRest(std::uint64_t hash, std::size_t i) const {
    const std::uint64_t shift = powers_[word_.size() - i];
    return addMod(mulMod(hash, shift), subMod(prefix_.back(), mulMod(prefix_[i], shift)));
  }

 private:
  std::span<const std::uint32_t> word_;
  std::vector<std::uint64_t> prefix_;  // prefix_[i]: fingerprint of the first i symbols
  std::vector<std::uint64_t> powers_;  // powers_[k] = base^k
};

// What a run has written so far, as a fingerprint (listing) or spelled out
// (confirming a meeting).
struct FingerprintOutput {
  std::uint64_t hash = 0;
  std::size_t length = 0;
  void add(std::uint32_t symbol) {
    hash = addMod(mulMod(hash, kBase), symbol);
    ++length;
  }
  std::uint64_t finish(const WordPrefixes& word, std::size_t i) const {
    return keyOf(word.followedByRest(hash, i), length + word.word().size() - i);
  }
};

struct SpelledOutput {
  std::vector<std::uint32_t> symbols;
  void add(std::uint32_t symbol) { symbols.push_back(symbol); }
  std::vector<std::uint32_t> finish(const WordPrefixes& word, std::size_t i) const {
    std::vector<std::uint32_t> out = symbols;
    out.insert(out.end(), word.word().begin() + static_cast<std::ptrdiff_t>(i), word.word().end());
    return out;
  }
};

std::uint64_t keyOfText(std::span<const std::uint32_t> text) {
  std::uint64_t hash = 0;
  for (std::uint32_t symbol : text) hash = addMod(mulMod(hash, kBase), symbol);
  return keyOf(hash, text.size());
}

// ------------------------------------------------------- the channel's shape

// The copying states: final, every arc copying a symbol into a copying state,
// and an arc for each symbol of the language. The largest such set.
std::vector<char> copyingStates(const CompiledTransducer& channel, const CompiledAutomaton& language) {
  std::vector<std::uint32_t> alphabet;
  for (const auto& arc : language.arcs) alphabet.push_back(arc.symbol);
  std::sort(alphabet.begin(), alphabet.end());
  alphabet.erase(std::unique(alphabet.begin(), alphabet.end()), alphabet.end());

  std::vector<char> copying(channel.size(), 0);
  for (std::uint32_t s = 0; s < channel.size(); ++s) {
    if (!channel.final[s]) continue;
    bool copies = true;
    std::vector<std::uint32_t> read;
    for (const auto& arc : channel.row(s)) {
      copies = copies && arc.input != SymbolTable::kEpsilon && arc.input == arc.output;
      read.push_back(arc.input);
    }
    copying[s] = copies && std::includes(read.begin(), read.end(), alphabet.begin(), alphabet.end());
  }
  // A state with an arc into a state that does not copy does not copy
  // either: spread backwards from each one dropped.
  const ReverseArcs<std::uint32_t> sources = sourcesByTarget(channel);
  std::vector<std::uint32_t> dropped;
  for (std::uint32_t s = 0; s < channel.size(); ++s) {
    if (!copying[s]) dropped.push_back(s);
  }
  while (!dropped.empty()) {
    const std::uint32_t s = dropped.back();
    dropped.pop_back();
    for (std::uint32_t source : sources.into(s)) {
      if (copying[source]) {
        copying[source] = 0;
        dropped.push_back(source);
      }
    }
  }
  return copying;
}

// Whether arcs reading nothing form a loop outside the copying states: then a
// word can have outputs without end.
bool silentLoopBeforeCopying(const CompiledTransducer& channel, const std::vector<char>& copying) {
  enum : char { kNew, kOnPath, kDone };
  std::vector<char> mark(channel.size(), kNew);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> path;  // (state, next arc)
  for (std::uint32_t root = 0; root < channel.size(); ++root) {
    if (copying[root] || mark[root] != kNew) continue;
    mark[root] = kOnPath;
    path.emplace_back(root, channel.rowStart[root]);
    while (!path.empty()) {
      auto& [s, k] = path.back();
      if (k == channel.rowStart[s + 1]) {
        mark[s] = kDone;
        path.pop_back();
        continue;
      }
      const auto& arc = channel.arcs[k++];
      if (arc.input != SymbolTable::kEpsilon || copying[arc.target]) continue;
      if (mark[arc.target] == kOnPath) return true;
      if (mark[arc.target] == kNew) {
        mark[arc.target] = kOnPath;
        path.emplace_back(arc.target, channel.rowStart[arc.target]);
      }
    }
  }
  return false;
}

// --------------------------------------------------------------- the words

struct WordTotals {
  std::uint64_t words = 0;
  std::uint64_t symbols = 0;
};

// The number of words of an acyclic automaton (paths, for a nondeterministic
// one) and their total length, saturating far above any use.
WordTotals totalsOf(const CompiledAutomaton& language, const std::vector<std::uint32_t>& order) {
  constexpr std::uint64_t kCap = std::uint64_t{1} << 60;
  std::vector<WordTotals> from(language.size());
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    WordTotals& t = from[*it];
    t.words = language.final[*it] ? 1 : 0;
    for (const auto& arc : language.row(*it)) {
      const WordTotals& next = from[arc.target];
      t.words = std::min(kCap, t.words + next.words);
      t.symbols = std::min(kCap, t.symbols + next.symbols + next.words);
    }
  }
  WordTotals all;
  for (std::uint32_t i : language.initial) {
    all.words = std::min(kCap, all.words + from[i].words);
    all.symbols = std::min(kCap, all.symbols + from[i].symbols);
  }
  return all;
}

// Calls f(word) for each path of an acyclic automaton from an initial to a
// final state, in a fixed order.
template <typename F>
void forEachWord(const CompiledAutomaton& language, F&& f) {
  std::vector<std::uint32_t> word;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> path;  // (state, next arc)
  const auto enter = [&](std::uint32_t s) {
    path.emplace_back(s, language.rowStart[s]);
    if (language.final[s]) f(std::span<const std::uint32_t>(word));
  };
  for (std::uint32_t i : language.initial) {
    enter(i);
    while (!path.empty()) {
      auto& [s, k] = path.back();
      if (k == language.rowStart[s + 1]) {
        path.pop_back();
        if (!path.empty()) word.pop_back();
        continue;
      }
      const auto& arc = language.arcs[k++];
      word.push_back(arc.symbol);
      enter(arc.target);
    }
  }
}

// ------------------------------------------------------------- the runs

// Lists the outputs of the channel's runs on one word: emit(output) for each,
// repeats included. Returns false once `work` passes `workLimit`; the ticker
// checks for interruption as the runs are walked.
template <typename Output, typename Emit>
bool forEachOutput(const CompiledTransducer& channel, const std::vector<char>& copying, const WordPrefixes& prefixes,
                   std::uint64_t& work, std::uint64_t workLimit, WorkTicker& ticker, Emit&& emit) {
  struct Run {
    std::uint32_t state;
    std::size_t position;
    Output output;
  };
  const std::span<const std::uint32_t> word = prefixes.word();
  std::vector<Run> runs;
  for (std::uint32_t s : channel.initial) {
    if (copying[s]) {
      emit(Output{}.finish(prefixes, 0));
    } else {
      runs.push_back(Run{s, 0, Output{}});
    }
  }
  while (!runs.empty()) {
    Run run = std::move(runs.back());
    runs.pop_back();
    if (++work > workLimit) return false;
    ticker.tick(channel.rowStart[run.state + 1] - channel.rowStart[run.state] + 1);
    if (run.position == word.size() && channel.final[run.state]) emit(run.output.finish(prefixes, run.position));
    for (const auto& arc : channel.row(run.state)) {
      std::size_t next = run.position;
      if (arc.input != SymbolTable::kEpsilon) {
        if (next == word.size() || word[next] != arc.input) continue;
        ++next;
      }
      Output output = run.output;
      if (arc.output != SymbolTable::kEpsilon) output.add(arc.output);
      if (copying[arc.target]) {
        emit(output.finish(prefixes, next));
      } else {
        runs.push_back(Run{arc.target, next, std::move(output)});
      }
    }
  }
  return true;
}

// ----------------------------------------------------------- the listing

// Sorts keys so that equal ones are adjacent: spread over buckets by their
// high fingerprint bits (near uniform), then each bucket sorted in cache.
void groupEqualKeys(std::vector<std::uint64_t>& keys, MemoryCharge& charge) {
  int bits = 0;
  while (bits < 20 && (std::size_t{64} << bits) < keys.size()) ++bits;
  const auto bucketOf = [bits](std::uint64_t key) -> std::size_t {
    return bits == 0 ? 0 : (key & kPrime) >> (61 - bits);
  };
  std::vector<std::size_t> start((std::size_t{1} << bits) + 1, 0);
  for (std::uint64_t key : keys) ++start[bucketOf(key) + 1];
  for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
  charge.add(keys.size() * sizeof(std::uint64_t));
  std::vector<std::uint64_t> spread(keys.size());
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (std::uint64_t key : keys) spread[next[bucketOf(key)]++] = key;
  for (std::size_t b = 0; b + 1 < start.size(); ++b) {
    std::sort(spread.begin() + static_cast<std::ptrdiff_t>(start[b]),
              spread.begin() + static_cast<std::ptrdiff_t>(start[b + 1]));
  }
  keys.swap(spread);
}

class Listing {
 public:
  Listing(const CompiledTransducer& channel, const CompiledAutomaton& language, std::vector<char> copying,
          const WordTotals& totals)
      : channel_(channel),
        language_(language),
        copying_(std::move(copying)),
        outputLimit_(kOutputsPerSymbol * (totals.symbols + totals.words) + kSmallListing),
        workLimit_(kWorkPerOutput * outputLimit_) {}

  std::optional<ListedSharedOutput> run() {
    std::vector<std::uint64_t> keys;
    const bool listed = listWords([&](std::uint32_t, std::span<const std::uint64_t> wordKeys) {
      if (keys.size() + wordKeys.size() > keys.capacity()) {
        keys.reserve(std::max<std::size_t>(2 * keys.capacity(), 1024));
        charge_.setTo(keys.capacity() * sizeof(std::uint64_t));
      }
      keys.insert(keys.end(), wordKeys.begin(), wordKeys.end());
    });
    if (!listed) return std::nullopt;
    groupEqualKeys(keys, charge_);
    // Each word lists a key once, so a repeated key comes from two words.
    std::vector<std::uint64_t> repeated;
    for (std::size_t i = 1; i < keys.size(); ++i) {
      if (keys[i] == keys[i - 1] && (repeated.empty() || repeated.back() != keys[i])) repeated.push_back(keys[i]);
    }
    std::vector<std::uint64_t>().swap(keys);
    if (repeated.empty()) return ListedSharedOutput{};
    std::sort(repeated.begin(), repeated.end());
    return ListedSharedOutput{firstConfirmed(repeated)};
  }

 private:
  static constexpr std::uint64_t kOutputsPerSymbol = 64;
  static constexpr std::uint64_t kSmallListing = std::uint64_t{1} << 16;
  static constexpr std::uint64_t kWorkPerOutput = 4;
  // Runs one word may take beyond its share of the whole listing's: a word
  // past it (a channel branching at every symbol) declines at once.
  static constexpr std::uint64_t kSmallWord = 4096;

  // Calls onWord(index, keys) with each word's distinct output keys; false
  // when the outputs grow past the limits.
  template <typename OnWord>
  bool listWords(OnWord&& onWord) {
    std::vector<std::uint64_t> keys;  // of the current word
    WordPrefixes prefixes;
    std::uint64_t work = 0;
    std::uint64_t outputs = 0;
    std::uint32_t index = 0;
    bool within = true;
    forEachWord(language_, [&](std::span<const std::uint32_t> word) {
      if (!within) return;
      ticker_.tick(word.size() + 1);
      prefixes.reset(word);
      keys.clear();
      const std::uint64_t wordLimit =
          std::min(workLimit_, work + kWorkPerOutput * kOutputsPerSymbol * (word.size() + 1) + kSmallWord);
      within = forEachOutput<FingerprintOutput>(channel_, copying_, prefixes, work, wordLimit, ticker_,
                                                [&](std::uint64_t key) { keys.push_back(key); });
      ticker_.tick(keys.size());
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      outputs += keys.size();
      within = within && outputs <= outputLimit_;
      if (within) onWord(index++, std::span<const std::uint64_t>(keys));
    });
    return within;
  }

  // Among the repeated keys (increasing), the first under which two
  // different words truly share an output: that output and the two words.
  std::optional<SharedOutputWords> firstConfirmed(const std::vector<std::uint64_t>& repeated) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> owners;  // (repeated key, word index)
    listWords([&](std::uint32_t index, std::span<const std::uint64_t> wordKeys) {
      for (std::uint64_t key : wordKeys) {
        if (std::binary_search(repeated.begin(), repeated.end(), key)) owners.emplace_back(key, index);
      }
    });
    std::sort(owners.begin(), owners.end());
    std::vector<std::uint32_t> group;  // the words of one key
    for (std::size_t i = 0; i < owners.size();) {
      std::size_t j = i;
      group.clear();
      for (; j < owners.size() && owners[j].first == owners[i].first; ++j) group.push_back(owners[j].second);
      if (auto found = confirm(owners[i].first, group)) return found;
      i = j;
    }
    return std::nullopt;
  }

  // Spells the outputs with this key of the given words (in increasing
  // order); the first two different words with one output among them.
  std::optional<SharedOutputWords> confirm(std::uint64_t key, const std::vector<std::uint32_t>& words) {
    struct Candidate {
      std::vector<std::uint32_t> output;
      std::uint32_t word;
    };
    std::vector<std::vector<std::uint32_t>> texts = spell(words);
    std::vector<Candidate> candidates;
    WordPrefixes prefixes;
    std::uint64_t work = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
      prefixes.reset(texts[k]);
      forEachOutput<SpelledOutput>(channel_, copying_, prefixes, work, UINT64_MAX, ticker_,
                                   [&](std::vector<std::uint32_t> output) {
                                     ticker_.tick(output.size() + 1);
                                     if (keyOfText(output) == key) candidates.push_back({std::move(output), words[k]});
                                   });
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.output < y.output; });
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      for (std::size_t j = i + 1; j < candidates.size() && candidates[j].output == candidates[i].output; ++j) {
        const auto first = std::lower_bound(words.begin(), words.end(), candidates[i].word) - words.begin();
        const auto second = std::lower_bound(words.begin(), words.end(), candidates[j].word) - words.begin();
        if (texts[first] != texts[second]) {
          return SharedOutputWords{candidates[i].output, texts[first], texts[second]};
        }
      }
    }
    return std::nullopt;
  }

  // The words with these indices (increasing), spelled.
  std::vector<std::vector<std::uint32_t>> spell(const std::vector<std::uint32_t>& words) {
    std::vector<std::vector<std::uint32_t>> texts;
    std::uint32_t index = 0;
    forEachWord(language_, [&](std::span<const std::uint32_t> word) {
      ticker_.tick();
      if (texts.size() < words.size() && words[texts.size()] == index) texts.emplace_back(word.begin(), word.end());
      ++index;
    });
    return texts;
  }

  const CompiledTransducer& channel_;
  const CompiledAutomaton& language_;
  const std::vector<char> copying_;
  const std::uint64_t outputLimit_;  // entries past which the listing declines
  const std::uint64_t workLimit_;    // runs walked past which it declines (one word: see kSmallWord)
  MemoryCharge charge_;              // the keys listed
  WorkTicker ticker_;
};

}  // namespace

std::optional<ListedSharedOutput> sharedOutputByListing(const CompiledTransducer& channel,
                                                        const CompiledAutomaton& language) {
  if (language.size() == 0) return ListedSharedOutput{};
  const std::vector<std::uint32_t> order = topologicalOrder(language);
  if (order.empty()) return std::nullopt;  // infinite
  const WordTotals totals = totalsOf(language, order);
  if (totals.symbols > kSymbolsPerArc * (language.arcs.size() + language.size()) + kSmallLanguage) {
    return std::nullopt;
  }
  std::vector<char> copying = copyingStates(channel, language);
  if (silentLoopBeforeCopying(channel, copying)) return std::nullopt;
  try {
    return Listing(channel, language, std::move(copying), totals).run();
  } catch (const MemoryBudgetExceeded&) {
    return std::nullopt;  // the search may need less
  }
}

}  // namespace orvex::decide
