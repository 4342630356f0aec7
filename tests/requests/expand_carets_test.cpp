// Caret expansion: units, counts, the failures with their messages, the length
// cap and deep nesting.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <type_traits>

#include "common/interrupt.h"
#include "requests/expand_carets.h"

namespace vandrel {
namespace {

// CaretError must derive from std::invalid_argument, so callers catching invalid-value failures
// catch caret failures too.
static_assert(std::is_base_of_v<std::invalid_argument, CaretError>,
              "caret failures must be caught as an invalid-value failure");

struct Expansion {
  const char* name;
  std::string input;
  std::string expected;
};

// PrintTo makes gtest print the case name instead of the fields.
void PrintTo(const Expansion& c, std::ostream* os) { *os << c.name; }

class ExpandCarets : public testing::TestWithParam<Expansion> {};

TEST_P(ExpandCarets, ExpandsLeftmostCaretFirst) { EXPECT_EQ(expand_carets(GetParam().input), GetParam().expected); }

// Traces: "a^2^3" first gives aa, then ^3 repeats only the last a, giving aaaa. In "(^2a))" the
// unit before the caret is the open bracket, giving "((a))". In "ZeroInsideGroup", a^0 vanishes
// before the group is repeated, giving (b)(b). In "StrayByteIsOneUnit", a byte that is not valid
// UTF-8 still counts as a single unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandCarets,
    testing::Values(Expansion{"NoCaret", "(0+1)*", "(0+1)*"}, Expansion{"SingleCharacter", "ab^2", "abb"},
                    Expansion{"Group", "(0+1)^3", "(0+1)(0+1)(0+1)"},
                    Expansion{"InnerBeforeOuter", "(a^2)^2", "(aa)(aa)"},
                    Expansion{"ChainAppliesToLastCharacter", "a^2^3", "aaaa"},
                    Expansion{"ChainAfterGroupRepeatsGroup", "(a)^1^2", "(a)(a)"},
                    Expansion{"NestedGroups", "x((a)^2b)^2y", "x((a)(a)b)((a)(a)b)y"},
                    Expansion{"UnmatchedBracketEarlierIsHarmless", "a)(b)^2", "a)(b)(b)"},
                    Expansion{"OpenBracketAsUnit", "(^2a))", "((a))"},
                    Expansion{"ZeroRemovesTheGroup", "(0+1)^0", ""},
                    Expansion{"ZeroInsideGroup", "(a^0b)^2", "(b)(b)"},
                    Expansion{"NegativeRemovesTheUnit", "a^-1b", "b"},
                    Expansion{"HugeNegativeRemovesTheUnit", "ca^-99999999999999999999999b", "cb"},
                    Expansion{"OneKeepsTheUnit", "a^1", "a"}, Expansion{"BlankAfterCaret", "a^ 2", "aa"},
                    Expansion{"BlanksAndLineBreaksAround", "a^\n\t3 \nb", "aaab"},
                    Expansion{"PlusSign", "a^+2", "aa"}, Expansion{"LeadingZeros", "a^007", "aaaaaaa"},
                    Expansion{"CountStopsAtNonDigit", "a^2-3", "aa-3"},
                    Expansion{"MultiByteCharacterIsOneUnit", "caf\xc3\xa9^2", "caf\xc3\xa9\xc3\xa9"},
                    Expansion{"StrayByteIsOneUnit", "x\xff^2", "x\xff\xff"},
                    Expansion{"StrayContinuationByteIsOneUnit", "x\xa9^2", "x\xa9\xa9"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Failure {
  const char* name;
  std::string input;
  std::string message;
};

void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class CaretFailures : public testing::TestWithParam<Failure> {};

// Expansion must throw a CaretError whose text matches exactly.
TEST_P(CaretFailures, RaiseCaretErrorWithItsMessage) {
  try {
    expand_carets(GetParam().input);
    FAIL() << "accepted";
  } catch (const CaretError& e) {
    EXPECT_EQ(e.what(), GetParam().message);
  }
}

constexpr char kNoCount[] = "Could not find the number of repititions.";
constexpr char kNoBracket[] = "There was no matching left bracket.";
constexpr char kNothing[] = "There is nothing before the caret to repeat.";
// The cap is 1000000 characters of expanded text, counting the text outside carets.
constexpr char kTooLong[] = "The expanded text would be longer than 1000000 characters.";

// Traces: in "ba^1000000", the b plus 1000000 a's makes 1000001 characters. In "(ab)^250001", 4
// characters times 250001 makes 1000004. In "((a^99)^99)^200", (a^99) is 101 characters, times 99
// is 9999, the brackets make 10001, and times 200 makes 2000200. In "a^0^2", a is removed, leaving
// the caret at the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaretFailures,
    testing::Values(Failure{"CaretLast", "a^", kNoCount}, Failure{"LetterAfterCaret", "a^b", kNoCount},
                    Failure{"BlankBetweenSignAndDigits", "a^ - 2", kNoCount},
                    Failure{"DoubleCaret", "a^^2", kNoCount}, Failure{"NoLeftBracket", "a)^2", kNoBracket},
                    Failure{"ExtraRightBracket", "(a))^2", kNoBracket},
                    Failure{"CaretAtStart", "^2", kNothing}, Failure{"CaretAtStartBeforeText", "^a", kNothing},
                    Failure{"UnitRemovedLeavesCaretAtStart", "a^0^2", kNothing},
                    Failure{"HugeCount", "a^99999999999999999999999", kTooLong},
                    Failure{"JustOverTheCap", "a^1000001", kTooLong},
                    Failure{"OtherTextCountsTowardsTheCap", "ba^1000000", kTooLong},
                    Failure{"GroupOverTheCap", "(ab)^250001", kTooLong},
                    Failure{"NestedGrowthOverTheCap", "((a^99)^99)^200", kTooLong}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExpandCaretsLimits, ExpansionUpToTheCapSucceeds) {
  // Exactly 1000000 characters is allowed.
  EXPECT_EQ(expand_carets("a^1000000"), std::string(1'000'000, 'a'));
  // (a^997) is 999 characters, times 1001 is 999999, and the leading b makes exactly
  // MAX_EXPANDED_LENGTH.
  const std::string nested = expand_carets("b(a^997)^1001");
  EXPECT_EQ(nested.size(), MAX_EXPANDED_LENGTH);
  EXPECT_EQ(nested.substr(0, 3), "b(a");
  EXPECT_EQ(nested.substr(nested.size() - 3), "aa)");
}

TEST(ExpandCaretsLimits, DeepNestingNeedsNoRecursion) {
  // There are 200000 nested groups, each repeated once. One call per level would need that many
  // stack frames.
  constexpr std::size_t depth = 200'000;
  std::string text(depth, '(');
  text += 'a';
  for (std::size_t i = 0; i < depth; ++i) text += ")^1";
  EXPECT_EQ(expand_carets(text), std::string(depth, '(') + "a" + std::string(depth, ')'));
}

TEST(ExpandCaretsLimits, ManyCaretsInOneText) {
  std::string text;
  // The 100000 carets expand to 800000 characters, under the cap.
  for (int i = 0; i < 100'000; ++i) text += "(ab)^2";
  std::string expected;
  for (int i = 0; i < 100'000; ++i) expected += "(ab)(ab)";
  EXPECT_EQ(expand_carets(text), expected);
}

TEST(ExpandCaretsLimits, StopsWhenInterrupted) {
  const orvex::InterruptFlag flag = orvex::makeInterruptFlag();
  // The flag is set before the scope is entered, so even a tiny expansion must stop.
  flag->store(true);
  const orvex::InterruptScope scope(flag);
  EXPECT_THROW(expand_carets("a^5"), orvex::Interrupted);
}

TEST(FindRepetitionCount, ReadsTheLongestNumberRun) {
  // The scan starts at index 2, the blank after the caret, and reads 12. The end is index 6, where
  // y stands, so the blank after the digits is consumed too.
  const RepetitionCount count = find_repetition_count("x^ 12 y", 2);
  EXPECT_EQ(count.count, 12);
  EXPECT_EQ(count.end, 6u);
  EXPECT_EQ(find_repetition_count("-3", 0).count, -3);
  // A number too large for std::int64_t is read as its maximum.
  EXPECT_EQ(find_repetition_count("99999999999999999999999", 0).count, std::numeric_limits<std::int64_t>::max());
}

TEST(FindRepetitionCount, FailsWithTheScannerMessages) {
  try {
    // A negative start position is refused with its own message.
    find_repetition_count("a^2", -1);
    FAIL() << "accepted";
  } catch (const CaretError& e) {
    EXPECT_STREQ(e.what(), "Start position cannot be negative.");
  }
  try {
    // Index 3 is the end of "a^2", so no digits remain and the no-count message is given.
    find_repetition_count("a^2", 3);
    FAIL() << "accepted";
  } catch (const CaretError& e) {
    EXPECT_STREQ(e.what(), kNoCount);
  }
}

}  // namespace
}  // namespace vandrel
