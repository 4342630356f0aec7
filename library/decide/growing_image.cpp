// Per-candidate image checks against a growing code.
//
// The search is depth first (any accepting run will do, and the first one is
// usually found straight down the word) over a visited set that is cleared
// in the order opposite to filling, so a check costs what it visits.
// Tested by tests/library/decide_construct_test.cpp.
#include "decide/growing_image.h"

#include <algorithm>

#include "common/symbols.h"

namespace orvex::decide {

namespace {

constexpr std::uint32_t kNoId = UINT32_MAX;

// The code side of a search: where it starts, how it moves on a label
// (staying on Epsilon) and which pairs with a transducer state may be visited.
struct TrieSide {
  const CodeTrie& trie;
  const TrieLivePairs& live;
  const LengthPairs* lengths;  // null when the lengths are not known or the table was not built
  std::size_t codeLength;      // the length of every code word, when lengths is set
  std::size_t wordLength;      // the candidate's length

  template <class F>
  void initial(F&& f) const {
    f(CodeTrie::kRoot);
  }
  bool finalP(std::uint32_t node) const { return trie.finalP(node); }
  template <class F>
  void step(std::uint32_t node, std::uint32_t label, F&& f) const {
    if (label == SymbolTable::kEpsilon) {
      f(node);
      return;
    }
    const std::uint32_t child = trie.child(node, label);
    if (child != CodeTrie::kNone) f(child);
  }
  bool admits(std::uint32_t state, std::uint32_t node, std::uint32_t position) const {
    if (lengths != nullptr && !lengths->allows(state, codeLength - trie.depth(node), wordLength - position)) {
      return false;
    }
    return live.live(state, node);
  }
};

struct AutomatonSide {
  const CompiledAutomaton& automaton;
  const LivePairs& live;

  template <class F>
  void initial(F&& f) const {
    for (std::uint32_t s : automaton.initial) f(s);
  }
  bool finalP(std::uint32_t s) const { return automaton.final[s] != 0; }
  template <class F>
  void step(std::uint32_t s, std::uint32_t label, F&& f) const {
    if (label == SymbolTable::kEpsilon) {
      f(s);
      return;
    }
    for (const CompiledAutomaton::Arc& arc : automaton.on(s, label)) f(arc.target);
  }
  bool admits(std::uint32_t state, std::uint32_t s, std::uint32_t) const { return live.live(state, s); }
};

}  // namespace

GrowingImage::GrowingImage(const SFT& relation, std::size_t wordLength, const FA* fixed, bool trackWritten)
    : relation_(compileTransducer(relation, symbols_, charge_)),
      wordLength_(wordLength),
      lengths_(relation_, wordLength, charge_),
      trieLive_(relation_, trie_),
      wordLive_(relation_),
      visited_(charge_),
      trackWritten_(trackWritten) {
  byteIds_.fill(kNoId);
  if (fixed != nullptr) {
    hasFixed_ = true;
    fixed_ = compileLanguage(*fixed, symbols_, charge_);
    fixedLive_.emplace(relation_, fixed_, incomingArcs(fixed_, charge_), Tape::Input, charge_);
    charge_.add(fixed_.size() * 3 * sizeof(std::uint32_t));
    fixedStamp_.assign(fixed_.size(), 0);
  }
}

std::span<const std::uint32_t> GrowingImage::idsOf(const std::vector<std::string>& word) {
  wordIds_.clear();
  for (const std::string& symbol : word) {
    if (symbol.size() != 1) {
      wordIds_.push_back(symbols_.idOf(symbol));
      continue;
    }
    std::uint32_t& id = byteIds_[static_cast<unsigned char>(symbol[0])];
    if (id == kNoId) id = symbols_.idOf(symbol);
    wordIds_.push_back(id);
  }
  return wordIds_;
}

template <class Side>
bool GrowingImage::searchP(const Side& side) {
  visited_.clear();
  stack_.clear();
  const std::size_t n = wordIds_.size();
  const auto visit = [&](std::uint32_t position, std::uint32_t state, std::uint32_t node) {
    if (!side.admits(state, node, position) || !wordLive_.live(state, position)) return;
    const Triple triple{position, state, node};
    if (visited_.insert(triple)) stack_.push_back(triple);
  };
  for (std::uint32_t t0 : relation_.initial) {
    side.initial([&](std::uint32_t x0) { visit(0, t0, x0); });
  }
  WorkTicker ticker;
  while (!stack_.empty()) {
    const auto [position, state, node] = stack_.back();
    stack_.pop_back();
    if (position == n && relation_.final[state] && side.finalP(node)) return true;
    for (const CompiledTransducer::Arc& arc : relation_.row(state)) {
      ticker.tick();
      std::uint32_t next = position;
      if (arc.output != SymbolTable::kEpsilon) {
        if (position == n || wordIds_[position] != arc.output) continue;
        ++next;
      }
      side.step(node, arc.input, [&](std::uint32_t to) { visit(next, arc.target, to); });
    }
  }
  return false;
}

bool GrowingImage::trieReachesP() {
  if (trie_.wordCount() == 0) return false;
  const bool lengthsKnown =
      lengths_.enabled() && trie_.commonLength() == wordLength_ && wordIds_.size() == wordLength_;
  return searchP(TrieSide{trie_, trieLive_, lengthsKnown ? &lengths_ : nullptr, wordLength_, wordIds_.size()});
}

bool GrowingImage::fixedReachesP() {
  if (!hasFixed_) return false;
  return searchP(AutomatonSide{fixed_, *fixedLive_});
}

bool GrowingImage::imageHoldsP(const std::vector<std::string>& word) {
  idsOf(word);
  wordLive_.reset(wordIds_);
  return trieReachesP() || fixedReachesP();
}

bool GrowingImage::codeHoldsP(const std::vector<std::string>& word) {
  const std::span<const std::uint32_t> ids = idsOf(word);
  return trie_.containsP(ids) || (hasFixed_ && fixedAcceptsP(ids));
}

// Follows all runs of the fixed automaton at once; a state enters the next
// set once per step, told by its stamp.
bool GrowingImage::fixedAcceptsP(std::span<const std::uint32_t> word) {
  fixedCurrent_.assign(fixed_.initial.begin(), fixed_.initial.end());
  for (std::uint32_t symbol : word) {
    if (fixedCurrent_.empty()) return false;
    checkInterrupt();
    if (++fixedClock_ == 0) {
      std::fill(fixedStamp_.begin(), fixedStamp_.end(), 0);
      fixedClock_ = 1;
    }
    fixedNext_.clear();
    for (std::uint32_t s : fixedCurrent_) {
      for (const CompiledAutomaton::Arc& arc : fixed_.on(s, symbol)) {
        if (fixedStamp_[arc.target] != fixedClock_) {
          fixedStamp_[arc.target] = fixedClock_;
          fixedNext_.push_back(arc.target);
        }
      }
    }
    fixedCurrent_.swap(fixedNext_);
  }
  return std::any_of(fixedCurrent_.begin(), fixedCurrent_.end(), [&](std::uint32_t s) { return fixed_.final[s] != 0; });
}

void GrowingImage::add(const std::vector<std::string>& word) {
  const std::span<const std::uint32_t> ids = idsOf(word);
  const auto [last, added] = trie_.add(ids);
  if (!added) return;
  trieLive_.wordAdded(last);
  if (trackWritten_) noteWritten(ids);
}

// The runs of the relation along the word, each state set closed under the
// arcs that read nothing: the pairs the input product reaches on this path.
void GrowingImage::noteWritten(std::span<const std::uint32_t> word) {
  const std::size_t n = relation_.size();
  std::vector<char> in(n, 0);
  std::vector<std::uint32_t> states;
  const auto enter = [&](std::uint32_t s) {
    if (!in[s]) {
      in[s] = 1;
      states.push_back(s);
    }
  };
  const auto closeOverSilentInputs = [&]() {
    for (std::size_t k = 0; k < states.size(); ++k) {
      for (const CompiledTransducer::Arc& arc : relation_.row(states[k])) {
        if (arc.input == SymbolTable::kEpsilon) enter(arc.target);
      }
    }
  };
  const auto noteOutput = [&](std::uint32_t id) {
    if (id == SymbolTable::kEpsilon) return;
    if (writtenIds_.size() <= id) writtenIds_.resize(id + 1, 0);
    if (!writtenIds_[id]) {
      writtenIds_[id] = 1;
      written_.insert(symbols_.text(id));
    }
  };
  for (std::uint32_t s : relation_.initial) enter(s);
  closeOverSilentInputs();
  WorkTicker ticker;
  for (std::size_t j = 0;; ++j) {
    const bool more = j < word.size();
    for (std::uint32_t s : states) {
      for (const CompiledTransducer::Arc& arc : relation_.row(s)) {
        ticker.tick();
        if (arc.input == SymbolTable::kEpsilon || (more && arc.input == word[j])) noteOutput(arc.output);
      }
    }
    if (!more) break;
    const std::vector<std::uint32_t> from = std::move(states);
    states.clear();
    for (std::uint32_t s : from) in[s] = 0;
    for (std::uint32_t s : from) {
      for (const CompiledTransducer::Arc& arc : relation_.row(s)) {
        if (arc.input == word[j]) enter(arc.target);
      }
    }
    closeOverSilentInputs();
  }
}

}  // namespace orvex::decide
