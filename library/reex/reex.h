// Regular expressions: the syntax tree (RegExp and its node kinds), their
// alphabets, structural equality and hashing, rendering, and the infix parser
// str2regexp.
//
// Nodes are immutable apart from their alphabet; the empty-word flag and the
// structural hash are computed once, when a node is made, from its operands.
// Every walk over a tree (alphabet, symbols, equality, rendering, destruction)
// uses an explicit stack, so trees nested a million levels deep are safe.
// The automata of expressions are built in reex_pd.cpp and reex_nfa.cpp;
// plain lists of words skip the tree (reex_words.cpp).
// Tested by tests/library/reex_nodes_test.cpp and tests/library/reex_parser_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace orvex {

using SymbolSet = std::set<std::string>;
// An alphabet shared by the nodes of one tree; null means "absent".
using SymbolSetPtr = std::shared_ptr<const SymbolSet>;

class RegExp;
using RegExpPtr = std::shared_ptr<RegExp>;
class NFA;

// Root of every expression kind; carries nothing.
class RegularExpression {
 public:
  virtual ~RegularExpression() = default;
};

enum class RegExpKind : std::uint8_t {
  Atom,
  Epsilon,
  EmptySet,
  SigmaS,
  SigmaP,
  Disj,
  Concat,
  Shuffle,
  Conj,
  Star,
  Option,
  Compl,
  ShuffleU,
  Power,
};

class RegExp : public RegularExpression {
 public:
  ~RegExp() override;
  RegExp(const RegExp&) = delete;
  RegExp& operator=(const RegExp&) = delete;

  RegExpKind kind() const { return kind_; }
  // The symbol of an atom; empty for every other kind.
  const std::string& val() const;
  // The operand of a one-operand node (star, option, complement, unary
  // shuffle, power); null for the other kinds.
  const RegExpPtr& arg() const;
  // The alphabet of this node; null when absent.
  const SymbolSetPtr& Sigma() const { return sigma_; }
  // Whether the language of this node contains the empty word.
  bool ewp() const { return ewp_; }
  // Structural hash: equal expressions hash alike, whatever their alphabets.
  std::size_t hash() const { return hash_; }

  // Operands in order, whatever the kind: first() is arg or arg1, second() is
  // arg2 (null for one-operand nodes); both are null for atoms and constants.
  const RegExpPtr& first() const { return first_; }
  const RegExpPtr& second() const { return second_; }
  // Repetition count of a power node; 1 for every other kind.
  std::size_t pw() const;

  // Gives this node and every node below it the alphabet `symbolset` (absent
  // when nullopt). With `strict`, an alphabet missing a symbol of the
  // expression raises regexpInvalidSymbols and nothing changes.
  void setSigma(const std::optional<SymbolSet>& symbolset, bool strict = false);
  // The symbols occurring in atoms of the expression.
  SymbolSet setOfSymbols() const;
  // The expression in the infix syntax that str2regexp reads back.
  std::string str() const;

  // Same kind, same structure, and at every node alphabets that are equal or
  // of which one is absent.
  bool operator==(const RegExp& other) const;

  // An automaton without empty-word transitions for the expression, by the
  // named construction: "nfaPD" (default), "nfaPDDAG" or "nfaPDNaive".
  // Other names raise regexpInvalidMethod.
  std::shared_ptr<NFA> toNFA(const std::string& nfa_method = "nfaPD") const;
  // The partial-derivative automaton by the named method; by default
  // nfaPDNaive for @empty_set, @sigmaS and @sigmaP alone, nfaPDDAG otherwise.
  std::shared_ptr<NFA> nfaPD(const std::optional<std::string>& pdmethod = std::nullopt) const;
  // The automaton of the shared expression graph (see reex_pd.h); states are
  // named by node number.
  std::shared_ptr<NFA> nfaPDDAG() const;
  // The direct construction on the expression's own derivatives, for the
  // constants and atoms; states are named by the derivatives' renderings.
  // Other kinds raise regexpInvalidMethod.
  std::shared_ptr<NFA> nfaPDNaive() const;

 protected:
  // `val` and `pw` only feed the flag and the hash; CAtom and Power keep them,
  // which keeps the other nodes small.
  RegExp(RegExpKind kind, RegExpPtr first, RegExpPtr second, SymbolSetPtr sigma, const std::string& val = {},
         std::size_t pw = 1);

 private:
  RegExpPtr first_;     // arg of a one-operand node, arg1 of a two-operand node
  RegExpPtr second_;    // arg2 of a two-operand node, else null
  SymbolSetPtr sigma_;  // the node's alphabet, null when absent
  std::size_t hash_;    // structural hash, derived from the operands at creation
  RegExpKind kind_;
  bool ewp_;            // empty-word flag, derived from the operands at creation
};

class CAtom : public RegExp {
 public:
  explicit CAtom(std::string val, SymbolSetPtr sigma = nullptr);

 private:
  friend class RegExp;
  std::string symbol_;  // the atom's symbol
};

class SpecialConstant : public RegExp {
 protected:
  using RegExp::RegExp;
};

class CEpsilon : public SpecialConstant {
 public:
  explicit CEpsilon(SymbolSetPtr sigma = nullptr);
};

class CEmptySet : public SpecialConstant {
 public:
  explicit CEmptySet(SymbolSetPtr sigma = nullptr);
};

// All words over the node's alphabet.
class CSigmaS : public SpecialConstant {
 public:
  explicit CSigmaS(SymbolSetPtr sigma = nullptr);
};

// All non-empty words over the node's alphabet.
class CSigmaP : public SpecialConstant {
 public:
  explicit CSigmaP(SymbolSetPtr sigma = nullptr);
};

class Connective : public RegExp {
 public:
  const RegExpPtr& arg1() const { return first(); }
  const RegExpPtr& arg2() const { return second(); }

 protected:
  Connective(RegExpKind kind, RegExpPtr arg1, RegExpPtr arg2, SymbolSetPtr sigma);
};

class CDisj : public Connective {
 public:
  CDisj(RegExpPtr arg1, RegExpPtr arg2, SymbolSetPtr sigma = nullptr);
};

class CConcat : public Connective {
 public:
  CConcat(RegExpPtr arg1, RegExpPtr arg2, SymbolSetPtr sigma = nullptr);
};

class CShuffle : public Connective {
 public:
  CShuffle(RegExpPtr arg1, RegExpPtr arg2, SymbolSetPtr sigma = nullptr);
};

class CConj : public Connective {
 public:
  CConj(RegExpPtr arg1, RegExpPtr arg2, SymbolSetPtr sigma = nullptr);
};

class Unary : public RegExp {
 protected:
  Unary(RegExpKind kind, RegExpPtr arg, SymbolSetPtr sigma);
};

class CStar : public Unary {
 public:
  explicit CStar(RegExpPtr arg, SymbolSetPtr sigma = nullptr);
};

class COption : public Unary {
 public:
  explicit COption(RegExpPtr arg, SymbolSetPtr sigma = nullptr);
};

// Complement within all words over the node's alphabet.
class Compl : public Unary {
 public:
  explicit Compl(RegExpPtr arg, SymbolSetPtr sigma = nullptr);
};

// Shuffle of the operand's language with itself.
class CShuffleU : public Unary {
 public:
  explicit CShuffleU(RegExpPtr arg, SymbolSetPtr sigma = nullptr);
};

// The operand repeated pw times; never produced by the parser.
class Power : public RegExp {
 public:
  explicit Power(RegExpPtr arg, std::size_t pw = 1, SymbolSetPtr sigma = nullptr);

 private:
  friend class RegExp;
  std::size_t count_;  // number of repetitions
};

// Grammars str2regexp can read.
enum class RegExpSyntax : std::uint8_t { Infix };

// Reads an expression in the infix syntax. Without an alphabet, every node gets
// the set of the expression's own symbols; with one, setSigma(sigma, strict).
// Raises TextSyntaxError at a character that cannot begin a token and
// UnexpectedToken for tokens in an order the grammar does not allow.
RegExpPtr str2regexp(std::string_view s, RegExpSyntax parser = RegExpSyntax::Infix,
                     const std::optional<SymbolSet>& sigma = std::nullopt, bool strict = false);

class DFA;
// The minimal automaton of a text that is a plain list of words: runs of
// symbols and "@epsilon" joined by "+", blanks anywhere between tokens,
// parentheses grouping parts of a word or wrapping the whole list. Null for
// every other text, faulty ones included; str2regexp then reads it, and
// gives the same language for a list. Built without a tree, at the cost of
// a trie of the words (see reex_words.cpp).
std::shared_ptr<DFA> wordListAutomaton(std::string_view text);

// Hashing and equality of expressions held by pointer, for unordered containers.
struct RegExpPtrHash {
  std::size_t operator()(const RegExpPtr& e) const noexcept { return e ? e->hash() : 0; }
};
struct RegExpPtrEqual {
  bool operator()(const RegExpPtr& a, const RegExpPtr& b) const {
    return a == b || (a && b && *a == *b);
  }
};

}  // namespace orvex
