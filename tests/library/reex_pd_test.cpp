// Partial-derivative automata of expressions: the node numbering of the
// shared graph, sharing and shortcuts, the choice of construction, and the
// languages of the automata checked word by word against an oracle computed
// from the expression tree.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/budget.h"
#include "common/errors.h"
#include "common/interrupt.h"
#include "fa/nfa.h"
#include "library/oracle/language_oracle.h"
#include "reex/reex.h"
#include "reex/reex_pd.h"

namespace orvex {
namespace {

// ------------------------------------------------------------ automaton shape

using NamedTransition = std::tuple<std::string, std::string, std::string>;

// Names are kept as a vector so their order, which is the state index order, is checked too.
// Finals and transitions are sets, so the order in which the automaton stores them does not
// matter.
struct Shape {
  std::vector<std::string> names;           // state names by index
  std::set<std::string> finals;             // names of the final states
  std::set<NamedTransition> transitions;    // (source, symbol, target) by name
};

// Converts every index into its state name, so two automata compare equal when their named graphs
// match, whatever the order in which their transitions are stored.
Shape shapeOf(const NFA& nfa) {
  Shape shape;
  for (const StateName& name : nfa.States()) shape.names.push_back(name.str());
  for (std::size_t f : nfa.Final) shape.finals.insert(nfa.stateName(f).str());
  for (const Transition& t : nfa.transitions()) {
    shape.transitions.insert({nfa.stateName(t.source).str(), t.label, nfa.stateName(t.target).str()});
  }
  return shape;
}

struct NumberingCase {
  const char* text;
  Shape expected;
};

// State names are node numbers of the shared graph. The @epsilon case shows node 0 is the empty
// word, which is also why every final state here is "0". "ab+ab" and "a+a" give the same shape as
// "ab" and "a", because equal subexpressions share one node. "a @empty_set" has no final state,
// and its target "1" is the empty-set node.
TEST(NfaPD, NodeNumbering) {
  const std::vector<NumberingCase> cases = {
      {"a", {{"2", "0"}, {"0"}, {{"2", "a", "0"}}}},
      {"@epsilon", {{"0"}, {"0"}, {}}},
      {"ab", {{"4", "3", "0"}, {"0"}, {{"4", "a", "3"}, {"3", "b", "0"}}}},
      {"a*", {{"3"}, {"3"}, {{"3", "a", "3"}}}},
      {"(0+1)*", {{"5"}, {"5"}, {{"5", "0", "5"}, {"5", "1", "5"}}}},
      {"a*b", {{"5", "0"}, {"0"}, {{"5", "a", "5"}, {"5", "b", "0"}}}},
      {"1*0*", {{"6", "5"}, {"6", "5"}, {{"6", "1", "6"}, {"6", "0", "5"}, {"5", "0", "5"}}}},
      {"(0+1)(0+1)",
       {{"5", "4", "0"}, {"0"}, {{"5", "0", "4"}, {"5", "1", "4"}, {"4", "0", "0"}, {"4", "1", "0"}}}},
      {"ab+ab", {{"4", "3", "0"}, {"0"}, {{"4", "a", "3"}, {"3", "b", "0"}}}},
      {"a+a", {{"2", "0"}, {"0"}, {{"2", "a", "0"}}}},
      {"a @empty_set", {{"3", "1"}, {}, {{"3", "a", "1"}}}},
  };
  // Beyond the shape, each case checks that the initial state is index 0, that there are no
  // epsilon transitions, and that the alphabet is the expression's own symbol set.
  for (const NumberingCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::shared_ptr<NFA> nfa = str2regexp(c.text)->toNFA();
    const Shape shape = shapeOf(*nfa);
    EXPECT_EQ(shape.names, c.expected.names);
    EXPECT_EQ(shape.finals, c.expected.finals);
    EXPECT_EQ(shape.transitions, c.expected.transitions);
    EXPECT_EQ(nfa->Initial, IndexSet{0});
    EXPECT_EQ(nfa->epsilon_transitions, NFA::EpsilonFlag::Free);
    // The text is parsed again here only to read its symbol set from a fresh expression.
    EXPECT_EQ(nfa->Sigma, str2regexp(c.text)->setOfSymbols());
  }
}

// With no alphabet, each constant becomes one state named after it, with no transitions. @sigmaS
// is final, so it accepts only the empty word. @sigmaP is not final, so it accepts nothing.
TEST(NfaPD, LoneConstantsUseTheDirectConstruction) {
  const auto empty = str2regexp("@empty_set")->toNFA();
  EXPECT_EQ(empty->size(), 1u);
  EXPECT_TRUE(empty->Final.empty());
  EXPECT_EQ(empty->countTransitions(), 0u);
  EXPECT_EQ(empty->stateName(0), StateName("@empty_set"));

  const auto all = str2regexp("@sigmaS")->toNFA();
  EXPECT_EQ(all->size(), 1u);
  EXPECT_EQ(all->Final, IndexSet{0});
  EXPECT_EQ(all->countTransitions(), 0u);
  const auto plus = str2regexp("@sigmaP")->toNFA();
  EXPECT_EQ(plus->size(), 1u);
  EXPECT_TRUE(plus->Final.empty());

  // With an alphabet the constants get their transitions.
  const auto over = str2regexp("@sigmaP", RegExpSyntax::Infix, SymbolSet{"a", "b"})->toNFA();
  // Over {a, b}, @sigmaP moves on any symbol to @sigmaS. @sigmaS loops on every symbol and is the
  // only final state, so the automaton accepts the nonempty words.
  EXPECT_EQ(shapeOf(*over).transitions,
            (std::set<NamedTransition>{{"@sigmaP", "a", "@sigmaS"},
                                       {"@sigmaP", "b", "@sigmaS"},
                                       {"@sigmaS", "a", "@sigmaS"},
                                       {"@sigmaS", "b", "@sigmaS"}}));
  EXPECT_EQ(shapeOf(*over).finals, std::set<std::string>{"@sigmaS"});
}

// In "b @empty_set a", only the b step survives, and it leads into the empty-set state. That gives
// 2 states, 1 transition and no final state. Even so, "a" stays in Sigma although no reachable
// transition carries it.
TEST(NfaPD, AlphabetKeepsSymbolsThatLabelNothingReachable) {
  const auto nfa = str2regexp("b @empty_set a")->toNFA();
  EXPECT_EQ(nfa->Sigma, (SymbolSet{"a", "b"}));
  EXPECT_EQ(nfa->size(), 2u);
  EXPECT_TRUE(nfa->Final.empty());
  EXPECT_EQ(nfa->countTransitions(), 1u);
}

// "nfaPDDAG" names the default construction in both entry points. Any other method name throws
// regexpInvalidMethod.
TEST(NfaPD, ChoosingTheConstruction) {
  const RegExpPtr e = str2regexp("ab");
  EXPECT_EQ(shapeOf(*e->toNFA("nfaPDDAG")).names, shapeOf(*e->toNFA()).names);
  EXPECT_EQ(shapeOf(*e->nfaPD("nfaPDDAG")).names, shapeOf(*e->nfaPD()).names);
  EXPECT_THROW(e->toNFA("nfaThompson"), regexpInvalidMethod);
  EXPECT_THROW(e->nfaPD("nfaGlushkov"), regexpInvalidMethod);
  EXPECT_THROW(e->nfaPDNaive(), regexpInvalidMethod);  // it knows constants and atoms only
  // The graph construction also takes the lone constants.
  const auto viaGraph = str2regexp("@sigmaS", RegExpSyntax::Infix, SymbolSet{"a"})->toNFA("nfaPDDAG");
  // @sigmaS over {a} loops on a, so "aa" is accepted through the graph construction.
  EXPECT_TRUE(viaGraph->evalWordP(std::vector<std::string>{"a", "a"}));
  // The naive construction names its states by expression text: atom "a" steps on a to "@epsilon".
  const auto atom = str2regexp("a")->nfaPDNaive();
  EXPECT_EQ(shapeOf(*atom).transitions, (std::set<NamedTransition>{{"a", "a", "@epsilon"}}));
}

// ------------------------------------------------------------------ the graph

TEST(DAGraph, SharingAndShortcuts) {
  {
    const DAG dag(*str2regexp("(a+b)(b+a)"));  // one union node, whatever the order
    // Nodes 0 and 1 are the two constants, and 2 and 3 are the leaves a and b. Node 4 is the
    // single union shared by both factors, and node 5 is the concatenation, giving 6 nodes in all.
    EXPECT_EQ(dag.root(), 5u);
    EXPECT_EQ(dag.node(5).op, ID_CONC);
    EXPECT_EQ(dag.node(5).arg1, 4u);
    EXPECT_EQ(dag.node(5).arg2, 4u);
    EXPECT_EQ(dag.count(), 6u);
    EXPECT_EQ(dag.leafs(), (std::map<std::string, DNodeId>{{"a", 2}, {"b", 3}}));
  }
  // Idempotent &, idempotent + and : with @epsilon all reduce to the operand (node 2), as does
  // concatenation with @epsilon. A star of @epsilon or of @empty_set, and the unary shuffle of
  // @epsilon, reduce to node 0.
  const std::vector<std::pair<const char*, DNodeId>> shortcuts = {
      {"a&a", 2}, {"a+a", 2}, {"a:@epsilon", 2}, {"@epsilon a", 2}, {"@epsilon*", 0}, {"@empty_set*", 0},
      {"@epsilon", 0}, {"@empty_set", 1}, {"!@epsilon", 0},
  };
  for (const auto& [text, root] : shortcuts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DAG(*str2regexp(text)).root(), root);
  }
  // Unlike a star of a constant, an option is kept as its own node.
  DAG option(*str2regexp("(a)?"));
  EXPECT_EQ(option.node(option.root()).op, ID_OPTION);
  EXPECT_EQ(&option.form(option.root()), &option.form(2));  // the option shares its operand's form

  // The unary shuffle is stored as a binary shuffle node whose two arguments are the same node.
  const DAG unary(*str2regexp("!(ab)"));
  EXPECT_EQ(unary.node(unary.root()).op, ID_SHUFFLE);
  EXPECT_EQ(unary.node(unary.root()).arg1, unary.node(unary.root()).arg2);
  // The complement gets its own node, the first one after the leaf a (node 2).
  EXPECT_EQ(DAG(*str2regexp("~a")).node(3).op, ID_NOT);
}

TEST(DAGraph, ConcatenationChainsAreRightNestedAndStayLinear) {
  // The input nests to the left, yet the graph is walked along arg2. Each arg1 must be a symbol
  // leaf, and the loop collects the factors in reading order.
  DAG dag(*str2regexp("((ab)c)(de)"));
  std::string factors;
  DNodeId n = dag.root();
  for (; dag.node(n).op == ID_CONC; n = dag.node(n).arg2) {
    ASSERT_EQ(dag.node(dag.node(n).arg1).op, ID_SYMB);
    factors += dag.symbol(dag.form(dag.node(n).arg1).front().symbol);
  }
  // The walk stops at the last factor, which is a leaf rather than a concatenation.
  factors += dag.symbol(dag.form(n).front().symbol);
  EXPECT_EQ(factors, "abcde");
  // The suffixes of a word with few repeated factors: a left-nested walk
  // would make a new chain for every suffix.
  std::string word;
  // A fixed seed gives the same 20000-letter word on every run. Bit 16 of the generator state
  // picks a or b.
  std::uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245u + 12345u;
    word += ((seed >> 16) & 1u) != 0 ? 'a' : 'b';
  }
  const RegExpPtr e = str2regexp(word);
  const DAG chain(*e);
  // Node count must grow linearly with the word length: fewer than 2n+4 nodes for n letters.
  EXPECT_LT(chain.count(), 2 * word.size() + 4);
  const auto nfa = e->toNFA();
  // One state per suffix, the empty suffix included, gives n+1 states.
  EXPECT_EQ(nfa->size(), word.size() + 1);
  EXPECT_TRUE(nfa->evalWordP(word));
}

TEST(DAGraph, LongAndDeepExpressions) {
  // (a+b)*a(a+b)...(a+b): the k-th symbol from the end is a, k+2 states.
  const std::size_t k = 3000;
  std::string text = "(a+b)*a";
  for (std::size_t i = 0; i < k; ++i) text += "(a+b)";
  const auto nfa = str2regexp(text)->toNFA();
  // k+2 states: one for the leading star, one for the chosen a, and one for each of the k trailing
  // factors.
  EXPECT_EQ(nfa->size(), k + 2);
  // The a is placed k+1 symbols from the end, so k symbols follow it for the (a+b) factors. The
  // "bb" prefix is taken by the star.
  std::string word(k + 1, 'b');
  word[0] = 'a';
  EXPECT_TRUE(nfa->evalWordP("bb" + word));
  // With no a at all, the word must be rejected.
  word[0] = 'b';
  EXPECT_FALSE(nfa->evalWordP(word));

  // Deep nesting of unary nodes and of groups.
  const auto stars = str2regexp(std::string(100000, '(') + "ab" + std::string(100000, ')') + std::string(50000, '*'));
  EXPECT_TRUE(stars->toNFA()->evalWordP("abab"));
  std::string nested;
  // This builds a(a(...(b)...)) with 50000 a's: one word of 50001 letters, so 50002 states.
  for (int i = 0; i < 50000; ++i) nested += "a(";
  nested += "b";
  nested += std::string(50000, ')');
  EXPECT_EQ(str2regexp(nested)->toNFA()->size(), 50002u);
}

TEST(DAGraph, PowerCountIsBounded) {
  // A power of two billion copies is refused with OrvexGeneralError.
  const auto huge = std::make_shared<Power>(std::make_shared<CAtom>("a"), 2000000000);
  EXPECT_THROW(huge->toNFA(), OrvexGeneralError);
}

TEST(DAGraph, StopsWhenInterrupted) {
  std::string text = "(a+b)*a";
  for (int i = 0; i < 20000; ++i) text += "(a+b)";
  const RegExpPtr e = str2regexp(text);
  const InterruptFlag flag = makeInterruptFlag();
  // The flag is raised before the construction starts. The scope installs it, so toNFA stops with
  // Interrupted instead of finishing the 20000 factors.
  flag->store(true);
  const InterruptScope scope(flag);
  EXPECT_THROW(e->toNFA(), Interrupted);
}

// ------------------------------------------------------------ the languages

using Language = std::set<std::string>;
// Every oracle language is cut at this length, so each one is a finite set.
constexpr std::size_t kMaxLength = 6;

// Every word over the alphabet up to kMaxLength, as texts.
Language allWords(const SymbolSet& sigma) {
  Language words;
  const oracle::Symbols alphabet(sigma.begin(), sigma.end());
  for (const oracle::Symbols& word : oracle::allWords(alphabet, kMaxLength)) {
    // The empty word is stored as the empty string, so it compares with the strings the tests use.
    words.insert(word.empty() ? std::string() : oracle::text(word));
  }
  return words;
}

// Pairs whose joined length would pass kMaxLength are dropped. This keeps the result within the
// bound, like every other oracle set.
Language concatenation(const Language& x, const Language& y) {
  Language out;
  for (const std::string& u : x) {
    for (const std::string& v : y) {
      if (u.size() + v.size() <= kMaxLength) out.insert(u + v);
    }
  }
  return out;
}

// Every interleaving of u and v, keeping the order inside each. Once one word is used up, the rest
// of the other is appended. Example: u="ab", v="c" gives "abc", "acb" and "cab". Repeats collapse
// in the set.
void interleavings(const std::string& u, const std::string& v, const std::string& prefix, Language& out) {
  if (u.empty() || v.empty()) {
    out.insert(prefix + u + v);
    return;
  }
  interleavings(u.substr(1), v, prefix + u[0], out);
  interleavings(u, v.substr(1), prefix + v[0], out);
}

Language shuffle(const Language& x, const Language& y) {
  Language out;
  for (const std::string& u : x) {
    for (const std::string& v : y) {
      if (u.size() + v.size() <= kMaxLength) interleavings(u, v, "", out);
    }
  }
  return out;
}

// Oracle: the words of the expression up to kMaxLength, straight from the
// definitions of the operators.
Language oracleLanguage(const RegExp& e) {
  // An expression without an alphabet yields an empty sigma here. The constants and the complement
  // then range over no symbols in this oracle.
  const SymbolSet sigma = e.Sigma() ? *e.Sigma() : SymbolSet{};
  switch (e.kind()) {
    case RegExpKind::Atom: return {e.val()};
    case RegExpKind::Epsilon: return {""};
    case RegExpKind::EmptySet: return {};
    case RegExpKind::SigmaS: return allWords(sigma);
    case RegExpKind::SigmaP: {
      Language words = allWords(sigma);
      words.erase("");
      return words;
    }
    case RegExpKind::Disj: {
      Language out = oracleLanguage(*e.first());
      const Language right = oracleLanguage(*e.second());
      out.insert(right.begin(), right.end());
      return out;
    }
    case RegExpKind::Conj: {
      const Language left = oracleLanguage(*e.first());
      Language out;
      for (const std::string& w : oracleLanguage(*e.second())) {
        if (left.count(w) != 0) out.insert(w);
      }
      return out;
    }
    case RegExpKind::Concat: return concatenation(oracleLanguage(*e.first()), oracleLanguage(*e.second()));
    case RegExpKind::Shuffle: return shuffle(oracleLanguage(*e.first()), oracleLanguage(*e.second()));
    // The unary shuffle is the shuffle of the language with itself. For example, {a} gives {aa}.
    case RegExpKind::ShuffleU: {
      const Language inner = oracleLanguage(*e.arg());
      return shuffle(inner, inner);
    }
    case RegExpKind::Star: {
      const Language inner = oracleLanguage(*e.arg());
      Language out{""};
      // kMaxLength rounds are enough. Each round allows one more factor, and a word of at most
      // kMaxLength letters needs at most that many nonempty factors.
      for (std::size_t round = 0; round < kMaxLength; ++round) {
        const Language more = concatenation(out, inner);
        out.insert(more.begin(), more.end());
      }
      return out;
    }
    case RegExpKind::Option: {
      Language out = oracleLanguage(*e.arg());
      out.insert("");
      return out;
    }
    // The complement is taken relative to all words over sigma up to kMaxLength, not over an
    // unbounded set.
    case RegExpKind::Compl: {
      const Language inner = oracleLanguage(*e.arg());
      Language out;
      for (const std::string& w : allWords(sigma)) {
        if (inner.count(w) == 0) out.insert(w);
      }
      return out;
    }
    case RegExpKind::Power: {
      const Language inner = oracleLanguage(*e.arg());
      Language out{""};
      // pw-fold concatenation starting from the empty word, so a power of 0 is {""}.
      for (std::size_t k = 0; k < e.pw(); ++k) out = concatenation(out, inner);
      return out;
    }
  }
  // Reached only for a kind value the switch does not list.
  return {};
}

// The automaton accepts exactly the oracle's words up to kMaxLength, over
// the expression's alphabet and one foreign symbol.
void expectSameLanguage(const RegExp& e) {
  const Language expected = oracleLanguage(e);
  // The foreign symbol "z" is in no expected word, so the automaton must reject every word that
  // contains it.
  oracle::Symbols letters{"z"};
  if (e.Sigma()) letters.insert(letters.end(), e.Sigma()->begin(), e.Sigma()->end());
  EXPECT_TRUE(oracle::languageIs(*e.toNFA(), letters, kMaxLength,
                                 [&expected](const std::string& w) { return expected.count(w) != 0; }))
      << e.str();
}

struct LanguageCase {
  const char* text;
  // An empty optional leaves the alphabet to the parser.
  std::optional<SymbolSet> sigma;  // none: the expression's own symbols
};

TEST(NfaPDLanguage, MatchesTheOracle) {
  const SymbolSet ab{"a", "b"};
  const SymbolSet abc{"a", "b", "c"};
  const std::vector<LanguageCase> cases = {
      {"a", {}},
      {"ab", {}},
      {"a+b", {}},
      {"a*", {}},
      {"(a+b)*a(a+b)", {}},
      {"(ab+ba)*", {}},
      {"a?b?", {}},
      {"(a?b)*", {}},
      {"(a*)*b", {}},
      {"((a+b)(a+b))*", {}},
      {"a*b*&(ab)*", {}},
      {"(a+b)*&(ab)*a", {}},
      {"(a+b)*a&(a+b)*b", {}},
      {"(a&b)*", {}},
      {"a:b", {}},
      {"ab:ba", {}},
      {"(a:b)*", {}},
      {"(ab)*:c", {}},
      {"a*:b*:c", {}},
      {"!(ab)", {}},
      {"!(a+b)", {}},
      {"!(a*b)", {}},
      {"(!a)*", {}},
      {"~a", ab},
      {"~(a*b)", {}},
      {"~((a+b)*)", {}},
      {"(~a)b", {}},
      {"~@empty_set", ab},
      {"~@epsilon", ab},
      {"~~(ab)", {}},
      {"a~(b*)a", {}},
      {"(~(ab))*", {}},
      {"~!a", ab},
      {"!~a", ab},
      {"~(a:b)", {}},
      {"~(a*&b*)", {}},
      {"(a+b)*~(a*)", {}},
      {"a @sigmaS b", {}},
      {"@sigmaP a", {}},
      {"(a+@sigmaP)*", ab},
      {"b(@sigmaS:a)", abc},
      {"~@sigmaS + a", ab},
      {"a(@empty_set+b)", {}},
      {"@empty_set a + b", {}},
      {"@epsilon", {}},
      {"@epsilon + a", {}},
      {"~a", abc},
      {"ab", SymbolSet{"a"}},  // an alphabet missing a symbol, not checked
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.text);
    expectSameLanguage(*str2regexp(c.text, RegExpSyntax::Infix, c.sigma));
  }
}

TEST(NfaPDLanguage, ComplementWithoutAnAlphabetRangesOverItsSymbols) {
  // Built by hand, this expression has no alphabet, as the assertion checks.
  const RegExpPtr e = std::make_shared<CConcat>(std::make_shared<Compl>(std::make_shared<CAtom>("a")),
                                                std::make_shared<CAtom>("b"));
  ASSERT_EQ(e->Sigma(), nullptr);
  // ~a ranges over {a, b}: every word except "a", followed by b. So "b" is accepted (the empty
  // word is in ~a), and "ab" is not.
  EXPECT_TRUE(oracle::languageIs(*e->toNFA(), {"a", "b"}, 5, [](const std::string& w) {
    return !w.empty() && w.back() == 'b' && w != "ab";
  }));
}

TEST(NfaPDLanguage, PowersBuiltByHand) {
  auto atom = [](const char* s) { return std::make_shared<CAtom>(s); };
  const RegExpPtr aOrB = std::make_shared<CDisj>(atom("a"), atom("b"));
  const RegExpPtr ab = std::make_shared<CConcat>(atom("a"), atom("b"));
  const std::vector<RegExpPtr> cases = {
      std::make_shared<Power>(aOrB, 3),
      std::make_shared<Power>(ab, 0),
      std::make_shared<Power>(ab, 2),
      std::make_shared<CConcat>(std::make_shared<Power>(std::make_shared<CConcat>(std::make_shared<CStar>(atom("a")), atom("b")), 2), atom("c")),
      std::make_shared<Power>(std::make_shared<Compl>(atom("a")), 2),
      std::make_shared<CStar>(std::make_shared<Power>(aOrB, 2)),
  };
  for (const RegExpPtr& e : cases) {
    SCOPED_TRACE(e->str());
    // The alphabet {a, b, c} is set before checking, so the complement and the oracle range over
    // the same three symbols.
    e->setSigma(SymbolSet{"a", "b", "c"});
    expectSameLanguage(*e);
  }
}

// ------------------------------------------------------ costly constructions

// (((a)*a)*a...)*a: the language a+, with depth+1 states; every derivative is
// a chain through all the stars above it.
std::string nestedStarsOneSymbol(std::size_t depth) {
  // For depth 2 this gives "((a)*a)*a".
  std::string text(depth, '(');
  text += "a";
  for (std::size_t i = 0; i < depth; ++i) text += ")*a";
  return text;
}

TEST(DAGraph, DeepNestedStarsGiveTheirAutomaton) {
  for (const std::size_t depth : {1u, 2u, 7u, 1000u}) {
    SCOPED_TRACE(depth);
    const auto nfa = str2regexp(nestedStarsOneSymbol(depth))->toNFA();
    // depth+1 states. The language is checked against a+ with b as a foreign symbol, up to length
    // 8.
    EXPECT_EQ(nfa->size(), depth + 1);
    EXPECT_TRUE(oracle::languageIs(*nfa, {"a", "b"}, 8, [](const std::string& w) {
      return !w.empty() && w.find_first_not_of('a') == std::string::npos;
    }));
  }
  // Two symbols and an inner word: (((ab)*c)*c)*c over {a, b, c}.
  std::string text(40, '(');
  // 40 levels of (((ab)*c)*...)*c, checked against the oracle over its own symbols.
  text += "ab";
  for (int i = 0; i < 40; ++i) text += ")*c";
  expectSameLanguage(*str2regexp(text));
}

// !!!!!!a is a^64 with an exponential number of shuffle terms.
const char* const kNestedUnaryShuffle = "!!!!!!a";

TEST(DAGraph, ExponentialShufflesStopAtTheMemoryBudget) {
  const RegExpPtr e = str2regexp(kNestedUnaryShuffle);
  // The budget is 1 << 20. While the scope is active, the shuffle construction must exceed it and
  // throw MemoryBudgetExceeded.
  const auto budget = std::make_shared<MemoryBudget>(std::size_t{1} << 20);
  {
    const MemoryBudgetScope scope(budget);
    EXPECT_THROW(e->toNFA(), MemoryBudgetExceeded);
  }
  // After the throw, used() must be back to 0. A failed construction keeps no charge.
  EXPECT_EQ(budget->used(), 0u);  // everything charged was given back
  // A construction within the budget gives its charges back too.
  const MemoryBudgetScope scope(budget);
  // A 50-level nested star fits within the budget. It gives 51 states, and afterwards its charges
  // are released too.
  EXPECT_EQ(str2regexp(nestedStarsOneSymbol(50))->toNFA()->size(), 51u);
  EXPECT_EQ(budget->used(), 0u);
}

TEST(DAGraph, ExponentialShufflesStopWhenInterrupted) {
  const RegExpPtr e = str2regexp(kNestedUnaryShuffle);
  const InterruptFlag flag = makeInterruptFlag();
  // The same exponential construction, stopped by the raised interrupt flag instead of by the
  // memory budget.
  flag->store(true);
  const InterruptScope scope(flag);
  EXPECT_THROW(e->toNFA(), Interrupted);
}

}  // namespace
}  // namespace orvex
