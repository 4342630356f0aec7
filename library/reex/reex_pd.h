// The partial-derivative (Antimirov) automaton of an expression, built on a
// shared expression graph (DAG) in which every subexpression and every
// derivative term exists once.
//
// Graph nodes are hash-consed: equal operands give the same node, and union,
// intersection and shuffle nodes are shared regardless of operand order. Each
// node's linear form (symbol -> set of partial derivatives) is computed once.
// Nodes are made without their form and queued (diff2do); the queue is
// drained in creation order, so the operands of a node, which are always
// older, have their forms before it does. This also gives the concatenations
// under a star (whose form needs the star's own form) the delay they need, and
// keeps every construction free of recursion.
//
// A chain of concatenations in the expression (however it is parenthesized)
// becomes one right-nested chain x1 (x2 (... xn)) of graph nodes, so the
// derivatives of a chain are its own suffixes. Built left-nested, as the parser
// groups it, a chain of n distinct factors would make a new term for every
// suffix: a quadratic number of nodes.
//
// Beyond the classical rules, the graph has nodes for complement (derivative
// by c: the complement of the union of the operand's c-derivatives, for every
// symbol of the alphabet), and builds unary shuffle as the shuffle of a node
// with itself, @sigmaS and @sigmaP from the alphabet's symbols, and powers as
// concatenation chains.
// Tested by tests/library/reex_pd_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/symbols.h"
#include "reex/reex.h"

namespace orvex {

class NFA;

// Node numbers of the graph; 0 is the empty word, 1 the empty set.
using DNodeId = std::size_t;
inline constexpr DNodeId NoDNode = static_cast<DNodeId>(-1);

// The derivatives of one symbol in a linear form.
struct DerivativeSet {
  std::uint32_t symbol;          // index into DAG::symbols()
  std::vector<DNodeId> targets;  // increasing, without repetitions; 0 = nothing left to read
};
// A linear form: symbols in the order in which they were first entered.
using LinearForm = std::vector<DerivativeSet>;

struct DNode {
  ExpressionCode op;       // ID_SYMB, ID_DISJ, ID_CONC, ID_STAR, ID_OPTION, ID_CONJ, ID_SHUFFLE,
                           // ID_NOT, ID_EPSILON or ID_EMPTYSET
  DNodeId arg1 = NoDNode;  // first operand; none for atoms and the two constants
  DNodeId arg2 = NoDNode;  // second operand of the two-operand kinds
  bool ewp = false;        // whether the node's language holds the empty word
  bool formReady = false;  // whether the linear form has been computed
  DNodeId formOf;          // node whose `diff` is this node's form (an option shares its operand's)
  LinearForm diff;         // the linear form, when formOf is the node itself
};

class DAG {
 public:
  // Builds the graph of `reg`; root() is the node of the whole expression.
  explicit DAG(const RegExp& reg);

  DNodeId root() const { return root_; }
  // Number of nodes, also the next free node number.
  std::size_t count() const { return table_.size(); }
  const DNode& node(DNodeId n) const { return table_.at(n); }
  // The linear form of a node.
  const LinearForm& form(DNodeId n) const { return table_[table_.at(n).formOf].diff; }
  const std::string& symbol(std::uint32_t id) const { return symbols_.at(id); }
  // The node of each atom, by symbol.
  const std::map<std::string, DNodeId>& leafs() const { return leafs_; }
  // The expression's alphabet, or null when it has none.
  const SymbolSetPtr& Sigma() const { return sigma_; }

  // The automaton: states named by node number, from the root (index 0)
  // through the linear forms; finals are the nodes with the empty word.
  std::shared_ptr<orvex::NFA> NFA() const;

  // Node constructors: shortcuts first, then an existing node with the same
  // kind and operands, else a new node whose form is queued.
  DNodeId getAtomIdx(const std::string& symbol);
  DNodeId getDisjIdx(DNodeId a, DNodeId b);
  DNodeId getConcatIdx(DNodeId a, DNodeId b);
  DNodeId getStarIdx(DNodeId a);
  DNodeId getOptionIdx(DNodeId a);
  DNodeId getConjIdx(DNodeId a, DNodeId b);
  DNodeId getShuffleIdx(DNodeId a, DNodeId b);
  DNodeId getNotIdx(DNodeId a);

 private:
  struct Key {
    ExpressionCode op;
    DNodeId a;
    DNodeId b;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
  };

  DNodeId findOrMake(ExpressionCode op, DNodeId a, DNodeId b, bool ewp);
  // The union of a set of nodes, folded in increasing order (empty set: node 1).
  DNodeId unionOf(const std::vector<DNodeId>& nodes);
  std::uint32_t symbolId(const std::string& symbol);

  // Computes the forms of queued nodes, oldest first, until none is queued.
  void resolvePending();
  void computeForm(DNodeId n);
  LinearForm catLF(DNodeId l, DNodeId r);
  LinearForm plusLF(const LinearForm& f, const LinearForm& g) const;
  LinearForm interLF(DNodeId a, DNodeId b);
  LinearForm shuffleLF(DNodeId a, DNodeId b);
  LinearForm notLF(DNodeId a);

  // Walks the tree operands first and maps each node to a graph node.
  DNodeId build(const RegExp& reg);
  DNodeId buildNode(const RegExp& e, const std::vector<DNodeId>& operands);
  // The union of the atoms of the alphabet's symbols (the empty set when none).
  DNodeId sigmaUnion();
  DNodeId powerOf(DNodeId a, std::size_t count);
  const SymbolSet& universe();

  std::deque<DNode> table_;                          // node number -> node; references stay valid
  std::unordered_map<Key, DNodeId, KeyHash> index_;  // (kind, operands) -> node, for sharing
  std::map<std::string, DNodeId> leafs_;             // symbol -> atom node
  std::deque<DNodeId> diff2do_;                      // nodes whose form is pending, oldest first
  std::vector<std::string> symbols_;                 // interned symbols, by id
  std::unordered_map<std::string, std::uint32_t> symbolIds_;  // symbol -> id
  SymbolSetPtr sigma_;                               // the root's alphabet, or null
  std::optional<SymbolSet> universe_;                // alphabet of complements and @sigmaS/@sigmaP
  const RegExp* expression_ = nullptr;               // the tree, while the graph is built
  DNodeId root_ = NoDNode;                           // node of the whole expression
};

}  // namespace orvex
