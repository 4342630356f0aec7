// The partial-derivative (Antimirov) automaton of an expression, built on a
// shared expression graph (DAG) in which every subexpression and every
// derivative term exists once.
//
// Graph nodes are hash-consed: equal operands give the same node, and union,
// intersection and shuffle nodes are shared regardless of operand order. A
// chain of concatenations in the expression (however it is parenthesized)
// becomes one right-nested chain x1 (x2 (... xn)), so the derivatives of a
// chain are its own suffixes.
//
// Linear forms are computed on demand, once per node, and only for the nodes
// the automaton reaches and those their forms need. The part of a
// concatenation's form that comes from its left operand, catLF(g, r) = the
// derivatives of g followed by r, is computed on g's structure with r as the
// continuation: catLF(x y, r) = catLF(x, y r) (+ catLF(y, r) when x has the
// empty word), catLF(x*, r) = catLF(x, x* r), catLF(a, r) = {a: r}. Derivative
// terms are thus made by putting a subexpression in front of an existing
// continuation, one node each, and never by copying a chain; catLF is
// memoized per pair (g, r). Each form needs only forms and catLF parts of
// older operands, so the needs are acyclic and are met with an explicit stack.
// Nested stars (((a)*a)*a...)*a of depth n make O(n^2) nodes and form entries,
// as many as the automaton has transitions.
//
// Beyond the classical rules, the graph has nodes for complement (derivative
// by c: the complement of the union of the operand's c-derivatives, for every
// symbol of the alphabet), and builds unary shuffle as the shuffle of a node
// with itself, @sigmaS and @sigmaP from the alphabet's symbols, and powers as
// concatenation chains.
//
// The graph charges the bytes it holds (nodes, forms, index entries, the
// automaton's states and arcs) to the thread's memory budget and checks for
// interruption per unit of work (node made, derivative term visited, arc
// added), so exponential expressions such as nested unary shuffles stop with
// MemoryBudgetExceeded or Interrupted.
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

#include "common/budget.h"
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

// Index of a linear form in the graph's store of forms.
using FormId = std::size_t;
inline constexpr FormId NoForm = static_cast<FormId>(-1);

struct DNode {
  ExpressionCode op;       // ID_SYMB, ID_DISJ, ID_CONC, ID_STAR, ID_OPTION, ID_CONJ, ID_SHUFFLE,
                           // ID_NOT, ID_EPSILON or ID_EMPTYSET
  DNodeId arg1 = NoDNode;  // first operand; none for atoms and the two constants
  DNodeId arg2 = NoDNode;  // second operand of the two-operand kinds
  bool ewp = false;        // whether the node's language holds the empty word
  bool letters = false;    // whether the node is an atom or a union of atoms: all its derivatives are 0
  FormId form = NoForm;    // the node's linear form once computed; an option shares its
                           // operand's, a star and a concatenation may share a catLF part
};

class DAG {
 public:
  // Builds the graph of `reg`; root() is the node of the whole expression.
  explicit DAG(const RegExp& reg);

  DNodeId root() const { return root_; }
  // Number of nodes, also the next free node number.
  std::size_t count() const { return table_.size(); }
  const DNode& node(DNodeId n) const { return table_.at(n); }
  // The linear form of a node, computed (with whatever it needs) when first asked.
  const LinearForm& form(DNodeId n);
  const std::string& symbol(std::uint32_t id) const { return symbols_.at(id); }
  // The node of each atom, by symbol.
  const std::map<std::string, DNodeId>& leafs() const { return leafs_; }
  // The expression's alphabet, or null when it has none.
  const SymbolSetPtr& Sigma() const { return sigma_; }

  // The automaton: states named by node number, from the root (index 0)
  // through the linear forms; finals are the nodes with the empty word.
  std::shared_ptr<orvex::NFA> NFA();

  // Node constructors: shortcuts first, then an existing node with the same
  // kind and operands, else a new node (its form is computed when needed).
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
  // A form to compute: the linear form of node `a`, or catLF(a, b).
  struct Need {
    bool cat;
    DNodeId a;
    DNodeId b;
    bool operator==(const Need&) const = default;
  };

  DNodeId findOrMake(ExpressionCode op, DNodeId a, DNodeId b, bool ewp, bool letters = false);
  // The union of a set of nodes, folded in increasing order (empty set: node 1).
  DNodeId unionOf(const std::vector<DNodeId>& nodes);
  std::uint32_t symbolId(const std::string& symbol);

  // --- forms on demand (reex_pd.cpp)
  FormId ensure(Need need);
  Need formNeed(DNodeId n) const { return {false, n, NoDNode}; }
  Need catNeed(DNodeId g, DNodeId r) const;
  FormId readyId(const Need& need) const;
  // Computes the need when everything it uses is ready, else lists what is missing.
  bool tryCompute(const Need& need, std::vector<Need>& missing);
  bool tryForm(DNodeId n, std::vector<Need>& missing);
  // Doubles index_ and places every shared node again.
  void growIndex();
  bool tryCat(DNodeId g, DNodeId r, std::vector<Need>& missing);
  // The id of a ready need, or NoForm after adding it to `missing`.
  FormId require(const Need& need, std::vector<Need>& missing);
  FormId store(LinearForm form);
  void setForm(DNodeId n, FormId id);
  void setCat(DNodeId g, DNodeId r, FormId id);

  LinearForm followedBy(const LinearForm& f, DNodeId r);
  LinearForm plusLF(const LinearForm& f, const LinearForm& g);
  // The union of several forms in one pass (symbols in order of first
  // appearance along the list), so a union of many terms costs no more than
  // its parts.
  LinearForm unionLF(const std::vector<FormId>& parts);
  // The operands of the chain of unions under n, left to right; with
  // `formed`, a union whose form is known already counts as an operand.
  void unionOperands(DNodeId n, bool formed, std::vector<DNodeId>& out) const;
  LinearForm interLF(const LinearForm& f, const LinearForm& g);
  LinearForm shuffleLF(DNodeId a, DNodeId b, const LinearForm& f, const LinearForm& g);
  LinearForm notLF(const LinearForm& f);
  void sortSets(LinearForm& form);

  // --- the tree walk
  // Walks the tree operands first and maps each node to a graph node.
  DNodeId build(const RegExp& reg);
  DNodeId buildNode(const RegExp& e, const std::vector<DNodeId>& operands);
  std::vector<const RegExp*> concatFactors(const RegExp& e);
  // The union of the atoms of the alphabet's symbols (the empty set when none).
  DNodeId sigmaUnion();
  DNodeId powerOf(DNodeId a, std::size_t count);
  const SymbolSet& universe();

  std::deque<DNode> table_;                          // node number -> node; references stay valid
  std::vector<DNodeId> index_;  // (kind, operands) -> node, for sharing: open addressing over the
                                // shared nodes, keyed by their table_ entries; a power of two, at most half full
  std::size_t indexed_ = 0;     // nodes in index_
  std::deque<LinearForm> forms_;                     // computed forms by id; 0 is the empty form
  std::unordered_map<Key, FormId, KeyHash> cats_;    // (ID_CONC, g, r) -> catLF(g, r), once computed
  std::map<std::string, DNodeId> leafs_;             // symbol -> atom node
  std::vector<std::string> symbols_;                 // interned symbols, by id
  std::unordered_map<std::string, std::uint32_t> symbolIds_;  // symbol -> id
  SymbolSetPtr sigma_;                               // the root's alphabet, or null
  std::optional<SymbolSet> universe_;                // alphabet of complements and @sigmaS/@sigmaP
  const RegExp* expression_ = nullptr;               // the tree, while the graph is built
  DNodeId root_ = NoDNode;                           // node of the whole expression
  std::vector<Need> needs_;                          // stack of ensure(): needs waiting for others
  std::vector<Need> missing_;                        // needs found missing by one attempt
  MemoryCharge charge_;                              // bytes of nodes, forms and index entries
  WorkTicker ticker_;                                // interruption checks per unit of work
};

}  // namespace orvex
