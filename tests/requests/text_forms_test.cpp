// The accepted forms of the text areas, over UTF-8 texts: each form, the
// comments that do not count, and texts that must stay unaccepted.
#include "requests/text_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vandrel::text_forms {
namespace {

TEST(TextForms, EachAreaAcceptsItsFormsOnly) {
  struct Case {
    Area area;
    std::string text;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {Area::Automaton, "0+10+110", true},
      {Area::Automaton, "(ab)*c^2 + @epsilon", false},  // blanks are no part of the expression form
      {Area::Automaton, "(ab)*c^2+@EPSILON", true},     // letter case ignored
      {Area::Automaton, "@NFA 2 * 0\n0 a 1\n1 b 2", true},
      {Area::Automaton, "@DFA 1 * 0\r\n0 a 1", true},
      {Area::Automaton, "(START) |- 0\n0 a 1\n1 -| (FINAL)", true},
      {Area::Automaton, "# sample\n@NFA 1 * 0\n# the arrow\n0 a 1   # remark\n", true},
      {Area::Automaton, "@NFA 1 * 0\n0 ab 1", false},
      {Area::Automaton, "0+1é", false},
      {Area::Automaton, "", false},
      {Area::Transducer, "@Transducer 0* 1\n0 a b 1", true},
      {Area::Transducer, "@Transducer 0 * 1\n0 a b 1", false},  // the window wants the star after the state
      {Area::Transducer, "@ErrorDetecting\n@Transducer 1\n0 a @epsilon 1", true},
      {Area::Transducer, "1*0*", true},
      {Area::Transducer, "1*0a", false},
      {Area::Theta, "@Theta\na t\nc g", true},
      {Area::Theta, "@theta\r\na t", true},
      {Area::Theta, "@Theta\nat", false},
      {Area::Automaton, "@Theta\na t", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(acceptedForm(c.area, c.text), c.accepted);
  }
}

TEST(TextForms, CommentsAndSurroundingBlanksGoBeforeMatching) {
  EXPECT_EQ(withoutComments("\r\n  @NFA 1 * 0\r\n# line\r\n0 a 1 # end\r\n\n"), "@NFA 1 * 0\n0 a 1");
  EXPECT_EQ(withoutComments("#only a comment"), "");
}

TEST(TextForms, UnicodeBlanksAroundTheTextAreTrimmedLikeTheWindowTrimsThem) {
  struct Case {
    std::string text;
    std::string cleaned;
  };
  const std::vector<Case> cases = {
      {"\t\v\f 0+1 \n", "0+1"},
      {"\u00A0(0+1)*\u00A0", "(0+1)*"},                     // no-break space, two bytes
      {"\u0085@NFA 1 * 0\n0 a 1\u2028", "@NFA 1 * 0\n0 a 1"},  // next line; line separator, three bytes
      {"\u3000\u2003\u202F\u205F\u1680\u2029x\u2000\u200A", "x"},
      {"\u00A0# remark\n0\u00A0", "0"},                     // blanks before a comment go too
      {"0\u00A01", "0\u00A01"},                             // inside the text they stay
      {"\u200B0+1\u200B", "\u200B0+1\u200B"},                 // a zero-width space is no blank
      {"\uFEFF0+1", "\uFEFF0+1"},                             // nor a byte-order mark
      {"0+1\u00E0", "0+1\u00E0"},                             // a letter ending in byte A0 is no no-break space
      {"0+1\u3028", "0+1\u3028"},                             // nor one ending in bytes 80 A8
      {"\xC0\xA0" "0\xE0\x80\xA0", "\xC0\xA0" "0\xE0\x80\xA0"},  // overlong forms of a space are not blanks
      {"0\xA0", "0\xA0"},                                     // nor a stray continuation byte
      {"\u00A0\u2028", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(withoutComments(c.text), c.cleaned);
  }
  EXPECT_TRUE(acceptedForm(Area::Automaton, "\u00A0\u00A00+10+110\u3000\n"));
  EXPECT_TRUE(acceptedForm(Area::Theta, "\u2003@Theta\na t\u00A0"));
}

TEST(TextForms, TheInterpreterAndTheJitGiveTheSameVerdicts) {
  std::string loaded = "@NFA 1 * 0";
  for (int i = 0; i < 20000; ++i) loaded += "\n0 a 1";
  const std::pair<Area, std::string> cases[] = {
      {Area::Automaton, "0+10+110"},          {Area::Automaton, "(START) |- 0\n0 a 1\n1 -| (FINAL)"},
      {Area::Automaton, "@nfa 1 * 0\n0 A 1"}, {Area::Automaton, "@NFA 1 * 0\n0 ab 1"},
      {Area::Automaton, loaded},              {Area::Automaton, loaded + "\n0 ab 1"},
      {Area::Transducer, "@Transducer 0* 1\n0 a b 1\n"}, {Area::Transducer, "1*0a"},
      {Area::Theta, "@Theta\na t\nc g"},     {Area::Theta, "@Theta\nat"},
  };
  for (const auto& [area, text] : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_EQ(detail::acceptedForm(area, text, false), detail::acceptedForm(area, text, true));
  }
}

TEST(TextForms, AHugeTextIsJudgedWithoutFailing) {
  std::string text = "@NFA 1 * 0";
  for (int i = 0; i < 200000; ++i) text += "\n0 a 1";
  EXPECT_NO_THROW(acceptedForm(Area::Automaton, text));
  EXPECT_FALSE(acceptedForm(Area::Automaton, std::string(1'000'000, '(') + "!"));
}

}  // namespace
}  // namespace vandrel::text_forms
