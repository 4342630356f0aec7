// Internal helpers of the transducer module: label quoting, label numbering
// and the flat, integer-labelled views of transducers and automata that the
// product and square loops run on, and a pair-to-state index. Not part of the
// public interface.
// Tested through tests/library/transducers_products_test.cpp and
// transducers_witness_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/budget.h"
#include "transducers/transducers.h"

namespace orvex::detail {

// A label written between single quotes, backslash and quote escaped.
std::string quotedLabel(const std::string& label);

// Numbering of the labels met by one operation: ids follow the texts' order,
// so sorting by id sorts by text.
class LabelTable {
 public:
  // Every label the operation may meet; repeats are fine.
  explicit LabelTable(std::vector<std::string> labels);
  std::uint32_t id(const std::string& label) const;  // the label must be known
  const std::string& label(std::uint32_t id) const { return labels_[id]; }
  std::size_t count() const { return labels_.size(); }
  std::uint32_t epsilon() const { return epsilon_; }

 private:
  std::vector<std::string> labels_;                     // sorted, unique; Epsilon included
  std::unordered_map<std::string, std::uint32_t> ids_;  // label -> position in labels_
  std::uint32_t epsilon_ = 0;                           // id of Epsilon
};

// The labels of a transducer's arcs (both sides) and of an automaton.
void collectLabels(const Transducer& t, std::vector<std::string>& out);
void collectLabels(const NFA& a, std::vector<std::string>& out);

// An automaton in compressed rows: state s owns groups [rowStart[s],
// rowStart[s+1]), sorted by label id; a group's targets are increasing.
struct FlatAutomaton {
  struct Group {
    std::uint32_t key;  // label id
    std::size_t begin;  // into targets
    std::size_t end;
  };
  std::vector<std::size_t> rowStart;
  std::vector<Group> groups;
  std::vector<std::size_t> targets;
};
// With epsilonLoops every state also gets s -Epsilon-> s (the copy with
// loops of the products, without copying).
FlatAutomaton flattenAutomaton(const NFA& a, const LabelTable& labels, bool epsilonLoops);

// A transducer in compressed rows grouped by one side's label ("key"): state
// s owns groups [rowStart[s], rowStart[s+1]) sorted by key id; a group's arcs
// carry the other side's label ("other") and the target, sorted by (other,
// target).
struct FlatTransducer {
  struct Arc {
    std::uint32_t other;
    std::size_t target;
  };
  struct Group {
    std::uint32_t key;
    std::size_t begin;  // into arcs
    std::size_t end;
  };
  std::vector<std::size_t> rowStart;
  std::vector<Group> groups;
  std::vector<Arc> arcs;
};
// byOutput false: groups by input, arcs carry outputs; true: the reverse.
// With epsilonLoops every state also gets s -Epsilon/Epsilon-> s.
FlatTransducer flattenTransducer(const Transducer& t, const LabelTable& labels, bool byOutput, bool epsilonLoops);

// Calls f(groupA, groupB) for every pair of groups with equal labels of two
// sorted group ranges (a merge, linear in both).
template <typename GroupA, typename GroupB, typename F>
void forEachCommonLabel(const GroupA* a, const GroupA* aEnd, const GroupB* b, const GroupB* bEnd, F&& f) {
  while (a != aEnd && b != bEnd) {
    const std::uint32_t la = a->key;
    const std::uint32_t lb = b->key;
    if (la < lb) {
      ++a;
    } else if (lb < la) {
      ++b;
    } else {
      f(*a, *b);
      ++a;
      ++b;
    }
  }
}

// Maps a pair of component indices to a result state: a dense table when the
// pair space is small, else an open-addressing hash table (linear probing,
// at most half full), which costs one or two cache lines per lookup.
class PairIndex {
 public:
  PairIndex(std::size_t left, std::size_t right);
  std::size_t find(std::size_t l, std::size_t r) const;
  void set(std::size_t l, std::size_t r, std::size_t state);

 private:
  // Small enough that products built over and over (one word at a time)
  // do not pay for clearing a large table.
  static constexpr std::size_t kDenseLimit = std::size_t{1} << 16;
  static constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};
  struct Slot {
    std::uint64_t key = kEmptyKey;  // l * width_ + r, or kEmptyKey
    std::size_t state = NoIndex;
  };
  std::size_t slotOf(std::uint64_t key) const;  // the key's slot or the empty one ending its probe
  void grow();

  std::size_t width_;                // right component count
  bool dense_;                       // table_ in use, else slots_
  std::vector<std::size_t> table_;   // l * width_ + r -> state
  std::vector<Slot> slots_;          // hash table; size a power of two
  std::size_t used_ = 0;             // occupied slots
};

// left * right, or OrvexGeneralError when it does not fit in an index.
std::size_t pairSpace(std::size_t left, std::size_t right);

// Bytes held per state of a pair-named product or of the square: its name,
// its index entry, its components and its (empty) row.
inline constexpr std::size_t kExploredPairBytes = 160;
// Bytes held per arc of a product: the two label texts and the target.
inline constexpr std::size_t kProductArcBytes = sizeof(TransducerArc);

// The automaton operand of a product as an NFA: a DFA is converted, an NFA
// used as it is; transducers and other kinds raise OrvexGeneralError
// "Incompatible objects".
std::shared_ptr<NFA> automatonOperand(const std::shared_ptr<FA>& operand);

}  // namespace orvex::detail
