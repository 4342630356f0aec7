// Tests of reading a request record from JSON: how values map onto the record,
// which texts are refused and with what message, and the nesting scan.
#include "cli/json_request.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "cli/unusable_input.h"

namespace vandrel::cli {
namespace {

// The values that integers beyond 64 bits clamp to.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(JsonRequest, ValuesMapOntoTheRecordsKinds) {
  struct Case {
    std::string json;  // the value of field "question"
    Value value;
  };
  const Case cases[] = {
      {"null", std::monostate{}},
      {"true", true},
      {"false", false},
      {"3", std::int64_t{3}},
      {"-3", std::int64_t{-3}},
      {"0", std::int64_t{0}},
      {"3.0", 3.0},
      {"1e2", 100.0},
      {"-0.5", -0.5},
      {"\"1\"", std::string("1")},
      {"\"caf\\u00e9\\n\"", std::string("caf\xC3\xA9\n")},
      {"9223372036854775807", kMax},
      {"9223372036854775808", kMax},  // beyond 64 bits: clamped, still an integer
      {"18446744073709551616", kMax},
      {"-9223372036854775809", kMin},
      {"123456789012345678901234567890", kMax},
      {"1.5e300", 1.5e300},  // a real stays a real, however large
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const ParsedRequest parsed = parseRequestJson("{\"question\": " + c.json + "}");
    // Exactly one field is expected, so the parser must add nothing beyond what the text holds.
    ASSERT_EQ(parsed.record.size(), 1u);
    EXPECT_EQ(*parsed.record.find(field::question), c.value);
  }
}

// Leading spaces and a trailing CRLF are accepted. The record keeps the text's field order. Names
// are matched case-sensitively, so "Question" joins "color" as unknown; unknown fields stay in the
// record and are also listed in unknownFields.
TEST(JsonRequest, KeepsTheFieldOrderOfTheTextAndReportsUnknownFields) {
  const ParsedRequest parsed = parseRequestJson(
      " {\"time_limit\": 5, \"automata_text\": \"a*\", \"color\": \"red\", \"question\": 1, \"Question\": 2}\r\n");
  ASSERT_EQ(parsed.record.size(), 5u);
  EXPECT_EQ(parsed.record.fields()[0].first, "time_limit");
  EXPECT_EQ(parsed.record.fields()[1].first, "automata_text");
  EXPECT_EQ(parsed.record.fields()[2].first, "color");
  EXPECT_EQ(parsed.record.fields()[3].first, "question");
  EXPECT_EQ(parsed.unknownFields, (std::vector<std::string>{"color", "Question"}));
}

// An empty object is a valid request, unlike empty input, which is refused below.
TEST(JsonRequest, AnEmptyObjectIsARequestWithoutFields) { EXPECT_TRUE(parseRequestJson("{}").record.empty()); }

TEST(JsonRequest, RefusesWhatIsNotOneFlatObject) {
  struct Case {
    std::string text;
    std::string message;  // the start of the refusal
  };
  // Whitespace alone counts as empty input. A trailing comma, a second value, leading zeros, NaN
  // and invalid UTF-8 are invalid JSON. 1e400 is refused as an overflow, unlike large integers,
  // which clamp. The top level must be one object whose values are neither lists nor objects, with
  // each name appearing once and no NUL in any text.
  const Case cases[] = {
      {"", "The input is empty."},
      {" \n\t", "The input is empty."},
      {"not json", "The input is not valid JSON: parse error at line 1, column 2"},
      {"{\"question\": 1,}", "The input is not valid JSON"},
      {"{\"question\": 1} {}", "The input is not valid JSON"},
      {"{\"question\": 01}", "The input is not valid JSON"},
      {"{\"question\": NaN}", "The input is not valid JSON"},
      {"{\"question\": 1e400}", "The input is not valid JSON: number overflow"},
      {"{\"a\": \"\xFF\"}", "The input is not valid JSON"},
      {"[]", "The input is a JSON list, not an object."},
      {"[{\"question\": 1}]", "The input is a JSON list, not an object."},
      {"3", "The input is a single JSON value, not an object."},
      {"\"question\"", "The input is a single JSON value, not an object."},
      {"null", "The input is a single JSON value, not an object."},
      {"{\"automata_text\": [\"a\"]}", "The field \"automata_text\" holds a list or an object"},
      {"{\"automata_text\": {\"text\": \"a\"}}", "The field \"automata_text\" holds a list or an object"},
      {"{\"question\": 1, \"question\": 2}", "The field \"question\" appears twice."},
      {"{\"automata_text\": \"a\\u0000b\"}", "The field \"automata_text\" holds a NUL character"},
      {"{\"a\\nb\": []}", "The field \"a\\nb\" holds a list"},  // names are quoted with escapes: one line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseRequestJson(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const UnusableInput& unusable) {
      // Only the start of the message is compared, so the detail after it, such as the parser's
      // position, may vary.
      EXPECT_EQ(std::string(unusable.what()).substr(0, c.message.size()), c.message) << unusable.what();
    }
  }
}

// 100000 openers with no closers must be refused by the depth check, which names 64 levels, rather
// than reach the parser. The message is compared whole.
TEST(JsonRequest, RefusesDeepNestingBeforeParsing) {
  // Deep enough that a recursive reader would exhaust the stack.
  for (const std::string& open : {std::string("["), std::string("{\"a\":")}) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += open;
    SCOPED_TRACE(open);
    try {
      parseRequestJson(deep);
      ADD_FAILURE() << "accepted";
    } catch (const UnusableInput& unusable) {
      EXPECT_STREQ(unusable.what(), "The input is nested too deeply (more than 64 levels).");
    }
  }
}

// jsonNestingDepth returns the deepest level reached, counting only brackets outside string
// literals and honouring backslash escapes. With a cap it stops once the depth passes it: 1000 '['
// with cap 64 gives 65.
TEST(JsonRequest, NestingScanCountsOnlyBracketsOutsideStrings) {
  EXPECT_EQ(jsonNestingDepth("{}"), 1u);
  EXPECT_EQ(jsonNestingDepth("{\"a\": [[1], [2]]}"), 3u);
  EXPECT_EQ(jsonNestingDepth("{\"a\": \"[[[{{{\"}"), 1u);
  EXPECT_EQ(jsonNestingDepth("{\"a\\\"[[\": \"\\\\\", \"b\": [1]}"), 2u);  // escaped quote, escaped backslash
  // The three stray closers keep the depth at zero, so the final { reaches only 1.
  EXPECT_EQ(jsonNestingDepth("]]]{"), 1u);                                 // stray closers do not go below 0
  EXPECT_EQ(jsonNestingDepth(std::string(1000, '['), 64), 65u);            // stops just past the cap
}

TEST(JsonRequest, BracketsInsideTextsDoNotCountAsNesting) {
  // A hundred ( and a hundred [ inside a string value pass the 64-level check and arrive as all
  // 200 characters.
  const std::string text = "{\"automata_text\": \"" + std::string(100, '(') + std::string(100, '[') + "\"}";
  EXPECT_EQ(parseRequestJson(text).record.text(field::automata_text)->size(), 200u);
}

TEST(JsonRequest, KnowsTheRequestFieldNames) {
  // All thirteen request field names are known. The check is case-sensitive and rejects
  // result-side names such as "result" and the empty name.
  for (std::string_view name : {field::question, field::automata_text, field::epsilon, field::displacement,
                                field::dirichletT, field::property_type, field::s_int, field::n_int, field::l_int,
                                field::fixed_type, field::theta_text, field::transducer_text, field::time_limit}) {
    EXPECT_TRUE(isRequestField(name)) << name;
  }
  EXPECT_FALSE(isRequestField("result"));
  EXPECT_FALSE(isRequestField("Question"));
  EXPECT_FALSE(isRequestField(""));
}

}  // namespace
}  // namespace vandrel::cli
