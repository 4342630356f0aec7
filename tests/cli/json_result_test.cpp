// Tests of writing records as JSON lines.
#include "cli/json_result.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vandrel::cli {
namespace {

TEST(JsonResult, WritesTheFieldsInTheRecordsOrderOnOneLine) {
  // Output is compact, with no spaces after colons or commas. Fields come in the order they were
  // set, booleans are JSON literals, and no newline is added.
  Record record;
  record.set(field::result, std::string("NO, the language does not satisfy the property"));
  record.set(field::proof, std::string("Witness: The words 'a' and 'ab' violate the property"));
  record.set(field::isSatisfied, false);
  EXPECT_EQ(recordToJson(record),
            "{\"result\":\"NO, the language does not satisfy the property\","
            "\"proof\":\"Witness: The words 'a' and 'ab' violate the property\",\"isSatisfied\":false}");
}

TEST(JsonResult, WritesEveryKindOfValue) {
  // An empty value becomes null. A real keeps its decimal point even when whole, so 60.0 reads
  // back as a real and not an integer. Newlines inside strings are escaped.
  const Record record{{"z", std::monostate{}},      {"y", true}, {"x", std::int64_t{-7}}, {"w", 2.5}, {"v", 60.0},
                      {"u", std::string("0\n10\n")}};
  EXPECT_EQ(recordToJson(record), "{\"z\":null,\"y\":true,\"x\":-7,\"w\":2.5,\"v\":60.0,\"u\":\"0\\n10\\n\"}");
}

TEST(JsonResult, AnEmptyRecordIsAnEmptyObject) { EXPECT_EQ(recordToJson(Record{}), "{}"); }

TEST(JsonResult, InvalidUtf8IsReplacedInsteadOfThrowing) {
  // The lone \xFF and the truncated \xC3 each become one replacement character, EF BF BD, instead
  // of making the writer throw.
  const Record record{{"error_message", std::string("bad \xFF\xC3 end")}};
  EXPECT_EQ(recordToJson(record), "{\"error_message\":\"bad \xEF\xBF\xBD\xEF\xBF\xBD end\"}");
}

TEST(JsonResult, RealsThatAreNotFiniteBecomeNull) {
  // JSON has no form for infinity or NaN, so both are written as null.
  const Record record{{"a", std::numeric_limits<double>::infinity()}, {"b", std::nan("")}};
  EXPECT_EQ(recordToJson(record), "{\"a\":null,\"b\":null}");
}

TEST(JsonResult, JsonStringQuotesAndEscapes) {
  EXPECT_EQ(jsonString("a\"b\\c\n\t"), "\"a\\\"b\\\\c\\n\\t\"");
  EXPECT_EQ(jsonString("\x01"), "\"\\u0001\"");
}

}  // namespace
}  // namespace vandrel::cli
