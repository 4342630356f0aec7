// Text cleaning of the request layer: comment removal, the automaton-area and
// transducer-area normalizations and the Grail conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "requests/expand_carets.h"
#include "requests/pcre_pattern.h"
#include "requests/util.h"

namespace vandrel {
namespace {

// One named case: the name becomes the parameterized test's suffix and its printed form.
struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

// gtest prints a failing case by its name alone, not by its multi-line texts.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class RemoveComments : public testing::TestWithParam<TextCase> {};

TEST_P(RemoveComments, AppliesTheThreeSubstitutionsInOrder) {
  EXPECT_EQ(remove_comments(GetParam().input), GetParam().expected);
}

// The cases follow the three substitutions in order: carriage returns are deleted, each "\n#...\n"
// becomes "\n", then each "#..." to the line end is deleted. In "x\n#1\n#2\n#3\ny", the second
// step replaces "\n#1\n" and "\n#3\n", but "#2" has lost its preceding break. The third step then
// removes "#2", leaving "x\n\ny". A lone "#" stays because "[^\n]+" needs at least one character
// after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveComments,
    testing::Values(
        TextCase{"RemarkAfterDataKeepsTheBlank", "1 a 2 # remark\n2 b 2", "1 a 2 \n2 b 2"},
        TextCase{"LoneHashAtLineEndStays", "1 a 2 #\n2 b 2", "1 a 2 #\n2 b 2"},
        TextCase{"CommentLineGoesWithOneBreak", "@NFA 2 * 1\n# note\n1 a 2", "@NFA 2 * 1\n1 a 2"},
        TextCase{"SecondOfTwoCommentLinesLeavesEmptyLine", "@NFA 2 * 1\n# one\n# two\n1 a 2",
                 "@NFA 2 * 1\n\n1 a 2"},
        TextCase{"ThirdOfThreeIsDeletedAgain", "x\n#1\n#2\n#3\ny", "x\n\ny"},
        TextCase{"CommentOnFirstLineBecomesEmpty", "# head\n1 a 2", "\n1 a 2"},
        TextCase{"CarriageReturnsGoFirst", "x\r\n#c\r\ny\r\n", "x\ny\n"},
        TextCase{"NoCommentsNoChange", "(0+1)*", "(0+1)*"}),
    [](const auto& info) { return std::string(info.param.name); });

// The cleaning is one pass over the lines; it must equal the three pattern
// substitutions it stands for on every text. All texts of up to seven
// characters over the four characters that matter cover every way comment
// lines, remarks, carriage returns and line breaks can meet.
TEST(RemoveComments, EqualsTheThreeSubstitutionsOnEveryShortText) {
  // The reference result is built with PcrePattern from the same three patterns, applied in the
  // same order.
  const PcrePattern carriageReturn("\r");
  const PcrePattern commentLine("\n#[^\n]+\n");
  const PcrePattern remark("#[^\n]+");
  auto substituted = [&](const std::string& text) {
    return remark.replaceAll(commentLine.replaceAll(carriageReturn.replaceAll(text, ""), "\n"), "");
  };
  // Only "#", "\n" and "\r" take part in the patterns, and "a" stands for any other character.
  constexpr char kAlphabet[] = {'#', '\n', '\r', 'a'};
  std::vector<std::string> texts{""};
  // Texts grow generation by generation: [from, to) holds the newest length, and each of those
  // texts is extended by each of the four characters. The loop ends when the last text reaches
  // seven characters, giving (4^8 - 1) / 3 = 21845 texts.
  for (std::size_t from = 0; texts.back().size() < 7;) {
    const std::size_t to = texts.size();
    for (std::size_t i = from; i < to; ++i) {
      for (char c : kAlphabet) texts.push_back(texts[i] + c);
    }
    from = to;
  }
  for (const std::string& text : texts) {
    // ASSERT stops at the first text that disagrees, and PrintToString shows its breaks escaped.
    ASSERT_EQ(remove_comments(text), substituted(text)) << testing::PrintToString(text);
  }
}

// "\r\n" becomes one "\n" and a lone "\r" also becomes "\n". So "c\r\r\nd" gives "c\n\nd", and
// "\n\r" gives "\n\n".
TEST(WithLineFeeds, TurnsEveryCarriageReturnIntoOneLineBreak) {
  EXPECT_EQ(with_line_feeds("a\r\nb\rc\r\r\nd\n\r"), "a\nb\nc\n\nd\n\n");
  EXPECT_EQ(with_line_feeds("\r\n"), "\n");
  EXPECT_EQ(with_line_feeds("plain\n"), "plain\n");
}

// Blanks inside the text, such as the space in "a b", are kept, and a text made only of blanks
// becomes empty.
TEST(StripBlanks, RemovesSurroundingWhiteSpaceOnly) {
  EXPECT_EQ(strip_blanks(" \t\r\n a b \n\n"), "a b");
  EXPECT_EQ(strip_blanks(" \n\t "), "");
  EXPECT_EQ(strip_blanks(""), "");
}

class ParseAutStr : public testing::TestWithParam<TextCase> {};

TEST_P(ParseAutStr, NormalizesTheAutomatonArea) { EXPECT_EQ(parse_aut_str(GetParam().input), GetParam().expected); }

// Object texts lose carriage returns and comments and are trimmed, but keep their carets.
// Expressions have carets expanded, so "(0+1)^3" becomes three copies. Trimming runs after
// expansion, so "b ^3" ends as "b". Grail input is converted without expansion. A lower-case
// "@nfa" is not a heading, so "@nfa^2" is treated as an expression and gives "@nfaa".
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAutStr,
    testing::Values(
        TextCase{"ObjectTextCommentsAndTrim", "\r\n@NFA 2 * 1\r\n# start\r\n1 a 2 # edge\r\n2 b 2\r\n\n",
                 "@NFA 2 * 1\n1 a 2 \n2 b 2"},
        TextCase{"ObjectTextKeepsCarets", "@NFA 1 * 0\n0 a^2 1", "@NFA 1 * 0\n0 a^2 1"},
        TextCase{"DfaKeepsCarets", "@DFA 1\n0 a 1 ^3", "@DFA 1\n0 a 1 ^3"},
        TextCase{"ExpressionCaretsExpanded", "  (0+1)^3  ", "(0+1)(0+1)(0+1)"},
        TextCase{"ExpressionWithRemark", "ab^2\n# remark", "abb"},
        TextCase{"ExpressionTrimmedAfterExpansion", "b ^3", "b"},
        TextCase{"GrailConverted", "(START) |- 1\n1 a 2\n2 b 2\n2 -| (FINAL)", "@NFA 2 * 1\n1 a 2\n2 b 2"},
        TextCase{"GrailNotCaretExpanded", "(START) |- 1\n1 a^2 2\n2 -| (FINAL)", "@NFA 2 * 1\n1 a^2 2"},
        TextCase{"LowerCaseHeadingIsAnExpression", "@nfa^2", "@nfaa"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every text containing "@Transducer" gets the transducer message, even where a Grail mark or a
// bad caret would otherwise fail first. So this check comes before Grail conversion and caret
// expansion.
TEST(ParseAutStr, TransducerIsRefusedBeforeAnyOtherProcessing) {
  for (const std::string text : {"@Transducer 1 * 0\n0 a b 1", "(START) |- @Transducer", "@Transducer^", "^@Transducer"}) {
    try {
      parse_aut_str(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const util::IncorrectFormat& e) {
      EXPECT_STREQ(e.what(), "Please enter the transducer in its own input area.");
    }
  }
}

// "(START)" anywhere sends the text to Grail conversion, which finds no proper start line.
TEST(ParseAutStr, StartMarkInsideAnExpressionIsTakenForGrail) {
  try {
    parse_aut_str("(START)");
    FAIL() << "accepted";
  } catch (const util::IncorrectFormat& e) {
    EXPECT_STREQ(e.what(), "The start state of the Grail string was not specified.");
  }
}

// CaretError reaches the caller unchanged, not turned into util::IncorrectFormat.
TEST(ParseAutStr, CaretFailurePassesThrough) {
  EXPECT_THROW(parse_aut_str("a^b"), CaretError);
  EXPECT_THROW(parse_aut_str("a)^2"), CaretError);
}

// An absent text gives an empty optional rather than an empty field.
TEST(ParseTransducerString, MissingTextGivesNothing) { EXPECT_FALSE(parse_transducer_string(std::nullopt)); }

// For a trajectory, the carriage return and the remark are removed, the text is trimmed and carets
// are expanded. The result is stored in t_str.
TEST(ParseTransducerString, TrajectoryCaretsExpandedAndCommentsRemoved) {
  const auto result = parse_transducer_string(std::string("  (0+1)^2 1*  # any\r\n"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->t_str, "(0+1)(0+1)1*");
}

// A transducer text is cleaned the same way, but its carets are left unexpanded.
TEST(ParseTransducerString, TransducerTextKeepsItsCarets) {
  const auto result = parse_transducer_string(std::string("@Transducer 1 * 0\r\n# comment\r\n0 a^2 b 1\r\n"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->t_str, "@Transducer 1 * 0\n0 a^2 b 1");
}

// Blanks only still give a present result with an empty t_str, unlike the missing text above.
TEST(ParseTransducerString, EmptyTextGivesEmptyField) {
  const auto result = parse_transducer_string(std::string(" \n "));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->t_str, "");
}

TEST(ParseTransducerString, CaretFailurePassesThrough) {
  EXPECT_THROW(parse_transducer_string(std::string("0^")), CaretError);
}

// Final states come first in the "@NFA" heading, then "*" and the start states, followed by the
// transition lines.
TEST(ConvertGrailToOrvex, ConvertsTheWorkedExample) {
  EXPECT_EQ(convertGrailToOrvex("(START) |- 1\n1 a 2\n2 b 2\n2 -| (FINAL)"), "@NFA 2 * 1\n1 a 2\n2 b 2");
}

// Start states 0 and 3, and final states 1 and 3, each appear once in first-seen order. Blanks
// around a state line are ignored. A start mark with two blanks before "|-" is not a start line,
// so it is kept as a transition.
TEST(ConvertGrailToOrvex, GathersRepeatedAndSeveralStatesOnce) {
  const std::string text =
      "  (START) |- 0 \n(START) |- 3\n(START)  |- 0\n0 a 1\n1 -| (FINAL)\n 3   -| (FINAL)\n1 -| (FINAL)";
  // A line with two blanks inside the start mark is a transition line, kept as typed.
  EXPECT_EQ(convertGrailToOrvex(text), "@NFA 1 3 * 0 3\n(START)  |- 0\n0 a 1");
}

// Transition lines, blank lines included, are copied verbatim and in their original order.
TEST(ConvertGrailToOrvex, KeepsTransitionLinesUntrimmedAndInOrder) {
  EXPECT_EQ(convertGrailToOrvex("(START) |- 1\n 1 b 2\n\n2 a 1 \n2 -| (FINAL)"), "@NFA 2 * 1\n 1 b 2\n\n2 a 1 ");
}

// With no transition lines, the heading still ends with a line break.
TEST(ConvertGrailToOrvex, NoTransitionsGivesHeadingOnly) {
  EXPECT_EQ(convertGrailToOrvex("(START) |- 1\n1 -| (FINAL)"), "@NFA 1 * 1\n");
}

struct GrailFailure {
  const char* name;
  std::string input;
  std::string message;
};

void PrintTo(const GrailFailure& c, std::ostream* os) { *os << c.name; }

class GrailFailures : public testing::TestWithParam<GrailFailure> {};

// Each bad input must raise util::IncorrectFormat with exactly the expected message.
TEST_P(GrailFailures, RaiseIncorrectFormatOfUtil) {
  try {
    convertGrailToOrvex(GetParam().input);
    FAIL() << "accepted";
  } catch (const util::IncorrectFormat& e) {
    EXPECT_EQ(e.what(), GetParam().message);
  }
}

// A start or final line must name exactly one state. A missing start is reported before a missing
// final, so "1 a 2" gives the start message.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrailFailures,
    testing::Values(
        GrailFailure{"StartWithTwoStates", "(START) |- 1 2\n1 a 2\n2 -| (FINAL)",
                     "The Grail string has an improper start state."},
        GrailFailure{"StartWithoutState", "(START) |-\n1 a 2\n2 -| (FINAL)",
                     "The Grail string has an improper start state."},
        GrailFailure{"FinalWithTwoStates", "(START) |- 1\n1 a 2\n1 2 -| (FINAL)",
                     "The Grail string has an improper final state."},
        GrailFailure{"NoStart", "1 a 2\n2 -| (FINAL)", "The start state of the Grail string was not specified."},
        GrailFailure{"NoFinal", "(START) |- 1\n1 a 2", "The final state of the Grail string was not specified."},
        GrailFailure{"StartTestedBeforeFinal", "1 a 2", "The start state of the Grail string was not specified."},
        GrailFailure{"SpacedStartMarkIsNoStart", "(START)  |- 1\n1 -| (FINAL)",
                     "The start state of the Grail string was not specified."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vandrel
