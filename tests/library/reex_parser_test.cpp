// The infix expression parser: precedence and associativity, node kinds and
// empty-word flags, alphabets, syntax errors with their locations and tokens,
// deep nesting and very long texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/text_errors.h"
#include "reex/reex.h"

namespace orvex {
namespace {

// Fully parenthesized prefix form of a small tree, naming each node kind.
std::string shape(const RegExp& e) {
  // Binary kinds print first() and second(); unary kinds print arg().
  switch (e.kind()) {
    case RegExpKind::Atom: return e.val();
    case RegExpKind::Epsilon: return "eps";
    case RegExpKind::EmptySet: return "empty";
    case RegExpKind::SigmaS: return "sigmaS";
    case RegExpKind::SigmaP: return "sigmaP";
    case RegExpKind::Disj: return "disj(" + shape(*e.first()) + "," + shape(*e.second()) + ")";
    case RegExpKind::Concat: return "cat(" + shape(*e.first()) + "," + shape(*e.second()) + ")";
    case RegExpKind::Shuffle: return "shuf(" + shape(*e.first()) + "," + shape(*e.second()) + ")";
    case RegExpKind::Conj: return "conj(" + shape(*e.first()) + "," + shape(*e.second()) + ")";
    case RegExpKind::Star: return "star(" + shape(*e.arg()) + ")";
    case RegExpKind::Option: return "opt(" + shape(*e.arg()) + ")";
    case RegExpKind::Compl: return "not(" + shape(*e.arg()) + ")";
    case RegExpKind::ShuffleU: return "ushuf(" + shape(*e.arg()) + ")";
    case RegExpKind::Power: return "pow(" + shape(*e.arg()) + ")";
  }
  // Reached only for a kind value outside the cases above.
  return "?";
}

struct ShapeCase {
  const char* text;
  const char* shape;
};

// From loosest to tightest: +, then &, then :, then concatenation, then prefix ~ and !, then
// postfix * and ?. Every binary operator groups to the left. Each digit or letter is its own
// symbol, so "99" is two atoms. Blanks, tabs, form feeds and line breaks are ignored.
TEST(Str2Regexp, PrecedenceAndAssociativity) {
  const std::vector<ShapeCase> cases = {
      {"a", "a"},
      {"a+b+c", "disj(disj(a,b),c)"},
      {"abc", "cat(cat(a,b),c)"},
      {"a+bc", "disj(a,cat(b,c))"},
      {"ab*+c", "disj(cat(a,star(b)),c)"},
      {"~a*", "not(star(a))"},
      {"~a b", "cat(not(a),b)"},
      {"a ~b", "cat(a,not(b))"},
      {"a?*", "star(opt(a))"},
      {"a**?", "opt(star(star(a)))"},
      {"(a)?", "opt(a)"},
      {"a&b:c", "conj(a,shuf(b,c))"},
      {"a:b&c", "conj(shuf(a,b),c)"},
      {"a&b&c", "conj(conj(a,b),c)"},
      {"a:b:c", "shuf(shuf(a,b),c)"},
      {"a+b&c", "disj(a,conj(b,c))"},
      {"a b:c d", "shuf(cat(a,b),cat(c,d))"},
      {"!a:b", "shuf(ushuf(a),b)"},
      {"~!a", "not(ushuf(a))"},
      {"!a*", "ushuf(star(a))"},
      {"(~a)*", "star(not(a))"},
      {"99", "cat(9,9)"},
      {"a*(9+(99))", "cat(star(a),disj(9,cat(9,9)))"},
      {"(a+b)c", "cat(disj(a,b),c)"},
      {"((a))", "a"},
      {"@epsilon@sigmaS", "cat(eps,sigmaS)"},
      {"@empty_set + @sigmaP", "disj(empty,sigmaP)"},
      {"@epsilona", "cat(eps,a)"},
      {"Zz09", "cat(cat(cat(Z,z),0),9)"},
      {" a\t+\f b \n c\r\n", "disj(a,cat(b,c))"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shape(*str2regexp(c.text)), c.shape);
  }
}

TEST(Str2Regexp, BuildsTheNodeClasses) {
  const RegExpPtr e = str2regexp("~a? + !b* & c:@epsilon @empty_set @sigmaS @sigmaP");
  const auto* disj = dynamic_cast<const CDisj*>(e.get());
  ASSERT_NE(disj, nullptr);
  // CDisj is also a Connective, and below CSigmaP is a SpecialConstant and CShuffleU a Unary.
  EXPECT_NE(dynamic_cast<const Connective*>(e.get()), nullptr);
  EXPECT_NE(dynamic_cast<const Compl*>(disj->arg1().get()), nullptr);
  EXPECT_NE(dynamic_cast<const COption*>(disj->arg1()->arg().get()), nullptr);
  EXPECT_NE(dynamic_cast<const CAtom*>(disj->arg1()->arg()->arg().get()), nullptr);
  const auto* conj = dynamic_cast<const CConj*>(disj->arg2().get());
  ASSERT_NE(conj, nullptr);
  EXPECT_NE(dynamic_cast<const CShuffleU*>(conj->arg1().get()), nullptr);
  EXPECT_NE(dynamic_cast<const CStar*>(conj->arg1()->arg().get()), nullptr);
  const auto* shuffle = dynamic_cast<const CShuffle*>(conj->arg2().get());
  ASSERT_NE(shuffle, nullptr);
  // @epsilon @empty_set @sigmaS @sigmaP is a left-nested chain of concatenations.
  const RegExp* chain = shuffle->arg2().get();
  ASSERT_NE(dynamic_cast<const CConcat*>(chain), nullptr);
  EXPECT_NE(dynamic_cast<const CSigmaP*>(chain->second().get()), nullptr);
  EXPECT_NE(dynamic_cast<const CSigmaS*>(chain->first()->second().get()), nullptr);
  EXPECT_NE(dynamic_cast<const CEmptySet*>(chain->first()->first()->second().get()), nullptr);
  EXPECT_NE(dynamic_cast<const CEpsilon*>(chain->first()->first()->first().get()), nullptr);
  EXPECT_NE(dynamic_cast<const SpecialConstant*>(chain->second().get()), nullptr);
  EXPECT_NE(dynamic_cast<const Unary*>(conj->arg1().get()), nullptr);
  // val() is empty on a non-atom, and arg() is null on a binary node.
  EXPECT_EQ(e->val(), "");
  EXPECT_EQ(e->arg(), nullptr);
  EXPECT_EQ(disj->arg1()->arg()->arg()->val(), "a");
}

TEST(Str2Regexp, EmptyWordFlags) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"a", false},          {"@epsilon", true},  {"@empty_set", false}, {"@sigmaS", true},
      {"@sigmaP", false},    {"a*", true},        {"(a)?", true},        {"a+@epsilon", true},
      {"a+b", false},        {"ab*", false},      {"a*b*", true},        {"a*:b*", true},
      {"a*:b", false},       {"a*&b*", true},     {"a*&b", false},       {"~a", true},
      {"~(a*)", false},      {"!a", false},       {"!a*", true},         {"~~a", false},
  };
  for (const auto& [text, flag] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(str2regexp(text)->ewp(), flag);
  }
}

// Every node of the tree holds an alphabet equal to `expected` (null: absent).
void expectAlphabetEverywhere(const RegExp& e, const SymbolSet* expected) {
  // The walk uses an explicit stack and follows first() and second(). A unary node's operand is
  // reached through first().
  std::vector<const RegExp*> stack{&e};
  while (!stack.empty()) {
    const RegExp* node = stack.back();
    stack.pop_back();
    if (expected == nullptr) {
      EXPECT_EQ(node->Sigma(), nullptr);
    } else {
      // A missing alphabet stops this helper call; the caller goes on.
      ASSERT_NE(node->Sigma(), nullptr);
      EXPECT_EQ(*node->Sigma(), *expected);
    }
    if (node->first()) stack.push_back(node->first().get());
    if (node->second()) stack.push_back(node->second().get());
  }
}

TEST(Str2Regexp, AlphabetIsTheSetOfSymbolsOnEveryNode) {
  const RegExpPtr trajectory = str2regexp("(1*0*) + (0*1*)");
  EXPECT_EQ(shape(*trajectory), "disj(cat(star(1),star(0)),cat(star(0),star(1)))");
  const SymbolSet binary{"0", "1"};
  expectAlphabetEverywhere(*trajectory, &binary);

  // Constants hold an empty alphabet, not an absent one.
  const SymbolSet none;
  const RegExpPtr epsilon = str2regexp("@epsilon");
  EXPECT_NE(dynamic_cast<const CEpsilon*>(epsilon.get()), nullptr);
  EXPECT_TRUE(epsilon->ewp());
  expectAlphabetEverywhere(*epsilon, &none);
  const RegExpPtr all = str2regexp("@sigmaS");
  EXPECT_NE(dynamic_cast<const CSigmaS*>(all.get()), nullptr);
  expectAlphabetEverywhere(*all, &none);

  // The symbol set is ordered, so "9" comes before "a".
  EXPECT_EQ(str2regexp("a*(9+(99))")->setOfSymbols(), (SymbolSet{"9", "a"}));
  // Constants contribute no symbols.
  EXPECT_EQ(str2regexp("@sigmaS @sigmaP ~@empty_set")->setOfSymbols(), SymbolSet{});
}

TEST(Str2Regexp, GivenAlphabetWithAndWithoutStrictness) {
  const SymbolSet onlyA{"a"};
  // Strict mode refuses a given alphabet that lacks a symbol of the text, here b.
  EXPECT_THROW(str2regexp("ab", RegExpSyntax::Infix, onlyA, true), regexpInvalidSymbols);
  try {
    str2regexp("ab", RegExpSyntax::Infix, onlyA, true);
  } catch (const regexpInvalidSymbols& e) {
    EXPECT_STREQ(e.what(), "Symbols in RegExp do not match alphabet");
  }
  // Without strictness the given alphabet is set on every node, even though it lacks b.
  const RegExpPtr loose = str2regexp("ab", RegExpSyntax::Infix, onlyA, false);
  expectAlphabetEverywhere(*loose, &onlyA);

  const SymbolSet wider{"a", "b", "c"};
  const RegExpPtr strict = str2regexp("a(b+@epsilon)", RegExpSyntax::Infix, wider, true);
  expectAlphabetEverywhere(*strict, &wider);
  // @sigmaS takes the given alphabet too, which is what gives it a language.
  expectAlphabetEverywhere(*str2regexp("@sigmaS", RegExpSyntax::Infix, wider, true), &wider);
}

TEST(SetSigma, StrictFailureChangesNothingAndAbsentClearsAll) {
  const RegExpPtr e = str2regexp("a+b*");
  const SymbolSet own{"a", "b"};
  // A failed strict change must leave every node with its earlier alphabet {a, b}.
  EXPECT_THROW(e->setSigma(SymbolSet{"a", "c"}, true), regexpInvalidSymbols);
  expectAlphabetEverywhere(*e, &own);

  e->setSigma(SymbolSet{"a", "c"}, false);
  const SymbolSet loose{"a", "c"};
  expectAlphabetEverywhere(*e, &loose);

  // An absent alphabet clears every node even in strict mode.
  e->setSigma(std::nullopt, true);  // strictness needs an alphabet to check against
  expectAlphabetEverywhere(*e, nullptr);
  e->setSigma(SymbolSet{"a", "b", "z"}, true);
  const SymbolSet superset{"a", "b", "z"};
  expectAlphabetEverywhere(*e->first(), &superset);
}

struct CharacterErrorCase {
  const char* text;
  std::size_t position;
  std::size_t line;
  std::size_t column;
};

TEST(Str2RegexpErrors, BadCharacterIsATextSyntaxErrorAtItsPosition) {
  const std::vector<CharacterErrorCase> cases = {
      {"a^2", 1, 1, 2},        // an unexpanded caret
      {"ab#c", 2, 1, 3},       // a comment mark
      {"a.b", 1, 1, 2},        // no explicit concatenation mark
      {"a\"b\"", 1, 1, 2},     // quotes are not blanks
      {"x\xC3\xA9", 1, 1, 2},  // a letter outside A-Z and a-z
      {"\xC3\xA9x^", 0, 1, 1},
      {"@eps", 0, 1, 1},       // an unknown constant
      {"a+@Epsilon", 2, 1, 3}, // constants are case sensitive
      {"a+\nb\n c^", 7, 3, 3}, // line breaks are counted
      {"\xC3\xA9\xC3\xA9^", 0, 1, 1},
  };
  for (const CharacterErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    // UnexpectedToken is caught before TextSyntaxError because it derives from it. In the reverse
    // order, a token error would pass as a character error.
    try {
      str2regexp(c.text);
      ADD_FAILURE() << "no error";
    } catch (const UnexpectedToken& e) {
      ADD_FAILURE() << "token error instead of a character error: " << e.what();
    } catch (const TextSyntaxError& e) {
      EXPECT_EQ(e.position, c.position);
      EXPECT_EQ(e.line, c.line);
      EXPECT_EQ(e.column, c.column);
      // The message must name the line of the fault.
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos) << e.what();
    }
  }
  // Columns count characters, not bytes.
  try {
    str2regexp("\xC3\xA9");
  } catch (const TextSyntaxError& e) {
    EXPECT_EQ(std::string(e.what()), "Unexpected character '\xC3\xA9' at line 1, column 1");
  }
  try {
    str2regexp("ab\xC3\xA9");
  } catch (const TextSyntaxError& e) {
    EXPECT_EQ(e.column, 3u);
  }
}

struct TokenErrorCase {
  const char* text;
  const char* token;  // empty: the text ended too early
  std::size_t position;
  std::size_t line;
  std::size_t column;
};

// An empty token means the text ended early. The position then points just past the last byte, as
// with "   " at byte 3, column 4.
TEST(Str2RegexpErrors, TokenOrderErrorsNameTheToken) {
  const std::vector<TokenErrorCase> cases = {
      {"", "", 0, 1, 1},          {"   ", "", 3, 1, 4},         {"()", ")", 1, 1, 2},
      {"a+", "", 2, 1, 3},        {"(a", "", 2, 1, 3},          {"*a", "*", 0, 1, 1},
      {"a)", ")", 1, 1, 2},       {"(a))", ")", 3, 1, 4},       {"a++b", "+", 2, 1, 3},
      {"a+*", "*", 2, 1, 3},      {"~", "", 1, 1, 2},           {"a~", "", 2, 1, 3},
      {"?", "?", 0, 1, 1},        {"a&:b", ":", 2, 1, 3},       {"a+\n)", ")", 3, 2, 1},
      {"(a+b", "", 4, 1, 5},      {"a + @sigmaS + ", "", 14, 1, 15}, {"(+a)", "+", 1, 1, 2},
      {"a(*)", "*", 2, 1, 3},
  };
  for (const TokenErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      str2regexp(c.text);
      ADD_FAILURE() << "no error";
    } catch (const UnexpectedToken& e) {
      EXPECT_EQ(e.token, c.token);
      // atEnd() must agree with the token being empty.
      EXPECT_EQ(e.atEnd(), std::string(c.token).empty());
      EXPECT_EQ(e.position, c.position);
      EXPECT_EQ(e.line, c.line);
      EXPECT_EQ(e.column, c.column);
    }
  }
}

TEST(Str2RegexpErrors, MessagesNameTokenAndExpectation) {
  try {
    str2regexp("a+)");
    ADD_FAILURE() << "no error";
  } catch (const TextSyntaxError& e) {  // the token error is a kind of syntax error
    EXPECT_EQ(std::string(e.what()),
              "Unexpected token ')' (expected a symbol, a constant, '(', '~' or '!') at line 1, column 3");
  }
  try {
    str2regexp("(a");
    ADD_FAILURE() << "no error";
  } catch (const UnexpectedToken& e) {
    EXPECT_EQ(std::string(e.what()), "Unexpected end of text (expected ')' or an operator) at line 1, column 3");
  }
  // The first fault in text order is the one reported.
  try {
    // The ')' at byte 2 is reported, not the '^' at byte 3 that follows it.
    str2regexp("a+)^");
    ADD_FAILURE() << "no error";
  } catch (const UnexpectedToken& e) {
    EXPECT_EQ(e.token, ")");
  }
}

TEST(Str2RegexpDeep, UnclosedGroupsAreAPlainSyntaxError) {
  // A hundred thousand '(' with nothing inside: the error is at the end of the text, at position
  // 100000.
  const std::string opens(100000, '(');
  try {
    str2regexp(opens);
    ADD_FAILURE() << "no error";
  } catch (const UnexpectedToken& e) {
    EXPECT_TRUE(e.atEnd());
    EXPECT_EQ(e.position, opens.size());
  }
  try {
    str2regexp(opens + "a");
    ADD_FAILURE() << "no error";
  } catch (const UnexpectedToken& e) {
    EXPECT_TRUE(e.atEnd());
  }
}

TEST(Str2RegexpDeep, DeeplyNestedGroupsParse) {
  const std::size_t depth = 200000;
  // Groups alone add no node.
  const RegExpPtr atom = str2regexp(std::string(depth, '(') + "a" + std::string(depth, ')'));
  EXPECT_EQ(atom->kind(), RegExpKind::Atom);

  // a(a(a(...))): a right-leaning chain as deep as the nesting.
  std::string text;
  // "a(" repeated, then "b" and the closing groups, makes one Concat per level, each with the rest
  // of the chain as its second operand.
  for (std::size_t i = 0; i < depth; ++i) text += "a(";
  text += "b";
  text += std::string(depth, ')');
  const RegExpPtr chain = str2regexp(text);
  EXPECT_EQ(chain->setOfSymbols(), (SymbolSet{"a", "b"}));
  EXPECT_FALSE(chain->ewp());
  const RegExp* node = chain.get();
  std::size_t concatenations = 0;
  // Following second() counts the Concat nodes down the right spine.
  while (node->kind() == RegExpKind::Concat) {
    ++concatenations;
    node = node->second().get();
  }
  EXPECT_EQ(concatenations, depth);
  // Rendering and reparsing the 200000-deep chain must give an equal tree.
  EXPECT_EQ(*str2regexp(chain->str()), *chain);
}

TEST(Str2RegexpDeep, MillionCharacterExpressions) {
  // A million symbols: a left-nested chain of concatenations.
  std::string symbols(1000000, 'a');
  // Every seventh symbol becomes b, so the chain has two distinct symbols.
  for (std::size_t i = 0; i < symbols.size(); i += 7) symbols[i] = 'b';
  const RegExpPtr chain = str2regexp(symbols);
  EXPECT_EQ(chain->kind(), RegExpKind::Concat);
  EXPECT_EQ(chain->setOfSymbols(), (SymbolSet{"a", "b"}));
  const RegExpPtr again = str2regexp(chain->str());
  // The reparsed rendering must hash like the original and compare equal to it.
  EXPECT_EQ(chain->hash(), again->hash());
  EXPECT_EQ(*chain, *again);
}

TEST(Str2RegexpDeep, LongRunsOfMarksAndOperators) {
  // Prefix and postfix marks nest unary nodes as deep as they are many.
  const RegExpPtr complements = str2regexp(std::string(200000, '~') + "a" + std::string(200000, '*'));
  EXPECT_EQ(complements->kind(), RegExpKind::Compl);
  EXPECT_TRUE(complements->ewp());  // an even number of complements of a star
  EXPECT_EQ(*str2regexp(complements->str()), *complements);

  // A long union with blanks: a + b + ... + b.
  std::string unions = "a";
  // The result is a + b + ... + b, with 100000 disjunctions.
  for (int i = 0; i < 100000; ++i) unions += " + b";
  const RegExpPtr disjunction = str2regexp(unions);
  EXPECT_EQ(disjunction->kind(), RegExpKind::Disj);
  EXPECT_EQ(*str2regexp(disjunction->str()), *disjunction);
}

}  // namespace
}  // namespace orvex
