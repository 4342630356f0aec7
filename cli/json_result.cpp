// Records to JSON through nlohmann's insertion-ordered object, so the keys
// come out in the record's order. The replacing error handler keeps invalid
// UTF-8 in a handler's text from throwing while the answer is written.
// Tested by tests/cli/json_result_test.cpp.
#include "cli/json_result.h"

#include <nlohmann/json.hpp>
#include <type_traits>

namespace vandrel::cli {

namespace {

nlohmann::ordered_json toJson(const Value& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

std::string recordToJson(const Record& record) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const Field& f : record.fields()) object[f.first] = toJson(f.second);
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string jsonString(const std::string& text) {
  return nlohmann::ordered_json(text).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace vandrel::cli
