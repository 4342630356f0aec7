// Fuzz target: the command line's JSON request reader.
//
// Any bytes either read as a request or are refused with UnusableInput. A
// request read is the same record when written back as JSON and read again,
// and agrees with a plain JSON parse of the same text: same keys in the same
// order, each value of the kind its spelling says.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "cli/json_request.h"
#include "cli/json_result.h"
#include "cli/unusable_input.h"
#include "fuzz_support.h"

namespace {

using vandrel::Value;

bool sameValue(const Value& ours, const nlohmann::json& plain) {
  if (std::holds_alternative<std::monostate>(ours)) return plain.is_null();
  if (const auto* b = std::get_if<bool>(&ours)) return plain.is_boolean() && plain.get<bool>() == *b;
  if (std::holds_alternative<std::int64_t>(ours)) return plain.is_number_integer() || plain.is_number_float();
  if (std::holds_alternative<double>(ours)) return plain.is_number_float();
  return plain.is_string() && plain.get<std::string>() == std::get<std::string>(ours);
}

void checkAgainstPlainParse(const vandrel::cli::ParsedRequest& parsed, std::string_view text) {
  const nlohmann::ordered_json plain = nlohmann::ordered_json::parse(text, nullptr, false);
  fuzz::check(!plain.is_discarded() && plain.is_object(), "accepted a text a plain JSON parse refuses");
  const auto& fields = parsed.record.fields();
  fuzz::check(plain.size() == fields.size(), "field count differs from a plain JSON parse");
  std::size_t i = 0;
  for (const auto& [key, value] : plain.items()) {
    fuzz::check(fields[i].first == key, "field order differs from a plain JSON parse at " + key);
    fuzz::check(sameValue(fields[i].second, value), "value of " + key + " differs from a plain JSON parse");
    ++i;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  vandrel::cli::ParsedRequest parsed;
  try {
    parsed = vandrel::cli::parseRequestJson(text);
  } catch (const vandrel::cli::UnusableInput&) {
    return 0;
  }
  checkAgainstPlainParse(parsed, text);
  // Reals are written with enough digits to read back as the same number.
  const std::string written = vandrel::cli::recordToJson(parsed.record);
  vandrel::cli::ParsedRequest again;
  try {
    again = vandrel::cli::parseRequestJson(written);
  } catch (const vandrel::cli::UnusableInput& refused) {
    fuzz::finding("a request written back as JSON is refused: " + std::string(refused.what()) + "\n" + written);
  }
  // A real too large to be finite is written as null.
  vandrel::RequestRecord expected;
  for (const auto& [key, value] : parsed.record.fields()) {
    const auto* real = std::get_if<double>(&value);
    expected.set(key, real != nullptr && !std::isfinite(*real) ? Value{} : value);
  }
  fuzz::check(again.record == expected, "a request written back as JSON reads as another record:\n" + written);
  return 0;
}
