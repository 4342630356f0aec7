// Writing a record as one line of JSON.
// Tested by tests/cli/json_result_test.cpp.
#pragma once

#include <string>

#include "requests/records.h"

namespace vandrel::cli {

// The record as one JSON object on one line (no line break at the end): its
// fields in the record's order, none as null. Texts that are not valid UTF-8
// are written with U+FFFD in place of the bad bytes; a real that is not finite
// is written as null.
std::string recordToJson(const Record& record);

// The text as a JSON string literal (quotes, escapes; invalid UTF-8 replaced),
// for quoting names in one-line messages.
std::string jsonString(const std::string& text);

}  // namespace vandrel::cli
