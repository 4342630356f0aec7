// Request and result records: the two mappings that cross between the window
// (or the command line) and the request handlers, the shared refusal texts and
// the builder of error records. A record is a short list of named fields kept
// in insertion order (the window fills its fields in a fixed order); a field
// may be missing, and a present field holds none, a truth value, an integer, a
// real or a text. Lookups are linear: a record has about a dozen fields.
// Tested by tests/requests/dispatcher_test.cpp.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vandrel {

// Value of one field; std::monostate is "none" (present, but without a value).
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// One named field of a record.
using Field = std::pair<std::string, Value>;

// One word of an answer's witness, kept beside the sentence for callers that
// show the word itself (the diagram traces it on the automaton).
struct WitnessWord {
  std::string word;     // symbols one after another; Epsilon for the empty word
  std::string caption;  // what the word witnesses: "'ab' violates with 'a'"
  bool operator==(const WitnessWord&) const = default;
};

class Record {
 public:
  Record() = default;
  // Fields in the given order; a repeated name replaces the earlier value.
  Record(std::initializer_list<Field> fields);

  // Sets a field: an existing one keeps its position, a new one goes last.
  void set(std::string_view name, Value value);

  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // The field's value, or nullptr when the field is missing.
  const Value* find(std::string_view name) const;

  // Typed reads: nullopt when the field is missing or holds another kind.
  std::optional<std::int64_t> integer(std::string_view name) const;
  // Integers read as reals too.
  std::optional<double> real(std::string_view name) const;
  std::optional<std::string> text(std::string_view name) const;
  // The same without a copy, for texts of many megabytes; valid while the
  // record lives and the field is not set again.
  std::optional<std::string_view> textView(std::string_view name) const;
  std::optional<bool> truth(std::string_view name) const;

  const std::vector<Field>& fields() const { return fields_; }
  std::size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.empty(); }

  // The words of the answer's witness; not a field, so the texts and the
  // JSON of a record never show them.
  const std::vector<WitnessWord>& witnesses() const { return witnesses_; }
  void setWitnesses(std::vector<WitnessWord> words) { witnesses_ = std::move(words); }

  bool operator==(const Record& other) const = default;

 private:
  std::vector<Field> fields_;             // insertion order; names unique
  std::vector<WitnessWord> witnesses_;    // in the order the sentence names them
};

// What the window sends: question, texts, numbers and the time limit.
using RequestRecord = Record;
// What a handler answers: either the error shape or the answer shape.
using ResultRecord = Record;

// Field names of the two records.
namespace field {
inline constexpr std::string_view question = "question";
inline constexpr std::string_view automata_text = "automata_text";
inline constexpr std::string_view epsilon = "epsilon";
inline constexpr std::string_view displacement = "displacement";
inline constexpr std::string_view dirichletT = "dirichletT";
inline constexpr std::string_view property_type = "property_type";
inline constexpr std::string_view s_int = "s_int";
inline constexpr std::string_view n_int = "n_int";
inline constexpr std::string_view l_int = "l_int";
inline constexpr std::string_view fixed_type = "fixed_type";
inline constexpr std::string_view theta_text = "theta_text";
inline constexpr std::string_view transducer_text = "transducer_text";
inline constexpr std::string_view time_limit = "time_limit";

inline constexpr std::string_view error_message = "error_message";
inline constexpr std::string_view result = "result";
inline constexpr std::string_view proof = "proof";
inline constexpr std::string_view isSatisfied = "isSatisfied";
}  // namespace field

// Refusals shared by several handlers.
inline const std::string PROPERTY_INCORRECT_FORMAT = "The property appears to be incorrectly formatted.";
inline const std::string AUTOMATON_INCORRECT_FORMAT = "The automaton or regular expression appears to be invalid.";

// Said of a failure that brings no message of its own.
inline const std::string REQUEST_FAILED = "The request failed.";

// Whether a field holds something: present and not none, false, zero or empty
// text (the tests a dynamic reader would make of a missing or unset field).
bool filled(const Value* value);

// The error-shaped result record carrying one message.
ResultRecord error(std::string err);

// The error record shown for a failure nothing below the caller handled: its
// own text, except that running out of memory is said in plain words and an
// empty text becomes REQUEST_FAILED.
ResultRecord error_for_failure(const std::exception& failure);

}  // namespace vandrel
