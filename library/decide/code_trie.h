// The words of a code that grows one word at a time, as an integer trie, and
// the live pairs of a transducer reading the trie on its input tape, kept up
// to date as words are added.
//
// Adding a word creates the nodes of its new suffix only, and its live pairs
// are found by walking back from its last node: a pair is marked once in the
// trie's whole life, so growing a code of N words of length L costs time and
// memory linear in N * L. Everything is charged to the memory budget of the
// thread that built it.
// Tested by tests/library/decide_construct_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/budget.h"
#include "decide/bit_matrix.h"
#include "decide/compiled.h"
#include "decide/reverse_arcs.h"

namespace orvex::decide {

class CodeTrie {
 public:
  static constexpr std::uint32_t kRoot = 0;
  static constexpr std::uint32_t kNone = UINT32_MAX;

  CodeTrie();

  // The child of the node along the symbol, or kNone.
  std::uint32_t child(std::uint32_t node, std::uint32_t symbol) const {
    for (std::uint32_t c = nodes_[node].firstChild; c != kNone; c = nodes_[c].nextSibling) {
      if (nodes_[c].symbol == symbol) return c;
    }
    return kNone;
  }
  bool finalP(std::uint32_t node) const { return nodes_[node].final; }
  std::uint32_t parent(std::uint32_t node) const { return nodes_[node].parent; }
  // The symbol on the edge into the node (meaningless for the root).
  std::uint32_t symbol(std::uint32_t node) const { return nodes_[node].symbol; }
  std::uint32_t depth(std::uint32_t node) const { return nodes_[node].depth; }
  std::size_t size() const { return nodes_.size(); }
  std::size_t wordCount() const { return words_; }
  // The length all words share; none when there is no word or lengths differ.
  std::optional<std::size_t> commonLength() const { return mixedLengths_ ? std::nullopt : commonLength_; }

  bool containsP(std::span<const std::uint32_t> word) const;
  // Adds the word and returns its last node; false when it was there already.
  std::pair<std::uint32_t, bool> add(std::span<const std::uint32_t> word);

 private:
  struct Node {
    std::uint32_t symbol;       // label of the edge from the parent
    std::uint32_t parent;       // kNone for the root
    std::uint32_t firstChild;   // kNone for a leaf
    std::uint32_t nextSibling;  // next child of the same parent, kNone for the last
    std::uint32_t depth;        // length of the path from the root
    bool final;                 // a word ends here
  };

  std::vector<Node> nodes_;                  // node 0 is the root; a child comes after its parent
  std::size_t words_ = 0;                    // words added (distinct)
  std::optional<std::size_t> commonLength_;  // length of the first word added
  bool mixedLengths_ = false;                // some word has another length
  MemoryCharge charge_;                      // the node table
};

// The pairs (transducer state, trie node) from which the transducer can reach
// a final state while its input tape reads a path from the node to a word's
// end. Call wordAdded after each word added to the trie.
class TrieLivePairs {
 public:
  TrieLivePairs(const CompiledTransducer& transducer, const CodeTrie& trie);

  bool live(std::uint32_t transducerState, std::uint32_t node) const {
    return node < bits_.rows() && bits_.test(node, transducerState);
  }
  // Marks the pairs the word ending at `last` makes live.
  void wordAdded(std::uint32_t last);

 private:
  bool mark(std::uint32_t t, std::uint32_t node);

  MemoryCharge charge_;                          // bits_ and the incoming arcs
  const CompiledTransducer& transducer_;         // outlives this
  const CodeTrie& trie_;                         // outlives this
  BitMatrix bits_;                               // (node, transducer state) -> live; a row per trie node covered
  ReverseArcs<CompiledTransducer::Arc> into_;    // incoming arcs by target, `target` holding the source
  std::vector<std::pair<std::uint32_t, std::uint32_t>> stack_;  // pairs marked, not yet walked back from
};

}  // namespace orvex::decide
