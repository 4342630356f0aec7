// The PCRE2 wrapper: anchoring, letter case, "$" before a final line break,
// left-to-right literal replacement and failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "requests/pcre_pattern.h"

namespace vandrel {
namespace {

// search succeeds on a match anywhere in the text, while matchAtStart succeeds only on a match
// that begins at offset 0. So "abbc" fails matchAtStart even though "bb" occurs at index 1.
TEST(PcrePattern, SearchFindsAnywhereMatchAtStartOnlyAtTheStart) {
  const PcrePattern pattern("b+");
  EXPECT_TRUE(pattern.search("abbc"));
  EXPECT_FALSE(pattern.matchAtStart("abbc"));
  EXPECT_TRUE(pattern.matchAtStart("bbc"));
  EXPECT_FALSE(pattern.search("ac"));
}

// "$" matches at the very end of the text or before a single final "\n", but not before two of
// them. So "0101\n" passes and "0101\n\n" fails.
TEST(PcrePattern, DollarAlsoMatchesBeforeAFinalLineBreak) {
  const PcrePattern pattern("^[01]+$");
  EXPECT_TRUE(pattern.matchAtStart("0101"));
  EXPECT_TRUE(pattern.matchAtStart("0101\n"));
  EXPECT_FALSE(pattern.matchAtStart("0101\n\n"));
  EXPECT_FALSE(pattern.matchAtStart("01a"));
}

// Without the caseless option, "@NFA" and "@nfa" differ.
TEST(PcrePattern, CaselessOptionIgnoresLetterCase) {
  EXPECT_FALSE(PcrePattern("^@NFA").matchAtStart("@nfa 1"));
  EXPECT_TRUE(PcrePattern("^@NFA", {.caseless = true}).matchAtStart("@nfa 1"));
}

// Scanning resumes just past each match. In "aaaaa", "aa" matches at 0 and 2, and the fifth "a" is
// left, giving "bba". In the second case the first match "\n#1\n" also consumes the break before
// "#2", so "#2" is no longer preceded by "\n" and stays.
TEST(PcrePattern, ReplaceAllIsLeftToRightAndNonOverlapping) {
  EXPECT_EQ(PcrePattern("aa").replaceAll("aaaaa", "b"), "bba");
  EXPECT_EQ(PcrePattern("\n#[^\n]+\n").replaceAll("x\n#1\n#2\ny", "\n"), "x\n#2\ny");
  EXPECT_EQ(PcrePattern("z").replaceAll("abc", "y"), "abc");
  EXPECT_EQ(PcrePattern("b").replaceAll("", "y"), "");
}

TEST(PcrePattern, ReplacementIsLiteralAndMayGrowTheText) {
  // "$1" and "\\n" are copied into the output as typed, not read as a group reference or an
  // escape. Each of the 1000 one-character matches becomes ten characters, giving 10000.
  EXPECT_EQ(PcrePattern("(a)").replaceAll("aXa", "$1\\n"), "$1\\nX$1\\n");
  const std::string grown = PcrePattern("a").replaceAll(std::string(1000, 'a'), "0123456789");
  EXPECT_EQ(grown.size(), 10000u);
  EXPECT_EQ(grown.substr(0, 20), "01234567890123456789");
}

// "x*" matches empty before each of "a", "b", "c" and at the end, and the scan steps one character
// past each empty match, giving four insertions.
TEST(PcrePattern, EmptyMatchesAdvanceOneCharacter) {
  EXPECT_EQ(PcrePattern("x*").replaceAll("abc", "-"), "-a-b-c-");
}

TEST(PcrePattern, BytesOutsideAsciiPassThrough) {
  const std::string text = "caf\xc3\xa9 #r\xff\n";
  EXPECT_EQ(PcrePattern("#[^\n]+").replaceAll(text, ""), "caf\xc3\xa9 \n");
}

// Construction itself throws when PCRE2 rejects the pattern, so a bad pattern cannot reach search.
TEST(PcrePattern, MalformedPatternIsAProgrammingError) {
  EXPECT_THROW(PcrePattern("(unclosed"), std::logic_error);
}

// A moved-from pattern can take a newly built one by move assignment and is usable again.
TEST(PcrePattern, MovedPatternStillMatches) {
  PcrePattern first("q");
  PcrePattern second(std::move(first));
  EXPECT_TRUE(second.search("aqa"));
  first = PcrePattern("r");
  EXPECT_TRUE(first.search("r"));
}

}  // namespace
}  // namespace vandrel
