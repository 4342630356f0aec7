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
// Tested by tests/library/decide_maximality_test.cpp.
#include "decide/coverage.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "common/symbols.h"
#include "decide/compiled.h"
#include "decide/live_pairs.h"
#include "decide/subset_search.h"
#include "decide/word_checks.h"

namespace orvex::decide {

namespace {

constexpr std::uint32_t kNoRank = UINT32_MAX;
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
  std::vector<std::vector<std::uint32_t>> into(n);
  std::vector<char> speaks(n, 0);
  std::vector<std::uint32_t> work;
  for (std::uint32_t t = 0; t < n; ++t) {
    for (const auto& arc : transducer.row(t)) {
      into[arc.target].push_back(t);
      if (written(arc, side) != SymbolTable::kEpsilon && !speaks[t]) {
        speaks[t] = 1;
        work.push_back(t);
      }
    }
  }
  while (!work.empty()) {  // each state enters once
    const std::uint32_t t = work.back();
    work.pop_back();
    for (std::uint32_t s : into[t]) {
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
// (pairs reachable from the initial pairs): part of the alphabet of words
// that can be added.
void addWrittenSymbols(const CompiledTransducer& transducer, const CompiledAutomaton& language, Side side,
                       std::vector<std::uint32_t>& into, MemoryCharge& charge) {
  const std::uint64_t width = language.size();
  const std::uint64_t pairs = transducer.size() * width;
  charge.add(pairs / 8 + 8);
  std::vector<std::uint64_t> seen(pairs / 64 + 1, 0);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> work;  // each pair enters once
  const auto enter = [&](std::uint32_t t, std::uint32_t p) {
    const std::uint64_t bit = t * width + p;
    if ((seen[bit >> 6] >> (bit & 63)) & 1) return;
    seen[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    work.emplace_back(t, p);
  };
  for (std::uint32_t t : transducer.initial) {
    for (std::uint32_t p : language.initial) enter(t, p);
  }
  std::vector<char> noted;
  WorkTicker ticker;
  while (!work.empty()) {
    const auto [t, p] = work.back();
    work.pop_back();
    for (const auto& arc : transducer.row(t)) {
      ticker.tick();
      forTargets(language, p, read(arc, side), [&](std::uint32_t q) {
        const std::uint32_t symbol = written(arc, side);
        if (symbol != SymbolTable::kEpsilon) {
          if (noted.size() <= symbol) noted.resize(symbol + 1, 0);
          if (!noted[symbol]) {
            noted[symbol] = 1;
            into.push_back(symbol);
          }
        }
        enter(arc.target, q);
      });
    }
  }
  charge.setTo(charge.bytes() - pairs / 8 - 8);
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
  CoverageAutomaton(const SFT& relation, const FA& language, const FA* universe, bool symmetric,
                    MemoryCharge& charge)
      : language_(compileLanguage(language, symbols_, charge)),
        transducer_(compileTransducer(relation, symbols_, charge)),
        symmetric_(symmetric) {
    if (universe != nullptr) universe_ = compileLanguage(*universe, symbols_, charge);
    hasUniverse_ = universe != nullptr;
    alphabet_.emplace(alphabetOf(language, charge), symbols_);
    const IncomingArcs into = incomingArcs(language_, charge);
    live_[0].emplace(transducer_, language_, into, Tape::Input, charge);
    if (!symmetric_) live_[1].emplace(transducer_, language_, into, Tape::Output, charge);
    for (Side side : {Side::Image, Side::Inverse}) {
      silent_[index(side)] = silentStates(transducer_, side);
      universal_[index(side)] = universalStates(transducer_, side, *alphabet_);
    }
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

  template <class F>
  void successors(std::span<const std::uint32_t> set, F&& f) {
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
    for (Side side : {Side::Image, Side::Inverse}) {
      if (side == Side::Inverse && symmetric_) continue;
      const bool writesOthers = std::any_of(transducer_.arcs.begin(), transducer_.arcs.end(), [&](const auto& arc) {
        const std::uint32_t s = written(arc, side);
        return s != SymbolTable::kEpsilon && !known[s];
      });
      if (writesOthers) addWrittenSymbols(transducer_, language_, side, ids, charge);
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
    if (builder_.add(x)) ticker_.tick();
  }

  // Closes the set under the moves that write nothing, sorts it and adds the
  // mark; false when the set covers every word or leaves the universe.
  bool finish(std::vector<std::uint32_t>& out) {
    std::vector<std::uint32_t>& members = builder_.members();
    for (std::size_t k = 0; k < members.size() && !coversAll_; ++k) closeFrom(members[k]);
    if (coversAll_) return false;
    out.assign(members.begin(), members.end());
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
    for (const auto& arc : transducer_.row(t)) {
      if (written(arc, side) != SymbolTable::kEpsilon) continue;
      forTargets(language_, p, read(arc, side), [&](std::uint32_t q) { admitPair(side, arc.target, q); });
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
      forTargets(language_, p, read(arc, side), [&](std::uint32_t q) {
        ticker_.tick();
        if (live_[index(side)]->live(arc.target, q)) moves_.emplace_back(r, pairNumber(side, arc.target, q));
      });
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
    return transducer_.final[t] && language_.final[p];
  }

  SymbolTable symbols_;
  CompiledAutomaton language_;                  // L, reduced
  CompiledTransducer transducer_;               // T
  CompiledAutomaton universe_;                  // the words allowed; no state when absent
  bool hasUniverse_ = false;                    // a universe was given
  bool symmetric_;                              // T is its own inverse: no inverse pairs
  std::optional<Alphabet> alphabet_;            // the symbols of coverage words
  std::optional<LivePairs> live_[2];            // live pairs of the image and the inverse side
  std::vector<char> silent_[2];                 // per side: transducer states that write no more
  std::vector<char> universal_[2];              // per side: transducer states that cover everything
  std::uint64_t imageBase_ = 0;                 // first image pair number
  std::uint64_t inverseBase_ = 0;               // first inverse pair number
  std::uint64_t universeBase_ = 0;              // first universe state number
  SetBuilder builder_;                          // the set being built
  bool coversEmpty_ = false;                    // the set being built holds a pair left out for covering Epsilon
  bool coversAll_ = false;                      // the set being built covers every word
  std::vector<std::pair<std::uint32_t, std::uint32_t>> moves_;  // (rank, target) of one set's moves
  WorkTicker ticker_;
};

}  // namespace

std::optional<std::string> uncoveredWordW(const SFT& relation, const FA& language, const FA* universe,
                                          bool symmetric) {
  MemoryCharge charge;
  CoverageAutomaton coverage(relation, language, universe, symmetric, charge);
  const auto ranks = uncoveredWord(coverage, SearchOrder::BreadthFirst, charge);
  if (!ranks) return std::nullopt;
  return coverage.wordOf(*ranks);
}

}  // namespace orvex::decide

namespace orvex::decide {

// Membership in the coverage: the word is in L, or the relation (or its
// inverse) relates a word of L to it; each image test is a pruned depth-first
// search over (position in the word, transducer state, language state).
struct CoverageMembership::Checks {
  Checks(const SFT& relation, const FA& language, bool symmetric)
      : image(relation, 0, &language), inverse(symmetric ? nullptr : makeInverse(relation, language)) {}

  static std::unique_ptr<GrowingImage> makeInverse(const SFT& relation, const FA& language) {
    return std::make_unique<GrowingImage>(*relation.inverse(), 0, &language);
  }

  GrowingImage image;                      // L on the relation's input tape
  std::unique_ptr<GrowingImage> inverse;   // L on its output tape; null for a symmetric relation
};

CoverageMembership::CoverageMembership(const SFT& relation, const FA& language, bool symmetric)
    : checks_(std::make_unique<Checks>(relation, language, symmetric)) {}

CoverageMembership::~CoverageMembership() = default;

bool CoverageMembership::coversP(const std::vector<std::string>& word) {
  if (checks_->image.codeHoldsP(word) || checks_->image.imageHoldsP(word)) return true;
  return checks_->inverse && checks_->inverse->imageHoldsP(word);
}

}  // namespace orvex::decide
