// The growing integer trie of a code and its live pairs with a transducer.
//
// Children are kept as sibling lists: a code over a handful of digits has
// few children per node, and the lists cost one number per node. The live
// pairs of a new word are found backwards from its last node: an arc whose
// input is Epsilon keeps the node, an arc reading the symbol into the node
// leads to its parent. Only newly marked pairs are walked back from, so every
// pair is handled once however many words pass through it.
// Tested by tests/library/decide_construct_test.cpp.
#include "decide/code_trie.h"

#include <algorithm>

namespace orvex::decide {

namespace {

std::uint32_t index32(std::size_t index) {
  if (index >= CodeTrie::kNone) throw MemoryBudgetExceeded();
  return static_cast<std::uint32_t>(index);
}

}  // namespace

CodeTrie::CodeTrie() {
  charge_.add(sizeof(Node));
  nodes_.push_back(Node{0, kNone, kNone, kNone, 0, false});
}

bool CodeTrie::containsP(std::span<const std::uint32_t> word) const {
  std::uint32_t node = kRoot;
  for (std::uint32_t symbol : word) {
    node = child(node, symbol);
    if (node == kNone) return false;
  }
  return finalP(node);
}

std::pair<std::uint32_t, bool> CodeTrie::add(std::span<const std::uint32_t> word) {
  std::uint32_t node = kRoot;
  std::size_t k = 0;
  for (; k < word.size(); ++k) {
    const std::uint32_t next = child(node, word[k]);
    if (next == kNone) break;
    node = next;
  }
  if (k < word.size()) {
    const std::size_t more = word.size() - k;
    if (nodes_.size() + more > nodes_.capacity()) {
      const std::size_t capacity = std::max(nodes_.size() + more, 2 * nodes_.capacity());
      charge_.add((capacity - nodes_.capacity()) * sizeof(Node));
      nodes_.reserve(capacity);
    }
  }
  for (; k < word.size(); ++k) {
    const std::uint32_t fresh = index32(nodes_.size());
    nodes_.push_back(Node{word[k], node, kNone, nodes_[node].firstChild, nodes_[node].depth + 1, false});
    nodes_[node].firstChild = fresh;
    node = fresh;
  }
  if (nodes_[node].final) return {node, false};
  nodes_[node].final = true;
  ++words_;
  if (!commonLength_) {
    commonLength_ = word.size();
  } else if (*commonLength_ != word.size()) {
    mixedLengths_ = true;
  }
  return {node, true};
}

TrieLivePairs::TrieLivePairs(const CompiledTransducer& transducer, const CodeTrie& trie)
    : transducer_(transducer), trie_(trie), bits_(transducer.size(), charge_) {
  // Incoming arcs grouped by target, each keeping its labels and its source.
  into_ = reverseArcs<CompiledTransducer::Arc>(transducer.size(), [&](auto emit) {
    for (std::uint32_t s = 0; s < transducer.size(); ++s) {
      for (const CompiledTransducer::Arc& arc : transducer.row(s)) {
        emit(arc.target, CompiledTransducer::Arc{arc.input, arc.output, s});
      }
    }
  });
  charge_.add(into_.bytes());
}

bool TrieLivePairs::mark(std::uint32_t t, std::uint32_t node) {
  if (!bits_.set(node, t)) return false;
  stack_.emplace_back(t, node);
  return true;
}

void TrieLivePairs::wordAdded(std::uint32_t last) {
  bits_.growTo(trie_.size());
  if (!trie_.finalP(last)) return;
  for (std::uint32_t t = 0; t < transducer_.size(); ++t) {
    if (transducer_.final[t]) mark(t, last);
  }
  WorkTicker ticker;
  while (!stack_.empty()) {
    const auto [t, node] = stack_.back();
    stack_.pop_back();
    const bool root = node == CodeTrie::kRoot;
    for (const CompiledTransducer::Arc& arc : into_.into(t)) {
      ticker.tick();
      if (arc.input == SymbolTable::kEpsilon) {
        mark(arc.target, node);
      } else if (!root && arc.input == trie_.symbol(node)) {
        mark(arc.target, trie_.parent(node));
      }
    }
  }
}

}  // namespace orvex::decide
