// Internal helpers of the finite-language module: a flat, append-only store
// in which the trie and the minimal acyclic automaton are grown before being
// turned into an ADFA once, and the bookkeeping of default state names.
//
// The store keeps states in creation order and their transitions in one edge
// arena (a linked list per state, in insertion order), so growing a state
// costs no heap allocation of its own. Removing a state only marks it; the
// final ADFA keeps the surviving states in creation order, which is the
// numbering successive single-state deletions would give.
// Not part of the public interface. Tested through tests/library/fl_language_test.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fa/fa_base.h"

namespace orvex {
class ADFA;
}

namespace orvex::detail {

// The default names ("0", "1", ...) of an automaton whose states are all
// default-named: a new state gets the smallest number k >= the current number
// of states that no state holds. Names of removed states become free again.
class DefaultNames {
 public:
  // Reserves and returns the name number of a new state when `live` states
  // exist.
  std::uint64_t take(std::uint64_t live);
  // Frees the name number of a removed state.
  void release(std::uint64_t name);

 private:
  // Smallest clear bit at or after `from`, growing the bit sets as needed.
  std::uint64_t firstFree(std::uint64_t from);

  std::vector<std::uint64_t> used_;  // bit k set: name k is held
  std::vector<std::uint64_t> full_;  // bit w set: every bit of used_[w] is set
};

// Symbols numbered in order of first use.
class SymbolNumbers {
 public:
  std::uint32_t id(const std::string& symbol);
  const std::string& symbol(std::uint32_t id) const { return symbols_[id]; }
  std::size_t count() const { return symbols_.size(); }

 private:
  std::unordered_map<std::string, std::uint32_t> ids_;  // symbol -> id
  std::vector<std::string> symbols_;                    // id -> symbol
};

class AcyclicBuilder {
 public:
  static constexpr std::uint32_t None = UINT32_MAX;

  struct Edge {
    std::uint32_t symbol;  // id in symbols()
    std::uint32_t target;  // a state of the store
    std::uint32_t next;    // next edge of the same state, or None
  };

  // Room for that many states and edges, so growing never copies.
  void reserve(std::size_t states, std::size_t edges);
  // Appends a state (default name, not final) and returns it; OrvexGeneralError
  // when the store would exceed 2^32 - 1 states.
  std::uint32_t addState();
  // Marks the state as removed and frees its name. Its edges are left behind.
  void removeState(std::uint32_t state);
  // Appends the transition state -symbol-> target; the caller ensures the
  // state has none on that symbol yet.
  void addEdge(std::uint32_t state, std::uint32_t symbol, std::uint32_t target);
  // The target of the state on the symbol, or None.
  std::uint32_t find(std::uint32_t state, std::uint32_t symbol) const;
  bool hasEdges(std::uint32_t state) const { return states_[state].last != None; }
  // The most recently added edge of a state that has one.
  Edge& lastEdge(std::uint32_t state) { return edges_[states_[state].last]; }
  std::uint32_t firstEdge(std::uint32_t state) const { return states_[state].first; }
  const Edge& edge(std::uint32_t index) const { return edges_[index]; }
  void setFinal(std::uint32_t state) { states_[state].final = true; }
  bool finalP(std::uint32_t state) const { return states_[state].final; }
  SymbolNumbers& symbols() { return symbols_; }

  // The ADFA of the surviving states in creation order, with their default
  // names; its alphabet is `sigma` plus every symbol numbered here, state 0
  // is initial.
  std::shared_ptr<ADFA> build(const SymbolSet& sigma) const;

 private:
  struct State {
    std::uint32_t first = None;  // first edge, or None
    std::uint32_t last = None;   // last edge, or None
    std::uint64_t name = 0;      // default name number
    bool final = false;
    bool removed = false;
  };

  std::vector<State> states_;  // in creation order
  std::vector<Edge> edges_;    // every edge ever added; edges of removed states stay unused
  std::uint64_t live_ = 0;     // states not removed
  DefaultNames names_;
  SymbolNumbers symbols_;
};

}  // namespace orvex::detail
