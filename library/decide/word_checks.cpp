// Per-candidate image checks against a growing code.
//
// The length pairs are filled cell by cell in order of increasing lengths:
// an arc that reads or writes a symbol refers to a smaller cell, and the arcs
// that do neither are closed over within the cell. The word's live pairs are
// filled from the word's end backwards the same way, one position per cell.
// The search itself is depth first (any accepting run will do, and the first
// one is usually found straight down the word) over a visited set that is
// cleared in the order opposite to filling, so a check costs what it visits.
// Tested by tests/library/decide_construct_test.cpp.
#include "decide/word_checks.h"

#include <algorithm>

#include "common/symbols.h"

namespace orvex::decide {

namespace {

// Bounds of the length table: its cells times the work per cell, and its size.
constexpr std::size_t kLengthTableWork = std::size_t{1} << 26;
constexpr std::size_t kLengthTableWords = std::size_t{1} << 20;
constexpr std::uint32_t kNoId = UINT32_MAX;
constexpr std::uint32_t kEmptySlot = UINT32_MAX;

bool bitP(const std::vector<std::uint64_t>& bits, std::size_t base, std::uint32_t state) {
  return (bits[base + (state >> 6)] >> (state & 63)) & 1;
}

// Sets the bit; true when it was clear.
bool setBit(std::vector<std::uint64_t>& bits, std::size_t base, std::uint32_t state) {
  std::uint64_t& word = bits[base + (state >> 6)];
  const std::uint64_t bit = std::uint64_t{1} << (state & 63);
  if (word & bit) return false;
  word |= bit;
  return true;
}

// Sources of the arcs selected by `keep`, grouped by target: target s owns
// from[start[s] .. start[s+1]).
template <class Keep>
void incomingSources(const CompiledTransducer& t, Keep keep, std::vector<std::uint32_t>& start,
                     std::vector<std::uint32_t>& from) {
  const std::size_t n = t.size();
  start.assign(n + 1, 0);
  for (const CompiledTransducer::Arc& arc : t.arcs) {
    if (keep(arc)) ++start[arc.target + 1];
  }
  for (std::size_t s = 0; s < n; ++s) start[s + 1] += start[s];
  from.resize(start[n]);
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  for (std::uint32_t s = 0; s < n; ++s) {
    for (const CompiledTransducer::Arc& arc : t.row(s)) {
      if (keep(arc)) from[fill[arc.target]++] = s;
    }
  }
}

bool silentP(const CompiledTransducer::Arc& arc) {
  return arc.input == SymbolTable::kEpsilon && arc.output == SymbolTable::kEpsilon;
}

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

// ------------------------------------------------------------- length pairs

LengthPairs::LengthPairs(const CompiledTransducer& transducer, std::size_t bound, MemoryCharge& charge)
    : bound_(bound), stride_(transducer.size() / 64 + 1) {
  if (bound >= (std::size_t{1} << 16)) return;
  const std::size_t side = bound + 1;
  const std::size_t cells = side * side;
  if (cells * (transducer.arcs.size() + transducer.size() + 1) > kLengthTableWork ||
      cells * stride_ > kLengthTableWords) {
    return;
  }
  struct Move {
    std::uint32_t source;
    std::uint32_t target;
    std::size_t back;  // cell distance to the cell the target must be live in
    std::uint8_t reads;
    std::uint8_t writes;
  };
  std::vector<Move> moves;
  for (std::uint32_t s = 0; s < transducer.size(); ++s) {
    for (const CompiledTransducer::Arc& arc : transducer.row(s)) {
      const std::uint8_t reads = arc.input != SymbolTable::kEpsilon ? 1 : 0;
      const std::uint8_t writes = arc.output != SymbolTable::kEpsilon ? 1 : 0;
      if (reads + writes > 0) moves.push_back(Move{s, arc.target, reads * side + writes, reads, writes});
    }
  }
  std::vector<std::uint32_t> silentStart;
  std::vector<std::uint32_t> silentFrom;
  incomingSources(transducer, silentP, silentStart, silentFrom);
  charge.add(cells * stride_ * sizeof(std::uint64_t) + moves.size() * sizeof(Move) +
             (silentStart.size() + silentFrom.size()) * sizeof(std::uint32_t));
  bits_.assign(cells * stride_, 0);

  std::vector<std::uint32_t> work;  // states set in the current cell, not yet closed over
  WorkTicker ticker;
  for (std::size_t input = 0; input <= bound; ++input) {
    for (std::size_t output = 0; output <= bound; ++output) {
      const std::size_t cell = input * side + output;
      const std::size_t base = cell * stride_;
      const auto set = [&](std::uint32_t s) {
        if (setBit(bits_, base, s)) work.push_back(s);
      };
      if (cell == 0) {
        for (std::uint32_t s = 0; s < transducer.size(); ++s) {
          if (transducer.final[s]) set(s);
        }
      }
      for (const Move& move : moves) {
        if (input >= move.reads && output >= move.writes && bitP(bits_, (cell - move.back) * stride_, move.target)) {
          set(move.source);
        }
      }
      while (!work.empty()) {
        const std::uint32_t s = work.back();
        work.pop_back();
        for (std::uint32_t k = silentStart[s]; k < silentStart[s + 1]; ++k) set(silentFrom[k]);
      }
      ticker.tick(moves.size() + 1);
    }
  }
}

// ---------------------------------------------------------- word live pairs

WordLivePairs::WordLivePairs(const CompiledTransducer& transducer)
    : transducer_(transducer), stride_(transducer.size() / 64 + 1) {
  incomingSources(
      transducer, [](const CompiledTransducer::Arc& arc) { return arc.output == SymbolTable::kEpsilon; },
      silentStart_, silentFrom_);
  charge_.add((silentStart_.size() + silentFrom_.size()) * sizeof(std::uint32_t));
}

void WordLivePairs::reset(std::span<const std::uint32_t> word) {
  word_ = word;
  computed_ = false;
}

// Adds the states that reach a marked one at the position writing nothing.
void WordLivePairs::close(std::size_t position) {
  const std::size_t base = position * stride_;
  while (!work_.empty()) {
    const std::uint32_t s = work_.back();
    work_.pop_back();
    for (std::uint32_t k = silentStart_[s]; k < silentStart_[s + 1]; ++k) {
      if (setBit(bits_, base, silentFrom_[k])) work_.push_back(silentFrom_[k]);
    }
  }
}

void WordLivePairs::compute() {
  const std::size_t n = word_.size();
  const std::size_t words = (n + 1) * stride_;
  if (words > bits_.capacity()) {
    charge_.add((words - bits_.capacity()) * sizeof(std::uint64_t));
    bits_.reserve(words);
  }
  bits_.assign(words, 0);
  WorkTicker ticker;
  for (std::size_t p = n + 1; p-- > 0;) {
    const std::size_t base = p * stride_;
    for (std::uint32_t s = 0; s < transducer_.size(); ++s) {
      bool live = false;
      if (p == n) {
        live = transducer_.final[s] != 0;
      } else {
        for (const CompiledTransducer::Arc& arc : transducer_.row(s)) {
          if (arc.output != SymbolTable::kEpsilon && arc.output == word_[p] &&
              bitP(bits_, base + stride_, arc.target)) {
            live = true;
            break;
          }
        }
      }
      if (live && setBit(bits_, base, s)) work_.push_back(s);
    }
    close(p);
    ticker.tick(transducer_.arcs.size() + 1);
  }
  computed_ = true;
}

// -------------------------------------------------------------- triple set

GrowingImage::TripleSet::TripleSet(MemoryCharge& charge) : charge_(charge) {
  charge_.add(1024 * sizeof(std::uint32_t));
  slots_.assign(1024, kEmptySlot);
}

std::size_t GrowingImage::TripleSet::slotOf(const Triple& triple) const {
  std::uint64_t h = (static_cast<std::uint64_t>(triple.node) * 0x9e3779b97f4a7c15ULL) ^
                    (((static_cast<std::uint64_t>(triple.state) << 32) | triple.position) * 0xc2b2ae3d27d4eb4fULL);
  h ^= h >> 29;
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = static_cast<std::size_t>(h) & mask;
  while (slots_[at] != kEmptySlot && !(triples_[slots_[at]] == triple)) at = (at + 1) & mask;
  return at;
}

bool GrowingImage::TripleSet::insert(const Triple& triple) {
  const std::size_t at = slotOf(triple);
  if (slots_[at] != kEmptySlot) return false;
  if (triples_.size() >= kEmptySlot - 1) throw MemoryBudgetExceeded();
  if (triples_.size() == triples_.capacity()) {
    const std::size_t more = std::max<std::size_t>(1024, triples_.capacity());
    charge_.add(more * sizeof(Triple));
    triples_.reserve(triples_.capacity() + more);
  }
  slots_[at] = static_cast<std::uint32_t>(triples_.size());
  triples_.push_back(triple);
  if (2 * triples_.size() > slots_.size()) grow();
  return true;
}

void GrowingImage::TripleSet::grow() {
  charge_.add(slots_.size() * sizeof(std::uint32_t));
  slots_.assign(2 * slots_.size(), kEmptySlot);
  for (std::size_t k = 0; k < triples_.size(); ++k) slots_[slotOf(triples_[k])] = static_cast<std::uint32_t>(k);
}

// Each triple's probe sequence only crosses slots of triples inserted before
// it (rehashing reinserts in order too), so emptying the slots from the last
// triple back keeps every remaining probe sequence intact.
void GrowingImage::TripleSet::clear() {
  while (!triples_.empty()) {
    slots_[slotOf(triples_.back())] = kEmptySlot;
    triples_.pop_back();
  }
}

// ------------------------------------------------------------ growing image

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
    const Triple at = stack_.back();
    stack_.pop_back();
    if (at.position == n && relation_.final[at.state] && side.finalP(at.node)) return true;
    for (const CompiledTransducer::Arc& arc : relation_.row(at.state)) {
      ticker.tick();
      std::uint32_t next = at.position;
      if (arc.output != SymbolTable::kEpsilon) {
        if (at.position == n || wordIds_[at.position] != arc.output) continue;
        ++next;
      }
      side.step(at.node, arc.input, [&](std::uint32_t node) { visit(next, arc.target, node); });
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
