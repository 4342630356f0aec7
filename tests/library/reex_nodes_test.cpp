// Expression nodes built by hand and by the parser: empty-word flags of nodes
// made outside the parser, equality and hashing with alphabets, rendering and
// its round trip through the parser, subtrees shared by several parents.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/errors.h"
#include "common/symbols.h"
#include "reex/reex.h"

namespace orvex {
namespace {

// Builds a one-symbol leaf node as a RegExpPtr.
RegExpPtr atom(const std::string& s) { return std::make_shared<CAtom>(s); }

// Wraps a SymbolSet in the shared const pointer that the CSigmaS constructor takes.
SymbolSetPtr alphabet(SymbolSet symbols) { return std::make_shared<const SymbolSet>(std::move(symbols)); }

// Checks the empty-word flags of nodes built directly, without the parser. For example, Power(a,
// 0) accepts the empty word, Power(a, 3) does not, and Power(a*, 3) does because its operand does.
TEST(RegExpNodes, FlagsOfNodesMadeOutsideTheParser) {
  const RegExpPtr a = atom("a");
  const RegExpPtr aStar = std::make_shared<CStar>(a);
  EXPECT_FALSE(a->ewp());
  EXPECT_TRUE(aStar->ewp());
  EXPECT_TRUE(std::make_shared<CDisj>(a, aStar)->ewp());
  EXPECT_FALSE(std::make_shared<CConcat>(a, aStar)->ewp());
  EXPECT_FALSE(std::make_shared<CConj>(aStar, a)->ewp());
  EXPECT_TRUE(std::make_shared<CShuffle>(aStar, aStar)->ewp());
  EXPECT_TRUE(std::make_shared<Compl>(a)->ewp());
  EXPECT_FALSE(std::make_shared<CShuffleU>(a)->ewp());
  EXPECT_TRUE(std::make_shared<COption>(a)->ewp());
  EXPECT_TRUE(std::make_shared<Power>(a, 0)->ewp());
  EXPECT_FALSE(std::make_shared<Power>(a, 3)->ewp());
  EXPECT_TRUE(std::make_shared<Power>(aStar, 3)->ewp());
  // Power without an exponent has exponent 1, and arg() returns the very operand pointer it was
  // given.
  EXPECT_EQ(std::make_shared<Power>(a)->pw(), 1u);
  EXPECT_EQ(std::make_shared<Power>(a, 4)->arg(), a);
  EXPECT_TRUE(std::make_shared<CSigmaS>()->ewp());
  EXPECT_FALSE(std::make_shared<CSigmaP>()->ewp());
}

TEST(RegExpNodes, MissingOperandIsRefused) {
  // A null operand is refused at construction, for binary and unary nodes alike.
  EXPECT_THROW(CDisj(atom("a"), nullptr), OrvexGeneralError);
  EXPECT_THROW(CStar(nullptr), OrvexGeneralError);
}

TEST(RegExpEquality, StructureKindAndAlphabets) {
  EXPECT_EQ(*str2regexp("a+bc*"), *str2regexp("(a)+(b(c)*)"));
  // Equality is structural and ordered: disjunction is not treated as commutative, and differently
  // grouped concatenations differ.
  EXPECT_NE(*str2regexp("a+b"), *str2regexp("b+a"));    // operands in order
  EXPECT_NE(*str2regexp("a+b"), *str2regexp("a&b"));    // kind matters
  EXPECT_NE(*str2regexp("(ab)c"), *str2regexp("a(bc)"));
  EXPECT_NE(*str2regexp("a*"), *str2regexp("(a)?"));
  // The exponent is part of a Power node's identity.
  EXPECT_NE(*std::make_shared<Power>(atom("a"), 2), *std::make_shared<Power>(atom("a"), 3));

  // Alphabets: equal, or one of them absent.
  const RegExpPtr plain = str2regexp("a+b");
  // The parser gives plain its own symbols {a, b}, while wider carries {a, b, c}.
  const RegExpPtr wider = str2regexp("a+b", RegExpSyntax::Infix, SymbolSet{"a", "b", "c"});
  EXPECT_NE(*plain, *wider);
  EXPECT_EQ(plain->hash(), wider->hash());  // the hash ignores alphabets
  // Once one side has no alphabet, the alphabets no longer separate the two trees, and the
  // equality holds in both directions.
  wider->setSigma(std::nullopt);
  EXPECT_EQ(*plain, *wider);
  EXPECT_EQ(*wider, *plain);

  // @sigmaS compares kind and alphabet only.
  EXPECT_EQ(CSigmaS(alphabet({"a"})), CSigmaS(alphabet({"a"})));
  EXPECT_NE(CSigmaS(alphabet({"a"})), CSigmaS(alphabet({"a", "b"})));
  // A CSigmaS without an alphabet equals one that has an alphabet.
  EXPECT_EQ(CSigmaS(alphabet({"a"})), CSigmaS());
  EXPECT_NE(CSigmaS(), CSigmaP());
}

TEST(RegExpHash, EqualExpressionsHashAlikeAndConstantsHashByText) {
  // Constants hash as std::hash of their text.
  EXPECT_EQ(CEpsilon().hash(), std::hash<std::string>{}(Epsilon));
  EXPECT_EQ(CEmptySet().hash(), std::hash<std::string>{}(EmptySet));
  EXPECT_EQ(str2regexp("(0+1)(0+1)*")->hash(), str2regexp("((0)+1)((0+1)*)")->hash());

  // Nine texts give six entries: "(a)+(b)" matches "a+b", "a b" matches "ab", and "@epsilon"
  // repeats. The set hashes and compares the pointed-to trees, not the pointers.
  std::unordered_set<RegExpPtr, RegExpPtrHash, RegExpPtrEqual> set;
  for (const char* text : {"a+b", "(a)+(b)", "b+a", "ab", "a b", "@epsilon", "@epsilon", "a*", "(a)?"}) {
    set.insert(str2regexp(text));
  }
  EXPECT_EQ(set.size(), 6u);
  // "b + a" finds the entry made from "b+a"; blanks change nothing.
  EXPECT_EQ(set.count(str2regexp("b + a")), 1u);
}

// Binary operators are written with spaces, and concatenation as a plain space. A binary operand
// of a binary node, or of a star or power, is parenthesized. Option, complement and the unary
// shuffle always parenthesize their operand.
TEST(RegExpRendering, WritesTheInfixSyntax) {
  const RegExpPtr a = atom("a");
  const RegExpPtr b = atom("b");
  const RegExpPtr ab = std::make_shared<CConcat>(a, b);
  const RegExpPtr aOrB = std::make_shared<CDisj>(a, b);
  const std::vector<std::pair<RegExpPtr, std::string>> cases = {
      {a, "a"},
      {std::make_shared<CEpsilon>(), "@epsilon"},
      {std::make_shared<CEmptySet>(), "@empty_set"},
      {std::make_shared<CSigmaS>(), "@sigmaS"},
      {std::make_shared<CSigmaP>(), "@sigmaP"},
      {aOrB, "a + b"},
      {ab, "a b"},
      {std::make_shared<CConj>(a, b), "a & b"},
      {std::make_shared<CShuffle>(a, b), "a : b"},
      {std::make_shared<CStar>(a), "a*"},
      {std::make_shared<CStar>(ab), "(a b)*"},
      {std::make_shared<COption>(a), "(a)?"},
      {std::make_shared<COption>(aOrB), "(a + b)?"},
      {std::make_shared<Compl>(a), "~(a)"},
      {std::make_shared<CShuffleU>(ab), "!(a b)"},
      {std::make_shared<Power>(a, 3), "a^(3)"},
      {std::make_shared<Power>(aOrB, 2), "(a + b)^(2)"},
      {std::make_shared<CConcat>(aOrB, std::make_shared<CStar>(b)), "(a + b) b*"},
      {std::make_shared<CDisj>(ab, ab), "(a b) + (a b)"},
      {std::make_shared<CStar>(std::make_shared<Compl>(a)), "(~(a))*"},
  };
  for (const auto& [e, text] : cases) {
    EXPECT_EQ(e->str(), text);
  }
}

// Each text must come back as an equal tree, and its second rendering must match the first
// exactly. The list holds no Power node, because the parser refuses '^'.
TEST(RegExpRendering, ParsingTheRenderingGivesAnEqualTree) {
  for (const char* text :
       {"a", "a+b+c", "a+(b+c)", "abc", "a(bc)", "~a*", "(~a)*", "a?*", "(a)?", "a&b:c", "(a&b):c", "!a:b",
        "!(a:b)", "~~a", "(1*0*) + (0*1*)", "a*(9+(99))", "@epsilon + @empty_set @sigmaS @sigmaP",
        "((a+b)?(c&~d))*:!e?", "(a*)*", "a**", "(a?)?", "~(a?)", "~!a*?"}) {
    SCOPED_TRACE(text);
    const RegExpPtr e = str2regexp(text);
    const RegExpPtr back = str2regexp(e->str());
    EXPECT_EQ(*back, *e) << e->str();
    EXPECT_EQ(back->str(), e->str());
  }
}

TEST(RegExpSharing, SubtreesWithSeveralParentsAreVisitedOnce) {
  // 2^60 paths through 61 distinct nodes: walks must not follow every path.
  RegExpPtr e = std::make_shared<CDisj>(atom("a"), std::make_shared<CStar>(atom("b")));
  // Each step makes a Concat whose two operands are the same pointer, so the tree has 61 distinct
  // nodes but 2^60 root-to-leaf paths.
  for (int i = 0; i < 60; ++i) e = std::make_shared<CConcat>(e, e);
  EXPECT_TRUE(e->ewp());
  EXPECT_EQ(e->setOfSymbols(), (SymbolSet{"a", "b"}));
  // A strict alphabet change passes here, because {a, b, c} covers the symbols a and b. It must
  // reach the leaves even though they are shared.
  e->setSigma(SymbolSet{"a", "b", "c"}, true);
  ASSERT_NE(e->first()->first()->Sigma(), nullptr);
  EXPECT_EQ(*e->first()->first()->Sigma(), (SymbolSet{"a", "b", "c"}));
  // Comparing the tree with itself must also finish in spite of the 2^60 paths.
  EXPECT_EQ(*e, *e);

  const RegExpPtr twice = std::make_shared<CConcat>(str2regexp("a+b"), str2regexp("a+b"));
  const RegExpPtr shared = str2regexp("a+b");
  const RegExpPtr sharedTwice = std::make_shared<CConcat>(shared, shared);
  EXPECT_EQ(sharedTwice->str(), "(a + b) (a + b)");
  // Sharing leaves no trace: the shared tree renders and compares like two separate copies.
  EXPECT_EQ(*sharedTwice, *twice);
}

TEST(RegExpDestruction, DeepHandBuiltChainsAreReleased) {
  RegExpPtr chain = atom("a");
  // Alternating Concat and Star builds a chain a million nodes deep. Releasing it must not crash,
  // which is what this test checks.
  for (int i = 0; i < 1000000; ++i) {
    chain = (i % 2 == 0) ? RegExpPtr(std::make_shared<CConcat>(chain, atom("b")))
                         : RegExpPtr(std::make_shared<CStar>(chain));
  }
  // The last step (i = 999999, odd) made a Star, so its operand is the Concat from step 999998;
  // first() on a unary node yields its operand.
  const RegExpPtr keep = chain->first();  // a shared inner node survives the root
  chain.reset();
  // A use count of 1 shows that the released chain no longer holds its reference to the kept node.
  EXPECT_EQ(keep.use_count(), 1);
  EXPECT_EQ(keep->kind(), RegExpKind::Concat);
}

}  // namespace
}  // namespace orvex
