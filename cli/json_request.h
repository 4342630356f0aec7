// A request record read from JSON: one object whose keys are the record's
// field names and whose values are null, truth values, numbers or texts.
// Tested by tests/cli/json_request_test.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "requests/records.h"

namespace vandrel::cli {

// Deepest bracket nesting accepted before parsing; a request needs one level.
inline constexpr std::size_t MAX_JSON_DEPTH = 64;

// The deepest nesting of [ and { in the text, counting only brackets outside
// strings. Stops counting once `cap` is passed and returns a value above it.
std::size_t jsonNestingDepth(std::string_view text, std::size_t cap = MAX_JSON_DEPTH);

struct ParsedRequest {
  RequestRecord record;                    // the fields in the order of the text
  std::vector<std::string> unknownFields;  // keys that name no request field
};

// Reads one request. null is none, true/false a truth value, an integer an
// integer (clamped to the 64-bit range), any other number a real, a string a
// text. Throws UnusableInput for text that is not JSON, not one object, nested
// deeper than MAX_JSON_DEPTH, has a list or object as a value, repeats a key,
// or holds a NUL character in a string.
ParsedRequest parseRequestJson(std::string_view text);

// Whether `name` is one of the request record's fields.
bool isRequestField(std::string_view name);

}  // namespace vandrel::cli
