// The accepted forms of the text areas, over UTF-8 texts: each form, the
// comments that do not count, and texts that must stay unaccepted.
#include "requests/text_forms.h"

#include <gtest/gtest.h>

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

TEST(TextForms, AHugeTextIsJudgedWithoutFailing) {
  std::string text = "@NFA 1 * 0";
  for (int i = 0; i < 200000; ++i) text += "\n0 a 1";
  EXPECT_NO_THROW(acceptedForm(Area::Automaton, text));
  EXPECT_FALSE(acceptedForm(Area::Automaton, std::string(1'000'000, '(') + "!"));
}

}  // namespace
}  // namespace vandrel::text_forms
