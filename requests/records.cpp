// Request and result records: an insertion-ordered list of named values with
// typed reads, and the error-record builder shared by every handler.
// Tested by tests/requests/dispatcher_test.cpp.
#include "requests/records.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace vandrel {

Record::Record(std::initializer_list<Field> fields) {
  // Going through set means a name given twice keeps the position of its first appearance but the
  // value of its last: {{"a",1},{"b",2},{"a",3}} yields a=3 followed by b.
  for (const Field& f : fields) set(f.first, f.second);
}

void Record::set(std::string_view name, Value value) {
  // Linear scan by exact name; at most one field can match because set never appends a name
  // already present.
  auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return f.first == name; });
  if (it != fields_.end()) {
    it->second = std::move(value);
    return;
  }
  // The name is copied into an owned string, so the caller's view need not outlive the record.
  fields_.emplace_back(std::string(name), std::move(value));
}

const Value* Record::find(std::string_view name) const {
  for (const Field& f : fields_) {
    if (f.first == name) return &f.second;
  }
  return nullptr;
}

std::optional<std::int64_t> Record::integer(std::string_view name) const {
  const Value* v = find(name);
  // A field holding a real, text, truth value or none yields nullopt here; nothing is converted.
  if (v == nullptr || !std::holds_alternative<std::int64_t>(*v)) return std::nullopt;
  return std::get<std::int64_t>(*v);
}

std::optional<double> Record::real(std::string_view name) const {
  const Value* v = find(name);
  if (v == nullptr) return std::nullopt;
  if (const auto* d = std::get_if<double>(v)) return *d;
  // An integer such as 3 reads as 3.0; integer() does not read a double, so the widening goes one
  // way only.
  if (const auto* i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
  return std::nullopt;
}

std::optional<std::string> Record::text(std::string_view name) const {
  // Built on textView so both reads share one lookup rule; the copy is made only when a text is
  // found.
  const std::optional<std::string_view> view = textView(name);
  if (!view) return std::nullopt;
  return std::string(*view);
}

std::optional<std::string_view> Record::textView(std::string_view name) const {
  const Value* value = find(name);
  if (value == nullptr) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(value)) return std::string_view(*text);
  return std::nullopt;
}

std::optional<bool> Record::truth(std::string_view name) const {
  const Value* v = find(name);
  if (v == nullptr || !std::holds_alternative<bool>(*v)) return std::nullopt;
  return std::get<bool>(*v);
}

bool filled(const Value* value) {
  if (value == nullptr) return false;
  return std::visit(
      [](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return false;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return !v.empty();
        } else {
          // For bool, int64 and double this compares against false, 0 and 0.0, so a stored -0.0
          // also counts as unfilled.
          return v != T{};
        }
      },
      *value);
}

ResultRecord error(std::string err) {
  ResultRecord record;
  // The returned record carries only the error_message field and no witness words.
  record.set(field::error_message, std::move(err));
  return record;
}

ResultRecord error_for_failure(const std::exception& failure) {
  // Tested by dynamic type before what(), since the text bad_alloc gives is
  // implementation-defined.
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
    return error("There is not enough memory to answer this request.");
  }
  const std::string message = failure.what();
  // An empty message would show nothing and leave the user guessing.
  if (message.empty()) return error(REQUEST_FAILED);
  return error(message);
}

}  // namespace vandrel
