// The trie and the minimal acyclic automaton of a finite language.
//
// Both grow in the flat store of fl_builder.h, reading the words in their
// sorted order. The minimal automaton uses the incremental
// replace-or-register construction: after each word, the part of the
// previous word's path that no later word can extend is final, so its
// states are either merged into an equivalent registered state (same
// finality, same transitions) or registered themselves. That part is
// processed bottom-up from an explicit list of the states along it.
// Tested by tests/library/fl_language_test.cpp.
#include <vector>

#include "common/errors.h"
#include "common/budget.h"
#include "fl/fl.h"
#include "fl/fl_builder.h"

namespace orvex {

namespace {

using detail::AcyclicBuilder;


// The register of finished states, keyed by finality and transitions.
// Registered states never change afterwards, so their keys can be read from
// the store whenever needed. Open addressing over a flat array of (hash,
// state) slots: a lookup touches the store only on a full hash match.
class Register {
 public:
  explicit Register(const AcyclicBuilder& store) : store_(store), slots_(1024) {}

  // The registered state equivalent to `state`, or None after registering
  // `state` itself.
  std::uint32_t findOrAdd(std::uint32_t state) {
    const std::uint64_t hash = keyHash(state);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    for (; slots_[at].state != AcyclicBuilder::None; at = (at + 1) & mask) {
      if (slots_[at].hash == hash && sameKey(slots_[at].state, state)) return slots_[at].state;
    }
    slots_[at] = Slot{hash, state};
    if (++count_ * 2 > slots_.size()) grow();
    return AcyclicBuilder::None;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t state = AcyclicBuilder::None;  // None: the slot is free
  };

  std::uint64_t keyHash(std::uint32_t state) const {
    std::uint64_t h = store_.finalP(state) ? 0x9e3779b97f4a7c15ULL : 0x7f4a7c159e3779b9ULL;
    for (std::uint32_t e = store_.firstEdge(state); e != AcyclicBuilder::None; e = store_.edge(e).next) {
      const AcyclicBuilder::Edge& edge = store_.edge(e);
      h = (h ^ ((std::uint64_t{edge.symbol} << 32) | edge.target)) * 0xff51afd7ed558ccdULL;
      h ^= h >> 33;
    }
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
  }

  // Equal finality and the same (symbol, target) list. Transitions of a
  // state are added in increasing symbol order, so equal maps are equal lists.
  bool sameKey(std::uint32_t a, std::uint32_t b) const {
    if (store_.finalP(a) != store_.finalP(b)) return false;
    std::uint32_t ea = store_.firstEdge(a);
    std::uint32_t eb = store_.firstEdge(b);
    while (ea != AcyclicBuilder::None && eb != AcyclicBuilder::None) {
      const AcyclicBuilder::Edge& x = store_.edge(ea);
      const AcyclicBuilder::Edge& y = store_.edge(eb);
      if (x.symbol != y.symbol || x.target != y.target) return false;
      ea = x.next;
      eb = y.next;
    }
    return ea == eb;
  }

  // Doubles the table; at most half full, so probes stay short.
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.state == AcyclicBuilder::None) continue;
      std::size_t at = static_cast<std::size_t>(slot.hash) & mask;
      while (slots_[at].state != AcyclicBuilder::None) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  const AcyclicBuilder& store_;
  std::vector<Slot> slots_;  // size a power of two
  std::size_t count_ = 0;    // occupied slots
};

// Finishes the last-child path below `state`, bottom-up: each child is
// replaced by an equivalent registered state (and removed) or registered.
// The greatest symbol of a state is its newest transition, since words
// arrive sorted.
void replaceOrRegister(AcyclicBuilder& store, Register& registered, std::uint32_t state,
                       std::vector<std::uint32_t>& path) {
  path.assign(1, state);  // one entry per symbol of the previous word at most
  while (store.hasEdges(path.back())) path.push_back(store.lastEdge(path.back()).target);
  for (std::size_t j = path.size() - 1; j-- > 0;) {
    const std::uint32_t child = path[j + 1];
    const std::uint32_t equivalent = registered.findOrAdd(child);
    if (equivalent != AcyclicBuilder::None) {
      store.lastEdge(path[j]).target = equivalent;
      store.removeState(child);
    }
  }
}

// Follows the word from the initial state as far as transitions exist;
// returns the state reached and the number of symbols read.
std::pair<std::uint32_t, std::size_t> longestPrefix(const AcyclicBuilder& store, const std::vector<std::uint32_t>& ids) {
  std::uint32_t state = 0;
  std::size_t read = 0;
  while (read < ids.size()) {
    const std::uint32_t next = store.find(state, ids[read]);
    if (next == AcyclicBuilder::None) break;
    state = next;
    ++read;
  }
  return {state, read};
}

// Appends a chain of new states for ids[from..] and makes its end final.
void appendChain(AcyclicBuilder& store, std::uint32_t state, const std::vector<std::uint32_t>& ids, std::size_t from) {
  for (std::size_t k = from; k < ids.size(); ++k) {
    const std::uint32_t next = store.addState();
    store.addEdge(state, ids[k], next);
    state = next;
  }
  store.setFinal(state);
}

// Room for the trie of the words: one state and one edge per symbol at most.
void reserveForWords(AcyclicBuilder& store, const WordSet& words) {
  std::size_t symbols = 0;
  for (const Word& word : words) symbols += word.size();
  store.reserve(symbols + 1, symbols);
}

void symbolIds(AcyclicBuilder& store, const Word& word, std::vector<std::uint32_t>& ids) {
  ids.clear();
  for (const std::string& symbol : word) ids.push_back(store.symbols().id(symbol));
}

}  // namespace

std::shared_ptr<ADFA> FL::trieFA() const {
  AcyclicBuilder store;
  reserveForWords(store, Words);
  store.addState();
  std::vector<std::uint32_t> ids;
  WorkTicker ticker;
  for (const Word& word : Words) {
    ticker.tick(word.size() + 1);
    symbolIds(store, word, ids);
    const auto [state, read] = longestPrefix(store, ids);
    appendChain(store, state, ids, read);
  }
  return store.build(Sigma);
}

std::shared_ptr<ADFA> FL::MADFA() const {
  if (Words.size() == 1 && Words.begin()->size() == 0) {
    AcyclicBuilder store;
    store.setFinal(store.addState());
    std::shared_ptr<ADFA> single = store.build(Sigma);
    single->Minimal = true;
    return single;
  }
  AcyclicBuilder store;
  reserveForWords(store, Words);
  store.addState();
  Register registered(store);
  std::vector<std::uint32_t> ids;
  std::vector<std::uint32_t> path;
  WorkTicker ticker;
  for (const Word& word : Words) {
    ticker.tick(word.size() + 1);
    symbolIds(store, word, ids);
    const auto [state, read] = longestPrefix(store, ids);
    if (store.hasEdges(state)) replaceOrRegister(store, registered, state, path);
    appendChain(store, state, ids, read);
  }
  // The initial state must have a transition to finish; without words it
  // has none.
  if (!store.hasEdges(0)) throw OrvexGeneralError("Something unexpected in _last_child(0)");
  replaceOrRegister(store, registered, 0, path);
  std::shared_ptr<ADFA> minimal = store.build(Sigma);
  minimal->Minimal = true;
  return minimal;
}

}  // namespace orvex
