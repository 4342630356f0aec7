// Building the language automaton and the properties from normalized texts.
#include "requests/quenta_shared_build.h"

#include <gtest/gtest.h>

#include "common/symbols.h"
#include "reex/reex.h"
#include "requests/quenta_shared.h"

namespace vandrel {
namespace {

// Alphabet over which the properties in these tests are built.
const std::set<std::string> kAb{"a", "b"};

// Each tuple gives a text, the reader detect_automaton_type must choose and a word the built
// automaton must accept. Texts with an "@NFA" or "@DFA" heading go to readOneFromString, and a
// bare expression goes to str2regexp.
TEST(ConstructAutomaton, ObjectTextFirstThenExpression) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      // text, reading that works, a word of the language
      {"@NFA 1 * 0\n0 a 1", "readOneFromString", "a"},
      {"@DFA 1\n0 b 1", "readOneFromString", "b"},
      {"a*b + b", "str2regexp", "aab"},
  };
  for (const auto& [text, reading, word] : cases) {
    EXPECT_EQ(detect_automaton_type(text), reading) << text;
    const orvex::ReadResult read = construct_automaton(text);
    const auto* automaton = std::get_if<std::shared_ptr<orvex::FA>>(&read);
    ASSERT_NE(automaton, nullptr) << text;
    EXPECT_TRUE((*automaton)->evalWordP(orvex::symbolsOf(word))) << text;
  }
  // An unparsable expression makes both detection and construction throw
  // quenta_shared::IncorrectFormat.
  EXPECT_THROW(construct_automaton("a+*("), quenta_shared::IncorrectFormat);
  EXPECT_THROW(detect_automaton_type("a+*("), quenta_shared::IncorrectFormat);
  // Two object texts in one input are read as a list rather than a single FA, so get_if finds no
  // FA.
  const orvex::ReadResult two = construct_automaton("@NFA 1 * 0\n0 a 1\n@NFA 1 * 0\n0 b 1");
  EXPECT_EQ(std::get_if<std::shared_ptr<orvex::FA>>(&two), nullptr);  // a list of objects
}

// A transducer text gives the code "INALT" and an expression gives "TRAJECT". The trajectory
// property takes the alphabet passed in as its Sigma. A text holding two transducers is refused
// rather than using the first.
TEST(ConstructInputAlteringProperty, TransducerOrTrajectory) {
  EXPECT_EQ(construct_input_alt_prop_code("@Transducer 0 * 0\n0 a b 0", kAb), "INALT");
  EXPECT_EQ(construct_input_alt_prop_code("0*1*", kAb), "TRAJECT");
  const auto trajectory = construct_input_alt_prop("0*1*", kAb);
  EXPECT_EQ(trajectory->Sigma, kAb);
  EXPECT_THROW(construct_input_alt_prop("0*+(", kAb), quenta_shared::IncorrectFormat);
  EXPECT_THROW(construct_input_alt_prop("@Transducer 0 * 0\n0 a b 0\n@Transducer 0 * 0\n0 b a 0", kAb),
               quenta_shared::IncorrectFormat);
}

// The language uses "c", which is not in kAb. The trajectory property still fits it, but the
// transducer property does not.
TEST(IsSubset, TrajectoriesKnowEverySymbol) {
  const auto language = orvex::str2regexp("ac")->toNFA();
  EXPECT_TRUE(is_subset(*language, *construct_input_alt_prop("0*1*", kAb)));
  EXPECT_FALSE(is_subset(*language, *construct_input_alt_prop("@Transducer 0 * 0\n0 a b 0", kAb)));
}

// The value 1, given as an integer, a digit string, the name "PREFIX" or the real 1.0, yields a
// PrefixProp. The values 0, 8, an unknown name, no value and a non-whole real yield null, and 6
// yields a UDCodeProp.
TEST(CreateFixedProperty, CodesNumbersAndNames) {
  const std::vector<std::pair<Value, std::string>> prefixForms = {
      {std::int64_t{1}, "int"}, {std::string("1"), "digit"}, {std::string("PREFIX"), "name"}, {1.0, "real"}};
  for (const auto& [form, what] : prefixForms) {
    const auto property = create_fixed_property(kAb, form);
    ASSERT_NE(property, nullptr) << what;
    EXPECT_TRUE(orvex::isExactly<orvex::PrefixProp>(*property)) << what;
  }
  for (const Value& none : {Value{std::int64_t{0}}, Value{std::int64_t{8}}, Value{std::string("prefix code")},
                            Value{std::monostate{}}, Value{1.5}}) {
    EXPECT_EQ(create_fixed_property(kAb, none), nullptr);
  }
  EXPECT_TRUE(orvex::isExactly<orvex::UDCodeProp>(*create_fixed_property(kAb, std::int64_t{6})));
}

}  // namespace
}  // namespace vandrel
