// Reading Orvex text: the objects built (states and their numbering, initial
// and final states, alphabet, transitions), several objects in one text,
// syntax errors with their line and column, errors raised while building,
// line ends, and texts of a million lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "common/interrupt.h"
#include "fio/fio.h"
#include "library/fio_test_support.h"
#include "library/oracle/language_oracle.h"

namespace orvex {
namespace {

using fio_testing::readSingle;

template <typename T>
std::shared_ptr<T> readAs(std::string_view text) {
  auto object = std::dynamic_pointer_cast<T>(readSingle(text));
  EXPECT_NE(object, nullptr) << "wrong object kind for:\n" << text;
  return object;
}

std::vector<std::string> namesOf(const FA& automaton) {
  std::vector<std::string> names;
  for (const StateName& name : automaton.States()) {
    EXPECT_EQ(name.kind(), StateName::Kind::Text) << "names read from text are text";
    names.push_back(name.str());
  }
  return names;
}

using NamedTransition = std::tuple<std::string, std::string, std::string>;

std::vector<NamedTransition> namedTransitions(const NFA& nfa) {
  std::vector<NamedTransition> out;
  for (const Transition& t : nfa.transitions()) {
    out.emplace_back(nfa.stateName(t.source).str(), t.label, nfa.stateName(t.target).str());
  }
  return out;
}

std::vector<NamedTransition> namedTransitions(const DFA& dfa) {
  std::vector<NamedTransition> out;
  for (const auto& [from, target] : dfa.transitions()) {
    out.emplace_back(dfa.stateName(from.first).str(), from.second, dfa.stateName(target).str());
  }
  return out;
}

// ------------------------------------------------------------ help examples

TEST(FioReader, FirstHelpExampleGivesTheDeclaredInitialState) {
  auto nfa = readAs<NFA>("@NFA 2 * 1\n1 a 2\n2 b 2\n");
  ASSERT_NE(nfa, nullptr);
  EXPECT_EQ(namesOf(*nfa), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(nfa->Initial, (IndexSet{0}));
  EXPECT_EQ(nfa->Final, (IndexSet{1}));
  EXPECT_EQ(nfa->Sigma, (SymbolSet{"a", "b"}));
  EXPECT_EQ(namedTransitions(*nfa), (std::vector<NamedTransition>{{"1", "a", "2"}, {"2", "b", "2"}}));
}

TEST(FioReader, SecondHelpExampleTakesTheFirstSourceAsInitial) {
  auto nfa = readAs<NFA>("@NFA 2 3\n1 a 1\n1 9 2\n2 9 3\n2 a 4\n3 a 4\n3 9 4\n");
  ASSERT_NE(nfa, nullptr);
  EXPECT_EQ(namesOf(*nfa), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(nfa->Initial, (IndexSet{0}));
  EXPECT_EQ(nfa->Final, (IndexSet{1, 2}));
  EXPECT_EQ(nfa->Sigma, (SymbolSet{"9", "a"}));
  EXPECT_TRUE(nfa->delta[3].empty());
  EXPECT_EQ(nfa->countTransitions(), 6u);
  EXPECT_TRUE(oracle::languageIs(*nfa, {"a", "9"}, 5, [](const std::string& w) {
    // 1 loops on a, then 9 to 2 (final), then 9 to 3 (final).
    const std::size_t as = w.find_first_not_of('a');
    return w.substr(as == std::string::npos ? w.size() : as) == "9" ||
           w.substr(as == std::string::npos ? w.size() : as) == "99";
  }));
}

// --------------------------------------------------------- state numbering

TEST(FioReader, StateNumberingFollowsFirstMention) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
    IndexSet initial;
    IndexSet finals;
  };
  const std::vector<Case> cases = {
      // Initials first, then the body (source before target), then finals.
      {"@NFA f z * i\np a q\nq b i\n", {"i", "p", "q", "f", "z"}, {0}, {3, 4}},
      {"@DFA f\np a q\nq b r\n", {"p", "q", "r", "f"}, {0}, {3}},
      // A "*" with no names: no initial state at all.
      {"@NFA 2 *\n1 a 2\n", {"1", "2"}, {}, {1}},
      // A DFA text without transitions has no initial state.
      {"@DFA 1 2\n", {"1", "2"}, {}, {0, 1}},
      // Declarations create their states in text order.
      {"@NFA 3 * 1\n1 a 2\n5\n2 b 3\n", {"1", "2", "5", "3"}, {0}, {3}},
      // Without "*", a state declared before any transition is the initial one.
      {"@DFA 0\n0 \n1 a 2\n", {"0", "1", "2"}, {0}, {0}},
      {"@NFA\nx\n", {"x"}, {0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto automaton = readSingle(c.text);
    ASSERT_NE(automaton, nullptr);
    EXPECT_EQ(namesOf(*automaton), c.names);
    EXPECT_EQ(automaton->initialSet(), c.initial);
    EXPECT_EQ(automaton->Final, c.finals);
  }
}

TEST(FioReader, NamesAndSymbolsAreText) {
  // "1" and "01" are different states; a state and a symbol may share a spelling;
  // a quoted name is the text between the quotes, even when empty or blank.
  auto nfa = readAs<NFA>("@NFA \"01\" * 1\n1 1 01\n01 a \"\"\n\"\" b \"a b\"\n");
  ASSERT_NE(nfa, nullptr);
  EXPECT_EQ(namesOf(*nfa), (std::vector<std::string>{"1", "01", "", "a b"}));
  EXPECT_EQ(nfa->Final, (IndexSet{1}));
  EXPECT_EQ(nfa->Sigma, (SymbolSet{"1", "a", "b"}));
  // Marks end a word, so no blank is needed around them.
  auto dense = readAs<NFA>("@NFA 2*1$a b\n1 a\"2\"#comment\n");
  ASSERT_NE(dense, nullptr);
  EXPECT_EQ(namesOf(*dense), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(dense->Initial, (IndexSet{0}));
  EXPECT_EQ(dense->Sigma, (SymbolSet{"a", "b"}));
}

TEST(FioReader, DeclaredAlphabetKeepsUnusedSymbols) {
  auto dfa = readAs<DFA>("@DFA 1 $ a b c\n0 a 1\n");
  ASSERT_NE(dfa, nullptr);
  EXPECT_EQ(dfa->Sigma, (SymbolSet{"a", "b", "c"}));
  EXPECT_EQ(namedTransitions(*dfa), (std::vector<NamedTransition>{{"0", "a", "1"}}));
  auto empty = readAs<NFA>("@NFA 1 * 0 $\n0 x 1\n");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Sigma, (SymbolSet{"x"}));
}

TEST(FioReader, DfaHeaderStarListIsIgnored) {
  auto dfa = readAs<DFA>("@DFA 2 * 9\n1 a 2\n");
  ASSERT_NE(dfa, nullptr);
  EXPECT_EQ(namesOf(*dfa), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(dfa->Initial, std::optional<std::size_t>(0));
}

TEST(FioReader, CommentsBlanksAndEmptyLinesAreIgnored) {
  const char* text =
      "# leading comment\n"
      "\n"
      "   @NFA 2 # finals\t\n"
      "1 a 2   # a comment after a transition\n"
      "# a comment-only line\n"
      "\t\n"
      "2\tb\t2\n";
  auto nfa = readAs<NFA>(text);
  ASSERT_NE(nfa, nullptr);
  EXPECT_EQ(namedTransitions(*nfa), (std::vector<NamedTransition>{{"1", "a", "2"}, {"2", "b", "2"}}));
}

// ------------------------------------------------------ epsilon and DFA rules

TEST(FioReader, EpsilonIsAnEmptyWordTransitionInAnNfa) {
  auto nfa = readAs<NFA>("@NFA 1\n0 @epsilon 1\n");
  ASSERT_NE(nfa, nullptr);
  EXPECT_TRUE(nfa->epsilonP());
  EXPECT_TRUE(nfa->Sigma.empty());
  EXPECT_TRUE(nfa->evalWordP(std::vector<std::string>{}));
}

TEST(FioReader, BuildErrorsCarryTheErrorOfTheBuildingStep) {
  const char* epsilonInDfa = "@DFA 1\n0 @epsilon 1\n";
  const char* twoTargets = "@DFA 1\n0 a 1\n0 a 2\n";
  const char* goodThenBad = "@NFA 1\n0 a 1\n@DFA 1\n0 a 1\n0 a 2\n";
  try {
    readOneFromString(epsilonInDfa);
    FAIL() << "expected ObjectBuildError";
  } catch (const ObjectBuildError& e) {
    EXPECT_TRUE(e.carries<DFAepsilonRedefinition>());
  }
  for (const char* text : {twoTargets, goodThenBad}) {
    try {
      readOneFromString(text);
      FAIL() << "expected ObjectBuildError for " << text;
    } catch (const ObjectBuildError& e) {
      EXPECT_TRUE(e.carries<DFAnotNFA>());
      EXPECT_FALSE(e.carries<DFAepsilonRedefinition>());
    }
  }
  // A repeated identical line is one transition.
  auto dfa = readAs<DFA>("@DFA 1\n0 a 1\n0 a 1\n");
  ASSERT_NE(dfa, nullptr);
  EXPECT_EQ(dfa->countTransitions(), 1u);
}

// ---------------------------------------------------------- several objects

TEST(FioReader, SeveralObjectsAreAListInTextOrderWithoutLeakingFields) {
  ReadResult result = readOneFromString(
      "@NFA 1 * 0 $ a b z\n0 a 1\n"
      "\n# between\n"
      "@DFA 5\n4 b 5\n"
      "@NFA 9\n7 c 9\n");
  ASSERT_TRUE(std::holds_alternative<FAList>(result));
  const FAList& objects = std::get<FAList>(result);
  ASSERT_EQ(objects.size(), 3u);
  auto first = std::dynamic_pointer_cast<NFA>(objects[0]);
  auto second = std::dynamic_pointer_cast<DFA>(objects[1]);
  auto third = std::dynamic_pointer_cast<NFA>(objects[2]);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->Sigma, (SymbolSet{"a", "b", "z"}));
  EXPECT_EQ(namesOf(*second), (std::vector<std::string>{"4", "5"}));
  EXPECT_EQ(second->Sigma, (SymbolSet{"b"}));
  // No "*" in the third: its initial state comes from its own first line.
  EXPECT_EQ(namesOf(*third), (std::vector<std::string>{"7", "9"}));
  EXPECT_EQ(third->Initial, (IndexSet{0}));
  EXPECT_EQ(third->Sigma, (SymbolSet{"c"}));
}

// ------------------------------------------------------------ syntax errors

TEST(FioReader, SyntaxErrorsGiveLineAndColumnOfTheOffendingCharacter) {
  struct Case {
    const char* text;
    std::size_t line;
    std::size_t column;
  };
  const std::vector<Case> cases = {
      {"(0+1)*", 1, 1},                      // a regular expression
      {"(0+1)*\n", 1, 1},
      {"ab+ba", 1, 1},
      {"", 1, 1},                            // no object at all
      {"# only a comment\n\n", 3, 1},
      {"1 a 2\n", 1, 1},                     // transitions without a header
      {"@NFA 1\n1 a\n", 2, 4},               // too few fields: the line end
      {"@NFA 1\n1 a", 2, 4},                 // ... or the end of the text
      {"@NFA 1\n1 a 2 3\n", 2, 7},           // too many fields
      {"@NFA 1\n1 a b 2\n", 2, 7},           // a transducer line in an automaton
      {"@Transducer 1\n0 a 1\n", 2, 6},      // an automaton line in a transducer
      {"@NFA 1\n1 \"a\" 2\n", 2, 3},         // symbols are never quoted
      {"@NFA 1 $ \"a\"\n", 1, 10},
      {"@NFA 1 $ a @epsilon\n", 1, 12},      // @epsilon is no alphabet symbol
      {"@NFA 1\n@epsilon a 2\n", 2, 1},      // ... nor a state name
      {"@NFA 1\n1 a @epsilon\n", 2, 5},
      {"@NFA 1 * 2 * 3\n", 1, 12},           // two "*" lists
      {"@NFA 1 $ a $ b\n", 1, 12},           // an automaton has one alphabet
      {"@NFA 1 $ a * 0\n", 1, 12},           // "*" comes before "$"
      {"@Transducer 1 $ a $ b $ c\n", 1, 23},
      {"@NFA 1\n1 * 2\n", 2, 3},
      {"@NFA 1\n1 a $\n", 2, 5},
      {"@NFA 1\n1 a \"2\n", 2, 5},           // unterminated quotes
      {"@nfa 1\n", 1, 1},                    // keywords are case sensitive
      {"@NFA1\n1 a 2\n", 1, 1},
      {"@NFA 1\n1 @eps 2\n", 2, 3},
      {"@NFA 1\n1 a 2 @DFA\n", 2, 7},        // a keyword must begin its line
      {"@ErrorDetecting\n@NFA 1\n", 2, 1},   // a type line announces a transducer
      {"@ErrorDetecting @Transducer 1\n", 1, 17},
      {"@NFA 1\n\xC3\xA9\xC3\xA9 a \"b\n", 2, 6},  // columns count characters
      {"@NFA 1\r\n1 a\r\n", 2, 4},           // CRLF is one line end
      {"@NFA 1\r1 a\r", 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      readOneFromString(c.text);
      ADD_FAILURE() << "expected TextSyntaxError";
    } catch (const TextSyntaxError& e) {
      EXPECT_EQ(e.line, c.line) << e.what();
      EXPECT_EQ(e.column, c.column) << e.what();
    }
  }
}

TEST(FioReader, SyntaxErrorAfterABuildErrorWins) {
  // The whole text is parsed before anything is built.
  EXPECT_THROW(readOneFromString("@DFA 1\n0 a 1\n0 a 2\n@NFA\n(0+1)*\n"), TextSyntaxError);
}

// ------------------------------------------------------------- line ends

TEST(FioReader, CarriageReturnsEndLinesAndTheLastLineEndIsOptional) {
  for (const char* text : {"@NFA 2 * 1\r\n1 a 2\r\n2 b 2\r\n", "@NFA 2 * 1\r1 a 2\r2 b 2\r", "@NFA 2 * 1\n1 a 2\n2 b 2"}) {
    SCOPED_TRACE(text);
    auto nfa = readAs<NFA>(text);
    ASSERT_NE(nfa, nullptr);
    EXPECT_EQ(namesOf(*nfa), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(namedTransitions(*nfa), (std::vector<NamedTransition>{{"1", "a", "2"}, {"2", "b", "2"}}));
  }
}

TEST(FioReader, EndOfTextReadsAsAFinalLineBreak) {
  // The request layer reads typed text without appending the line break the
  // format asks for; every text must read the same with and without it.
  const std::vector<std::string> texts = {
      "@NFA 2 * 1\n1 a 2\n2 b 2", "@DFA 1\n0 a 1\n0 a 2", "@NFA 1 * 0 $ a b", "@NFA 1\n1 a",
      "@NFA 1\n1 a 2 # remark",  "@NFA 1\n1 a \"2",     "@Transducer 1 * 0\n0 a b 1", "(0+1)*",
      "@NFA\nx",                "@NFA 1\n1 a 2\n@DFA 1\n0 a 1", "@ErrorDetecting",  "@NFA 1 *"};
  auto outcome = [](const std::string& text) -> std::string {
    try {
      const FAList objects = readAllFromString(text);
      std::string written;
      for (const auto& object : objects) written += saveToString(object);
      return written;
    } catch (const TextSyntaxError&) {
      return "syntax error";
    } catch (const ObjectBuildError&) {
      return "build error";
    }
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(outcome(text), outcome(text + "\n"));
  }
}

// -------------------------------------------------------------- large texts

TEST(FioReader, MillionLineTextReads) {
  // A chain 0 -> 1 -> ... on alternating symbols, followed by a million
  // empty and comment lines: no recursion, no per-line blow-up.
  constexpr std::size_t kChain = 200000;
  std::string text = "@DFA " + std::to_string(kChain) + "\n";
  for (std::size_t i = 0; i < kChain; ++i) {
    text += std::to_string(i) + (i % 2 == 0 ? " a " : " b ") + std::to_string(i + 1) + "\n";
  }
  for (std::size_t i = 0; i < 1000000; ++i) text += (i % 2 == 0) ? "\n" : "#\n";
  auto dfa = readAs<DFA>(text);
  ASSERT_NE(dfa, nullptr);
  EXPECT_EQ(dfa->size(), kChain + 1);
  EXPECT_EQ(dfa->countTransitions(), kChain);
  EXPECT_TRUE(dfa->finalP(kChain));
}

// Text lines of an NFA without "*" list and the names in the order in which
// the reader must create the states: first mention, source before target,
// then the finals.
struct NameCase {
  std::string text;
  std::vector<std::string> order;
  std::vector<NamedTransition> transitions;
};

NameCase nfaTextOf(const std::vector<NamedTransition>& lines, const std::vector<std::string>& finals) {
  NameCase out;
  std::set<std::string> seen;
  auto mention = [&](const std::string& name) {
    if (seen.insert(name).second) out.order.push_back(name);
  };
  auto written = [](const std::string& name) { return name.find(' ') == std::string::npos ? name : '"' + name + '"'; };
  out.text = "@NFA";
  for (const std::string& name : finals) out.text += " " + written(name);
  out.text += "\n";
  for (const auto& [source, label, target] : lines) {
    out.text += written(source) + " " + label + " " + written(target) + "\n";
    mention(source);
    mention(target);
  }
  for (const std::string& name : finals) mention(name);
  out.transitions = lines;
  std::sort(out.transitions.begin(), out.transitions.end());
  out.transitions.erase(std::unique(out.transitions.begin(), out.transitions.end()), out.transitions.end());
  return out;
}

void expectReadAsWritten(const NameCase& c) {
  auto nfa = readAs<NFA>(c.text);
  ASSERT_NE(nfa, nullptr);
  EXPECT_EQ(namesOf(*nfa), c.order);
  std::vector<NamedTransition> read = namedTransitions(*nfa);
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, c.transitions);
  for (std::size_t i = 0; i < nfa->size(); ++i) {
    ASSERT_EQ(nfa->stateIndex(nfa->stateName(i)), i) << "name index out of step at " << i;
  }
}

TEST(FioReader, NumberLikeNamesStayDistinctTextsAtLargeSizes) {
  // Decimal names are numbered through a table indexed by their value, which
  // grows with the number of states; everything else is hashed. Mix them so
  // that one name is met once beyond the table and again after the table has
  // grown past it, and spellings of one number ("7", "07", "007") differ.
  std::vector<NamedTransition> lines;
  const std::string far = "150000";  // far beyond the table when first met
  lines.emplace_back("0", "a", far);
  for (std::size_t i = 0; i < 200000; ++i) {
    lines.emplace_back(std::to_string(i), i % 2 ? "a" : "b", std::to_string(i + 1));
  }
  lines.emplace_back(far, "c", "0" + std::to_string(7));
  lines.emplace_back("007", "c", "7");
  lines.emplace_back("4294967296", "a", "999999999");  // ten digits; nine digits
  lines.emplace_back("1000000000", "b", "00");
  for (std::size_t i = 0; i < 50000; ++i) {
    lines.emplace_back("q" + std::to_string(i * 7919 % 50000), "ab", "name " + std::to_string(i % 1000));
  }
  lines.emplace_back("a", "a", "a");
  expectReadAsWritten(nfaTextOf(lines, {"999999999", "00", "q1", "late", "150000"}));
}

TEST(FioReader, MillionCharacterNameReads) {
  const std::string longName(1000000, 'q');
  auto nfa = readAs<NFA>("@NFA " + longName + "\n0 a " + longName + "\n");
  ASSERT_NE(nfa, nullptr);
  EXPECT_EQ(nfa->stateName(1).asText(), longName);
  EXPECT_TRUE(nfa->finalP(1));
  // A million-character line of blanks and a million-character expression.
  EXPECT_THROW(readOneFromString(std::string(1000000, '(')), TextSyntaxError);
  auto blank = readAs<NFA>("@NFA 1" + std::string(1000000, ' ') + "\n0 a 1\n");
  EXPECT_NE(blank, nullptr);
}

TEST(FioReader, ReadingStopsWhenInterrupted) {
  std::string text = "@NFA 1\n";
  for (int i = 0; i < 1000; ++i) text += "0 a 1\n";
  InterruptFlag flag = makeInterruptFlag();
  flag->store(true);
  InterruptScope scope(flag);
  EXPECT_THROW(readOneFromString(text), Interrupted);
}

}  // namespace
}  // namespace orvex
