// The coverage automaton of a language L for a transducer T, stepped a set at
// a time, and the two questions asked of it (see coverage.h).
//
// Its states are numbered in four blocks: L's states p; the image pairs
// (t, p), where T has read a word of L up to p on its input tape and written
// the coverage word on its output tape; the inverse pairs, the same with the
// tapes exchanged; and, for the addable-word search, the states of the
// universe. A pair joins a set only when it can still reach a final pair
// (live pairs), which never changes what a set covers. Two kinds of pair are
// never stored: one whose transducer state can write no more symbols (every
// path from it reads nothing of the coverage word, so it covers exactly the
// empty word, as it is live: a mark stands for it), and one that covers every
// word (a final pair whose transducer state loops on every symbol without
// moving the language: a set holding it is dropped, as nothing beyond it can
// be added). The first keeps the sets of prefix-like transducers small, the
// second cuts the search under every word of L for suffix-like ones.
//
// A transducer state whose arcs all loop on it is closed; the scattered
// subword and superword relations live in such states, and their sets would
// otherwise hold most of L. On a finite L, a pair (t, p) with t closed and
// deleting every symbol of L (reading it, writing nothing) stands for itself
// and every pair (t, q) below it, which it covers: its moves on a symbol are
// found by walking down from p to the first arcs that read it, not by
// listing what lies below; a pair below another such pair in the same set is
// dropped. A pair (t, q) with t closed and inserting every symbol (writing
// it, reading nothing) covers no more than the pairs (t, p) of all the arcs
// q -> p together, when q is not final, so it is dropped from a set holding
// them all.
// Tested by tests/library/decide_maximality_test.cpp.
#include "decide/coverage.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>

#include "common/symbols.h"
#include "decide/bit_matrix.h"
#include "decide/compiled.h"
#include "decide/cover_lengths.h"
#include "decide/length_bounds.h"
#include "decide/live_pairs.h"
#include "decide/operands.h"
#include "decide/reverse_arcs.h"
#include "decide/subset_search.h"
#include "decide/state_sets.h"

namespace orvex::decide {

namespace {

constexpr std::uint32_t kNoRank = UINT32_MAX;
// The sets the first, depth-first look may store before the breadth-first
// search goes on without a length bound.
constexpr std::size_t kQuickSets = std::size_t{1} << 16;
// The mark of a set that covers the empty word through a pair left out.
constexpr std::uint32_t kCoversEmpty = UINT32_MAX - 1;

// The image side writes the coverage word on T's output tape and reads L on
// its input tape; the inverse side the other way round.
enum class Side { Image, Inverse };

std::uint32_t written(const CompiledTransducer::Arc& arc, Side side) {
  return side == Side::Image ? arc.output : arc.input;
}
std::uint32_t read(const CompiledTransducer::Arc& arc, Side side) {
  return side == Side::Image ? arc.input : arc.output;
}

// The symbols the coverage words range over, ordered by their text, and each
// symbol id's rank in that order (kNoRank for other symbols).
struct Alphabet {
  std::vector<std::uint32_t> ids;
  std::vector<std::uint32_t> rank;

  Alphabet(std::vector<std::uint32_t> chosen, const SymbolTable& symbols) : ids(std::move(chosen)) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::sort(ids.begin(), ids.end(),
              [&](std::uint32_t x, std::uint32_t y) { return symbols.text(x) < symbols.text(y); });
    rank.assign(symbols.size(), kNoRank);
    for (std::uint32_t r = 0; r < ids.size(); ++r) rank[ids[r]] = r;
  }
  std::uint32_t rankOf(std::uint32_t id) const { return id < rank.size() ? rank[id] : kNoRank; }
  std::string wordOf(const std::vector<std::uint32_t>& ranks, const SymbolTable& symbols) const {
    std::string text;
    for (std::uint32_t r : ranks) text += symbols.text(ids[r]);
    return text.empty() ? Epsilon : text;
  }
};

// The states of the language's automaton at which `label` leads from p:
// p itself for Epsilon.
template <class F>
void forTargets(const CompiledAutomaton& language, std::uint32_t p, std::uint32_t label, F&& f) {
  if (label == SymbolTable::kEpsilon) {
    f(p);
    return;
  }
  for (const CompiledAutomaton::Arc& arc : language.on(p, label)) f(arc.target);
}

// Transducer states from which the side writes no symbol any more.
std::vector<char> silentStates(const CompiledTransducer& transducer, Side side) {
  const std::size_t n = transducer.size();
  const ReverseArcs<std::uint32_t> into = sourcesByTarget(transducer);
  std::vector<char> speaks(n, 0);
  std::vector<std::uint32_t> work;
  for (std::uint32_t t = 0; t < n; ++t) {
    for (const auto& arc : transducer.row(t)) {
      if (written(arc, side) != SymbolTable::kEpsilon && !speaks[t]) {
        speaks[t] = 1;
        work.push_back(t);
      }
    }
  }
  while (!work.empty()) {  // each state enters once
    const std::uint32_t t = work.back();
    work.pop_back();
    for (std::uint32_t s : into.into(t)) {
      if (!speaks[s]) {
        speaks[s] = 1;
        work.push_back(s);
      }
    }
  }
  std::vector<char> silent(n);
  for (std::size_t t = 0; t < n; ++t) silent[t] = !speaks[t];
  return silent;
}

// Final transducer states that loop on every alphabet symbol, writing it
// while reading nothing: with a final language state they cover every word.
std::vector<char> universalStates(const CompiledTransducer& transducer, Side side, const Alphabet& alphabet) {
  std::vector<char> universal(transducer.size(), 0);
  std::vector<char> loops(alphabet.ids.size());
  for (std::uint32_t t = 0; t < transducer.size(); ++t) {
    if (!transducer.final[t]) continue;
    std::fill(loops.begin(), loops.end(), 0);
    std::size_t count = 0;
    for (const auto& arc : transducer.row(t)) {
      if (arc.target != t || read(arc, side) != SymbolTable::kEpsilon) continue;
      const std::uint32_t r = alphabet.rankOf(written(arc, side));
      if (r != kNoRank && !loops[r]) {
        loops[r] = 1;
        ++count;
      }
    }
    universal[t] = count == alphabet.ids.size();
  }
  return universal;
}

// The symbols the side writes on the arcs of the input product of T with L
// as given (every state, useful or not, and its Epsilon arcs): part of the
// alphabet of words that can be added. Pairs reachable from the initial
// pairs; an arc of T reading nothing meets L standing still or taking an
// Epsilon arc, and an Epsilon arc of L meets T standing still.
void addWrittenSymbols(const CompiledTransducer& transducer, const CompiledAutomaton& rows, Side side,
                       std::vector<std::uint32_t>& into, MemoryCharge& charge) {
  BitMatrix seen(transducer.size(), rows.size(), charge);  // (t, p) -> entered
  std::vector<std::pair<std::uint32_t, std::uint32_t>> work;  // each pair enters once
  const auto enter = [&](std::uint32_t t, std::uint32_t p) {
    if (seen.set(t, p)) work.emplace_back(t, p);
  };
  for (std::uint32_t t : transducer.initial) {
    for (std::uint32_t p : rows.initial) enter(t, p);
  }
  std::vector<char> noted;
  const auto note = [&](std::uint32_t symbol) {
    if (symbol == SymbolTable::kEpsilon) return;
    if (noted.size() <= symbol) noted.resize(symbol + 1, 0);
    if (!noted[symbol]) {
      noted[symbol] = 1;
      into.push_back(symbol);
    }
  };
  WorkTicker ticker;
  while (!work.empty()) {
    const auto [t, p] = work.back();
    work.pop_back();
    for (const auto& arc : rows.on(p, SymbolTable::kEpsilon)) enter(t, arc.target);
    for (const auto& arc : transducer.row(t)) {
      ticker.tick();
      const std::uint32_t label = read(arc, side);
      if (label == SymbolTable::kEpsilon) {
        note(written(arc, side));
        enter(arc.target, p);
      }
      for (const auto& step : rows.on(p, label)) {
        note(written(arc, side));
        enter(arc.target, step.target);
      }
    }
  }
  charge.setTo(charge.bytes() - seen.bytes());
}

// Closed transducer states (every arc loops on the state) whose loops, on
// the side's two tapes, read each symbol of `symbols` (the reading side) and
// write nothing, or write each one and read nothing (the writing side).
std::vector<char> closedLoopStates(const CompiledTransducer& transducer, Side side, bool reading,
                                   const std::vector<std::uint32_t>& symbols, std::size_t symbolCount) {
  std::vector<char> marked(transducer.size(), 0);
  std::vector<char> seen(symbolCount, 0);
  for (std::uint32_t t = 0; t < transducer.size(); ++t) {
    const auto row = transducer.row(t);
    const bool closed = std::all_of(row.begin(), row.end(), [&](const auto& arc) { return arc.target == t; });
    if (!closed || symbols.empty()) continue;
    std::fill(seen.begin(), seen.end(), 0);
    for (const auto& arc : row) {
      const std::uint32_t moved = reading ? read(arc, side) : written(arc, side);
      const std::uint32_t still = reading ? written(arc, side) : read(arc, side);
      if (still == SymbolTable::kEpsilon && moved != SymbolTable::kEpsilon) seen[moved] = 1;
    }
    marked[t] = std::all_of(symbols.begin(), symbols.end(), [&](std::uint32_t x) { return seen[x] != 0; });
  }
  return marked;
}

// A set of states built by steps and closures, without repeats.
class SetBuilder {
 public:
  void clear() {
    members_.clear();
    ++generation_;
    if (generation_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), Slot{0, 0});
      generation_ = 1;
    }
  }
  // Adds x; true when it was not there.
  bool add(std::uint32_t x) {
    if (2 * (members_.size() + 1) > stamps_.size()) grow();
    std::size_t at = slotOf(x);
    if (stamps_[at].generation == generation_) return false;
    stamps_[at] = Slot{x, generation_};
    members_.push_back(x);
    return true;
  }
  std::vector<std::uint32_t>& members() { return members_; }
  bool contains(std::uint32_t x) const {
    return !stamps_.empty() && stamps_[slotOf(x)].generation == generation_;
  }

 private:
  struct Slot {
    std::uint32_t key;
    std::uint32_t generation;
  };
  std::size_t slotOf(std::uint32_t x) const {
    const std::size_t mask = stamps_.size() - 1;
    std::size_t at = (x * 0x9e3779b1u) & mask;
    while (stamps_[at].generation == generation_ && stamps_[at].key != x) at = (at + 1) & mask;
    return at;
  }
  void grow() {
    stamps_.assign(std::max<std::size_t>(64, 4 * stamps_.size()), Slot{0, 0});
    generation_ = 1;
    for (std::uint32_t x : members_) stamps_[slotOf(x)] = Slot{x, generation_};
  }
  std::vector<std::uint32_t> members_;  // in order of addition
  std::vector<Slot> stamps_;            // open addressing; a slot of an older generation is empty
  std::uint32_t generation_ = 1;        // the current set's stamp
};

// The coverage automaton (see the top of the file).
class CoverageAutomaton {
 public:
  // `operands` holds the relation and the language (compiled from
  // `language`), and outlives the coverage.
  CoverageAutomaton(Operands& operands, const FA& language, const FA* universe, bool symmetric)
      : charge_(operands.charge),
        symbols_(operands.symbols),
        language_(operands.automaton),
        transducer_(operands.transducer),
        into_(operands.intoAutomaton),
        symmetric_(symmetric) {
    MemoryCharge& charge = charge_;
    if (universe != nullptr) universe_ = compileLanguage(*universe, symbols_, charge);
    hasUniverse_ = universe != nullptr;
    alphabet_.emplace(alphabetOf(language, charge), symbols_);
    live_[0] = &operands.live(Tape::Input);
    if (!symmetric_) live_[1] = &operands.live(Tape::Output);
    remaining_ = remainingLengths(language_);
    charge.add(remaining_.size() * sizeof(LengthRange));
    const bool finite = longestWord(language_, remaining_).has_value();
    std::vector<std::uint32_t> used;
    for (const auto& arc : language_.arcs) used.push_back(arc.symbol);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (Side side : {Side::Image, Side::Inverse}) {
      silent_[index(side)] = silentStates(transducer_, side);
      universal_[index(side)] = universalStates(transducer_, side, *alphabet_);
      deleting_[index(side)].assign(transducer_.size(), 0);
      inserting_[index(side)].assign(transducer_.size(), 0);
      if (!finite) continue;  // the pairs below may lie above as well
      deleting_[index(side)] = closedLoopStates(transducer_, side, true, used, symbols_.size());
      inserting_[index(side)] = closedLoopStates(transducer_, side, false, alphabet_->ids, symbols_.size());
      // A state doing both would let two pairs drop each other.
      for (std::size_t t = 0; t < transducer_.size(); ++t) {
        if (deleting_[index(side)][t]) inserting_[index(side)][t] = 0;
      }
    }
    walkStamp_.assign(language_.size(), 0);
    charge.add(language_.size() * sizeof(std::uint32_t));
    const std::uint64_t n = language_.size();
    const std::uint64_t pairs = transducer_.size() * n;
    imageBase_ = n;
    inverseBase_ = n + pairs;
    universeBase_ = n + 2 * pairs;
    if (universeBase_ + universe_.size() >= kCoversEmpty) throw MemoryBudgetExceeded();
  }

  std::uint32_t symbols() const { return static_cast<std::uint32_t>(alphabet_->ids.size()); }
  std::string wordOf(const std::vector<std::uint32_t>& ranks) const { return alphabet_->wordOf(ranks, symbols_); }

  bool start(std::vector<std::uint32_t>& out) {
    buildDepth_ = 0;
    builder_.clear();
    coversEmpty_ = coversAll_ = false;
    for (std::uint32_t p : language_.initial) admit(static_cast<std::uint32_t>(p));
    for (std::uint32_t t : transducer_.initial) {
      for (std::uint32_t p : language_.initial) {
        admitPair(Side::Image, t, p);
        if (!symmetric_) admitPair(Side::Inverse, t, p);
      }
    }
    for (std::uint32_t u : universe_.initial) admit(static_cast<std::uint32_t>(universeBase_ + u));
    return finish(out);
  }

  // From now on, leave out of sets what covers no word of at most `length`
  // symbols in all (see cover_lengths.h): a word that long is known to be
  // addable. Nothing is left out when the tables would be too large.
  void boundLength(std::size_t length) {
    const std::uint64_t pairs = std::uint64_t{transducer_.size()} * language_.size();
    if (pairs > (std::uint64_t{1} << 26)) return;
    lengthBound_ = length;
    for (Side side : {Side::Image, Side::Inverse}) {
      if (side == Side::Inverse && symmetric_) continue;
      coverLengths_[index(side)].emplace(transducer_, language_, into_, side == Side::Image, charge_);
    }
  }

  template <class F>
  void successors(std::span<const std::uint32_t> set, std::uint32_t depth, F&& f) {
    buildDepth_ = depth;
    moves_.clear();
    for (std::uint32_t x : set) collectMoves(x);
    std::sort(moves_.begin(), moves_.end());
    auto next = moves_.begin();
    std::vector<std::uint32_t> out;
    for (std::uint32_t r = 0; r < symbols(); ++r) {
      builder_.clear();
      coversEmpty_ = coversAll_ = false;
      for (; next != moves_.end() && next->first == r; ++next) admit(next->second);
      const bool keep = finish(out);
      f(r, out, keep);
    }
  }

  // The set reached on the symbol of that rank; false when it covers every
  // word (there is no universe here).
  bool successor(std::span<const std::uint32_t> set, std::uint32_t rank, std::vector<std::uint32_t>& out) {
    moves_.clear();
    for (std::uint32_t x : set) collectMoves(x);
    builder_.clear();
    coversEmpty_ = coversAll_ = false;
    for (const auto& [r, target] : moves_) {
      if (r == rank) admit(target);
    }
    return finish(out);
  }

  // The rank of a symbol's text; kNoRank outside the alphabet.
  std::uint32_t rankOfText(const std::string& text) {
    if (rankByText_.empty()) {
      for (std::uint32_t r = 0; r < alphabet_->ids.size(); ++r) rankByText_.emplace(symbols_.text(alphabet_->ids[r]), r);
    }
    const auto at = rankByText_.find(text);
    return at == rankByText_.end() ? kNoRank : at->second;
  }

  bool uncovered(std::span<const std::uint32_t> set) const {
    bool admitted = !hasUniverse_;
    for (std::uint32_t x : set) {
      if (coveringP(x)) return false;
      if (x >= universeBase_ && x != kCoversEmpty && universe_.final[x - universeBase_]) admitted = true;
    }
    return admitted;
  }

 private:
  static std::size_t index(Side side) { return side == Side::Image ? 0 : 1; }

  std::vector<std::uint32_t> alphabetOf(const FA& language, MemoryCharge& charge) {
    std::vector<std::uint32_t> ids;
    for (const std::string& symbol : language.Sigma) ids.push_back(symbols_.idOf(symbol));
    for (const auto& arc : language_.arcs) ids.push_back(arc.symbol);
    std::vector<char> known(symbols_.size(), 0);
    for (std::uint32_t id : ids) known[id] = 1;
    std::optional<CompiledAutomaton> rows;  // L as given, read when needed
    for (Side side : {Side::Image, Side::Inverse}) {
      if (side == Side::Inverse && symmetric_) continue;
      const bool writesOthers = std::any_of(transducer_.arcs.begin(), transducer_.arcs.end(), [&](const auto& arc) {
        const std::uint32_t s = written(arc, side);
        return s != SymbolTable::kEpsilon && !known[s];
      });
      if (!writesOthers) continue;
      if (!rows) rows = readLanguageRows(language, symbols_, charge);
      addWrittenSymbols(transducer_, *rows, side, ids, charge);
    }
    return ids;
  }

  std::uint32_t pairNumber(Side side, std::uint32_t t, std::uint32_t p) const {
    const std::uint64_t base = side == Side::Image ? imageBase_ : inverseBase_;
    return static_cast<std::uint32_t>(base + std::uint64_t{t} * language_.size() + p);
  }

  // Takes a pair into the set being built, as stated at the top of the file.
  void admitPair(Side side, std::uint32_t t, std::uint32_t p) {
    if (!live_[index(side)]->live(t, p)) return;
    if (coverLengths_[index(side)] && tooFar(coverLengths_[index(side)]->at(t, p))) return;
    if (silent_[index(side)][t]) {
      coversEmpty_ = true;
      return;
    }
    if (universal_[index(side)][t] && language_.final[p]) {
      coversAll_ = true;
      return;
    }
    admit(pairNumber(side, t, p));
  }

  void admit(std::uint32_t x) {
    if (x < imageBase_ && tooFar(remaining_[x].low)) return;
    if (builder_.add(x)) ticker_.tick();
  }

  // Whether a state covering nothing shorter than `shortest` symbols is
  // beyond the length bound, in the set being built.
  bool tooFar(std::int64_t shortest) const {
    return lengthBound_ != SIZE_MAX && buildDepth_ + static_cast<std::uint64_t>(shortest) > lengthBound_;
  }

  // Closes the set under the moves that write nothing, sorts it and adds the
  // mark; false when the set covers every word or leaves the universe.
  bool finish(std::vector<std::uint32_t>& out) {
    std::vector<std::uint32_t>& members = builder_.members();
    for (std::size_t k = 0; k < members.size() && !coversAll_; ++k) closeFrom(members[k]);
    if (coversAll_) return false;
    out.clear();
    for (std::uint32_t x : members) {
      if (!coveredByNeighbour(x)) out.push_back(x);
    }
    std::sort(out.begin(), out.end());
    // Universe states come last, just before the mark.
    if (hasUniverse_ && (out.empty() || out.back() < universeBase_)) return false;
    if (coversEmpty_) out.push_back(kCoversEmpty);
    return true;
  }

  void closeFrom(std::uint32_t x) {
    if (x < imageBase_ || x >= universeBase_) return;
    const Side side = x < inverseBase_ ? Side::Image : Side::Inverse;
    const std::uint64_t offset = x - (side == Side::Image ? imageBase_ : inverseBase_);
    const auto t = static_cast<std::uint32_t>(offset / language_.size());
    const auto p = static_cast<std::uint32_t>(offset % language_.size());
    if (deleting_[index(side)][t]) return;  // the pair stands for its closure
    for (const auto& arc : transducer_.row(t)) {
      if (written(arc, side) != SymbolTable::kEpsilon) continue;
      forTargets(language_, p, read(arc, side), [&](std::uint32_t q) { admitPair(side, arc.target, q); });
    }
  }

  // Whether the set being built holds a pair that covers all x covers (see
  // the top of the file).
  bool coveredByNeighbour(std::uint32_t x) const {
    if (x < imageBase_ || x >= universeBase_) return false;
    const Side side = x < inverseBase_ ? Side::Image : Side::Inverse;
    const std::uint64_t offset = x - (side == Side::Image ? imageBase_ : inverseBase_);
    const auto t = static_cast<std::uint32_t>(offset / language_.size());
    const auto p = static_cast<std::uint32_t>(offset % language_.size());
    if (inserting_[index(side)][t] && !language_.final[p] && language_.rowStart[p] != language_.rowStart[p + 1]) {
      const auto row = language_.row(p);
      return std::all_of(row.begin(), row.end(),
                         [&](const auto& arc) { return builder_.contains(pairNumber(side, t, arc.target)); });
    }
    if (deleting_[index(side)][t]) {
      for (std::uint32_t k = into_.start[p]; k < into_.start[p + 1]; ++k) {
        if (builder_.contains(pairNumber(side, t, into_.arcs[k].source))) return true;
      }
    }
    return false;
  }

  // The moves of a pair standing for its closure under deletion: an arc of t
  // reading r leads from the first arcs reading r below p (deeper ones lead
  // below those); one reading nothing stays at p.
  template <class F>
  void forClosureTargets(std::uint32_t p, std::uint32_t r, F&& f) {
    if (r == SymbolTable::kEpsilon) {
      f(p);
      return;
    }
    if (++walkClock_ == 0) {
      std::fill(walkStamp_.begin(), walkStamp_.end(), 0);
      walkClock_ = 1;
    }
    walk_.assign(1, p);
    walkStamp_[p] = walkClock_;
    while (!walk_.empty()) {  // each state enters once per walk
      const std::uint32_t d = walk_.back();
      walk_.pop_back();
      for (const auto& arc : language_.row(d)) {
        ticker_.tick();
        if (arc.symbol == r) {
          f(arc.target);
        } else if (walkStamp_[arc.target] != walkClock_) {
          walkStamp_[arc.target] = walkClock_;
          walk_.push_back(arc.target);
        }
      }
    }
  }

  void collectMoves(std::uint32_t x) {
    ticker_.tick();
    if (x == kCoversEmpty) return;
    if (x < imageBase_) {
      for (const auto& arc : language_.row(x)) addMove(arc.symbol, arc.target);
      return;
    }
    if (x >= universeBase_) {
      for (const auto& arc : universe_.row(x - static_cast<std::uint32_t>(universeBase_))) {
        addMove(arc.symbol, static_cast<std::uint32_t>(universeBase_ + arc.target));
      }
      return;
    }
    const Side side = x < inverseBase_ ? Side::Image : Side::Inverse;
    const std::uint64_t offset = x - (side == Side::Image ? imageBase_ : inverseBase_);
    const auto t = static_cast<std::uint32_t>(offset / language_.size());
    const auto p = static_cast<std::uint32_t>(offset % language_.size());
    for (const auto& arc : transducer_.row(t)) {
      const std::uint32_t symbol = written(arc, side);
      if (symbol == SymbolTable::kEpsilon) continue;
      const std::uint32_t r = alphabet_->rankOf(symbol);
      if (r == kNoRank) continue;
      const auto move = [&](std::uint32_t q) {
        ticker_.tick();
        if (live_[index(side)]->live(arc.target, q)) moves_.emplace_back(r, pairNumber(side, arc.target, q));
      };
      if (deleting_[index(side)][t]) {
        forClosureTargets(p, read(arc, side), move);
      } else {
        forTargets(language_, p, read(arc, side), move);
      }
    }
  }

  void addMove(std::uint32_t symbol, std::uint32_t target) {
    const std::uint32_t r = alphabet_->rankOf(symbol);
    if (r != kNoRank) moves_.emplace_back(r, target);
  }

  // Whether the state alone covers the empty word.
  bool coveringP(std::uint32_t x) const {
    if (x == kCoversEmpty) return true;
    if (x < imageBase_) return language_.final[x] != 0;
    if (x >= universeBase_) return false;
    const std::uint64_t offset = x - (x < inverseBase_ ? imageBase_ : inverseBase_);
    const auto t = static_cast<std::uint32_t>(offset / language_.size());
    const auto p = static_cast<std::uint32_t>(offset % language_.size());
    // A pair standing for its closure reaches a final state of L below p.
    const bool deleting = deleting_[index(x < inverseBase_ ? Side::Image : Side::Inverse)][t];
    return transducer_.final[t] && (deleting || language_.final[p]);
  }

  MemoryCharge& charge_;                        // the operands' charge, for tables built later
  SymbolTable& symbols_;                        // the operands' symbols
  const CompiledAutomaton& language_;           // L, reduced
  const CompiledTransducer& transducer_;        // T
  const IncomingArcs& into_;                    // L's arcs by target
  std::vector<LengthRange> remaining_;          // L state -> lengths of the words still to read
  CompiledAutomaton universe_;                  // the words allowed; no state when absent
  bool hasUniverse_ = false;                    // a universe was given
  bool symmetric_;                              // T is its own inverse: no inverse pairs
  std::optional<Alphabet> alphabet_;            // the symbols of coverage words
  const LivePairs* live_[2] = {};               // live pairs of the image and the inverse side
  std::vector<char> silent_[2];                 // per side: transducer states that write no more
  std::vector<char> universal_[2];              // per side: transducer states that cover everything
  std::vector<char> deleting_[2];               // per side: closed states deleting every symbol of L (finite L only)
  std::vector<char> inserting_[2];              // per side: closed states inserting every symbol (finite L only)
  std::size_t lengthBound_ = SIZE_MAX;          // the length of a word known to be addable, once known
  std::optional<CoverLengths> coverLengths_[2];  // per side, once bounded: shortest covered lengths
  std::uint32_t buildDepth_ = 0;                // symbols read to the set being built
  std::vector<std::uint32_t> walkStamp_;        // L state -> the walk that last entered it
  std::uint32_t walkClock_ = 0;                 // the current walk
  std::vector<std::uint32_t> walk_;             // states of the current walk not yet left
  std::uint64_t imageBase_ = 0;                 // first image pair number
  std::uint64_t inverseBase_ = 0;               // first inverse pair number
  std::uint64_t universeBase_ = 0;              // first universe state number
  SetBuilder builder_;                          // the set being built
  bool coversEmpty_ = false;                    // the set being built holds a pair left out for covering Epsilon
  bool coversAll_ = false;                      // the set being built covers every word
  std::vector<std::pair<std::uint32_t, std::uint32_t>> moves_;  // (rank, target) of one set's moves
  std::unordered_map<std::string, std::uint32_t> rankByText_;   // symbol text -> rank, once asked
  WorkTicker ticker_;
};

}  // namespace

std::optional<std::string> uncoveredWordW(const SFT& relation, const FA& language, const FA* universe,
                                          bool symmetric) {
  Operands operands(relation, language);
  CoverageAutomaton coverage(operands, language, universe, symmetric);
  MemoryCharge& charge = operands.charge;
  // A quick depth-first look for any addable word bounds the length of the
  // shortest one, which lets the breadth-first search leave out what only
  // covers longer words. It also answers alone when nothing can be added.
  SearchLimits quick;
  quick.sets = kQuickSets;
  const SearchOutcome first = searchUncovered(coverage, SearchOrder::DepthFirst, charge, quick);
  if (!first.gaveUp && !first.word) return std::nullopt;
  SearchLimits bounded;
  if (first.word) {
    bounded.length = first.word->size();
    coverage.boundLength(bounded.length);
  }
  const SearchOutcome shortest = searchUncovered(coverage, SearchOrder::BreadthFirst, charge, bounded);
  if (!shortest.word) return std::nullopt;
  return coverage.wordOf(*shortest.word);
}

}  // namespace orvex::decide

namespace orvex::decide {

// Membership in the coverage: the word is followed through the coverage
// automaton a set at a time. Sets and their steps are kept, so draws sharing
// a prefix share its work (a lazily built deterministic automaton); past a
// bound on what they hold the kept sets are dropped and built again.
struct CoverageMembership::Checks {
  static constexpr std::uint32_t kUnknown = UINT32_MAX;
  static constexpr std::uint32_t kCoversAll = UINT32_MAX - 1;
  static constexpr std::size_t kMostSets = std::size_t{1} << 18;

  Checks(std::shared_ptr<Operands> compiled, const FA& language, bool symmetric)
      : operands(std::move(compiled)), coverage(*operands, language, nullptr, symmetric) {
    restart();
  }

  void restart() {
    sets.reset();  // its charge is given back before the new one is taken
    sets.emplace(charge);
    steps.clear();
    std::vector<std::uint32_t> set;
    bool added = false;
    start = coverage.start(set) ? sets->insert(set, StateSets::kNone, 0, added) : kCoversAll;
    steps.assign(coverage.symbols(), kUnknown);
  }

  std::uint32_t step(std::uint32_t from, std::uint32_t rank) {
    std::uint32_t& known = steps[std::size_t{from} * coverage.symbols() + rank];
    if (known != kUnknown) return known;
    const auto members = sets->members(from);
    current.assign(members.begin(), members.end());
    bool added = false;
    const std::uint32_t to = coverage.successor(current, rank, next) ? sets->insert(next, from, rank, added) : kCoversAll;
    if (added) steps.resize(steps.size() + coverage.symbols(), kUnknown);
    steps[std::size_t{from} * coverage.symbols() + rank] = to;
    return to;
  }

  std::shared_ptr<Operands> operands;     // the relation and the language
  CoverageAutomaton coverage;             // L, T(L) and T^-1(L)
  MemoryCharge charge;                    // the kept sets
  std::optional<StateSets> sets;          // the sets met so far
  std::vector<std::uint32_t> steps;       // set * symbols + rank -> set, kUnknown or kCoversAll
  std::uint32_t start = 0;                // the start set, or kCoversAll
  std::vector<std::uint32_t> current;     // scratch: the set being left
  std::vector<std::uint32_t> next;        // scratch: the set being entered
  std::vector<std::uint32_t> ranks;       // scratch: the word's symbol ranks
};

CoverageMembership::CoverageMembership(const SFT& relation, const FA& language, bool symmetric)
    : CoverageMembership(std::make_shared<Operands>(relation, language), language, symmetric) {}

CoverageMembership::CoverageMembership(std::shared_ptr<Operands> operands, const FA& language, bool symmetric)
    : checks_(std::make_unique<Checks>(std::move(operands), language, symmetric)) {}

CoverageMembership::~CoverageMembership() = default;

bool CoverageMembership::coversP(const std::vector<std::string>& word) {
  Checks& c = *checks_;
  c.ranks.clear();
  for (const std::string& symbol : word) {
    const std::uint32_t rank = c.coverage.rankOfText(symbol);
    if (rank == kNoRank) return false;  // a word over other symbols is covered by nothing
    c.ranks.push_back(rank);
  }
  if (c.sets->size() > Checks::kMostSets) c.restart();
  std::uint32_t at = c.start;
  for (std::uint32_t rank : c.ranks) {
    if (at == Checks::kCoversAll) return true;
    at = c.step(at, rank);
  }
  return at == Checks::kCoversAll || !c.coverage.uncovered(c.sets->members(at));
}

}  // namespace orvex::decide
