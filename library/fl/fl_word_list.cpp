// The flat word list and its minimal acyclic automaton (see word_list.h).
//
// The words are sorted by their symbol numbers, which puts a word right after
// the words it shares the longest prefix with and a prefix before its
// extensions. Adding a word in that order first closes the part of the
// previous word's path below the prefix the two share: bottom-up, each open
// state is either an equal registered state (same finality, same arcs; its
// targets are registered already) or becomes one. Then the rest of the word
// opens a new path. A state is registered once and never changes, so the
// registered states live in two flat arrays and a hash table of their numbers.
// Tested by tests/library/fl_word_list_test.cpp.
#include "fl/word_list.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "common/errors.h"

namespace orvex {

namespace {

struct Arc {
  std::uint32_t symbol;
  std::uint32_t target;
  bool operator==(const Arc&) const = default;
};

constexpr std::uint32_t kPending = UINT32_MAX;  // target of an open state's last arc: the next open state
constexpr std::uint32_t kFree = UINT32_MAX;     // an empty slot of the register

// Appends to a vector, charging its growth before it allocates.
template <typename T>
void pushCharged(std::vector<T>& items, const T& item, MemoryCharge& charge) {
  if (items.size() == items.capacity()) {
    const std::size_t more = std::max<std::size_t>(items.capacity(), 64);
    charge.add(more * sizeof(T));
    items.reserve(items.capacity() + more);
  }
  items.push_back(item);
}

class MinimalBuilder {
 public:
  explicit MinimalBuilder(MemoryCharge& charge) : charge_(charge), path_(1) { growTable(1024); }

  // Adds a word not smaller than the previous one; an equal word changes nothing.
  void add(std::span<const std::uint32_t> word) {
    const std::size_t shared = sharedPrefix(word);
    if (started_ && shared == word.size() && shared == previous_.size()) return;
    started_ = true;
    closeDownTo(shared);
    for (std::size_t k = shared; k < word.size(); ++k) {
      ticker_.tick();
      path_[k].arcs.push_back(Arc{word[k], kPending});
      openNext(k + 1);
    }
    path_[word.size()].final = true;
    previous_.assign(word.begin(), word.end());
  }

  // Registers the open path; gives the number of the initial state.
  std::uint32_t finish() {
    closeDownTo(0);
    return registered(path_[0]);
  }

  bool started() const { return started_; }
  std::size_t size() const { return finals_.size(); }
  bool finalP(std::uint32_t state) const { return finals_[state]; }
  std::span<const Arc> arcsOf(std::uint32_t state) const {
    return {arcs_.data() + firstArc_[state], arcs_.data() + firstArc_[state + 1]};
  }

 private:
  struct Open {
    std::vector<Arc> arcs;  // increasing symbols; the last one leads to the next open state
    bool final = false;
  };

  std::size_t sharedPrefix(std::span<const std::uint32_t> word) const {
    const std::size_t most = std::min(word.size(), previous_.size());
    std::size_t k = 0;
    while (k < most && word[k] == previous_[k]) ++k;
    return k;
  }

  // Makes path_[depth] an empty open state, keeping its arc vector's room.
  void openNext(std::size_t depth) {
    if (depth == path_.size()) {
      charge_.add(sizeof(Open));
      path_.emplace_back();
    }
    path_[depth].arcs.clear();
    path_[depth].final = false;
    open_ = depth + 1;
  }

  // Registers the open states deeper than `depth`, deepest first.
  void closeDownTo(std::size_t depth) {
    for (; open_ > depth + 1; --open_) {
      const std::uint32_t state = registered(path_[open_ - 1]);
      path_[open_ - 2].arcs.back().target = state;
    }
  }

  // The registered state equal to the open one, registering it when new.
  std::uint32_t registered(const Open& state) {
    const std::uint64_t hash = hashOf(state);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    for (; slots_[at] != kFree; at = (at + 1) & mask) {
      if (equal(slots_[at], state)) return slots_[at];
    }
    if (finals_.size() >= kFree - 1) throw OrvexGeneralError("Finite language too large for one automaton");
    const auto number = static_cast<std::uint32_t>(finals_.size());
    slots_[at] = number;
    pushCharged(finals_, static_cast<char>(state.final), charge_);
    for (const Arc& arc : state.arcs) pushCharged(arcs_, arc, charge_);
    pushCharged(firstArc_, static_cast<std::uint32_t>(arcs_.size()), charge_);
    if (2 * finals_.size() > slots_.size()) growTable(2 * slots_.size());
    return number;
  }

  static std::uint64_t hashOf(const Open& state) { return hashOf(state.final, state.arcs); }
  static std::uint64_t hashOf(bool final, std::span<const Arc> arcs) {
    std::uint64_t h = final ? 0x9e3779b97f4a7c15ULL : 0x7f4a7c159e3779b9ULL;
    for (const Arc& arc : arcs) {
      h = (h ^ ((std::uint64_t{arc.symbol} << 32) | arc.target)) * 0xff51afd7ed558ccdULL;
      h ^= h >> 33;
    }
    return h * 0xc4ceb9fe1a85ec53ULL;
  }

  bool equal(std::uint32_t state, const Open& open) const {
    if (static_cast<bool>(finals_[state]) != open.final) return false;
    const std::span<const Arc> arcs = arcsOf(state);
    return std::equal(arcs.begin(), arcs.end(), open.arcs.begin(), open.arcs.end());
  }

  // Rebuilds the table at `count` slots (a power of two, at most half full).
  void growTable(std::size_t count) {
    charge_.add(count * sizeof(std::uint32_t));
    slots_.assign(count, kFree);
    const std::size_t mask = count - 1;
    for (std::uint32_t state = 0; state < finals_.size(); ++state) {
      std::size_t at = static_cast<std::size_t>(hashOf(finals_[state] != 0, arcsOf(state))) & mask;
      while (slots_[at] != kFree) at = (at + 1) & mask;
      slots_[at] = state;
    }
  }

  MemoryCharge& charge_;
  std::vector<Open> path_;                  // path_[k]: the open state after k symbols of the previous word
  std::size_t open_ = 1;                    // path_[0 .. open_) are open
  std::vector<std::uint32_t> previous_;     // the previous word
  bool started_ = false;                    // whether a word was added
  std::vector<char> finals_;                // registered state -> final
  std::vector<std::uint32_t> firstArc_{0};  // registered state s owns arcs_[firstArc_[s], firstArc_[s + 1])
  std::vector<Arc> arcs_;                   // the registered states' arcs, state after state
  std::vector<std::uint32_t> slots_;        // registered states by hash; kFree when empty
  WorkTicker ticker_;                       // one unit per symbol added
};

}  // namespace

WordList::WordList() { charge_.add(sizeof(ofCharacter_)); }

std::uint32_t WordList::numberOf(const std::string& symbol) {
  const auto [at, added] = numbers_.emplace(symbol, static_cast<std::uint32_t>(texts_.size()));
  if (added) {
    charge_.add(2 * symbol.size() + 96);
    texts_.push_back(symbol);
  }
  return at->second;
}

void WordList::growSymbols() {
  const std::size_t more = std::max<std::size_t>(symbols_.capacity(), 1024);
  charge_.add(more * sizeof(std::uint32_t));
  symbols_.reserve(symbols_.capacity() + more);
}

void WordList::addSymbol(const std::string& symbol) {
  if (symbol.size() == 1) return addSymbol(symbol[0]);
  if (symbols_.size() == symbols_.capacity()) growSymbols();
  symbols_.push_back(numberOf(symbol));
}

void WordList::addSymbol(char symbol) {
  std::uint32_t& known = ofCharacter_[static_cast<unsigned char>(symbol)];
  if (known == 0) known = numberOf(std::string(1, symbol)) + 1;
  if (symbols_.size() == symbols_.capacity()) growSymbols();
  symbols_.push_back(known - 1);
}

void WordList::endWord() { pushCharged(ends_, symbols_.size(), charge_); }

std::shared_ptr<ADFA> WordList::minimalADFA() const {
  MemoryCharge charge;
  const auto wordAt = [&](std::size_t k) {
    const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
    return std::span<const std::uint32_t>(symbols_.data() + begin, ends_[k] - begin);
  };
  charge.add(ends_.size() * sizeof(std::size_t));
  std::vector<std::size_t> order(ends_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  WorkTicker ticker;
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    ticker.tick();
    const auto a = wordAt(x);
    const auto b = wordAt(y);
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
  });

  MinimalBuilder builder(charge);
  for (std::size_t k : order) builder.add(wordAt(k));
  auto adfa = std::make_shared<ADFA>();
  adfa->Sigma.insert(texts_.begin(), texts_.end());
  if (!builder.started()) return adfa;
  const std::uint32_t root = builder.finish();

  // The root is registered last: numbering from the end makes it state 0.
  const std::size_t n = builder.size();
  const auto indexOf = [&](std::uint32_t state) { return n - 1 - state; };
  std::vector<StateName> names;
  names.reserve(n);
  for (std::size_t i = 0; i < n; ++i) names.emplace_back(std::to_string(i));
  adfa->_setStates(std::move(names));
  adfa->delta.resize(n);
  for (std::uint32_t state = 0; state < n; ++state) {
    ticker.tick();
    DFAStateDelta& row = adfa->delta[indexOf(state)];
    for (const Arc& arc : builder.arcsOf(state)) row.push_back(SymbolTarget{texts_[arc.symbol], indexOf(arc.target)});
  }
  for (std::uint32_t state = n; state-- > 0;) {
    if (builder.finalP(state)) adfa->Final.insert(adfa->Final.end(), indexOf(state));
  }
  adfa->setInitial(indexOf(root));
  adfa->Minimal = true;
  return adfa;
}

}  // namespace orvex
