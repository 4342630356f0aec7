// Cleaning of the typed automaton and property texts: comment removal, Grail
// form conversion and the normalization the handlers apply before reading.
// Tested by tests/requests/util_test.cpp.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vandrel {

namespace util {
// A typed automaton text that cannot be normalized (a transducer in the
// automaton area, a bad Grail form). Distinct from quenta_shared::IncorrectFormat.
class IncorrectFormat : public std::runtime_error {
 public:
  explicit IncorrectFormat(const std::string& message = {}) : std::runtime_error(message) {}
};
}  // namespace util

// The text without surrounding blanks and line breaks.
std::string strip_blanks(std::string_view text);
// The same as a view into the text.
std::string_view strip_blanks_view(std::string_view text);

// The text with every CR LF and lone CR turned into one line break, as a file
// saved on another system reads in the window's text areas.
std::string with_line_feeds(std::string_view text);

// Carriage returns gone, comment lines and trailing "#" remarks removed.
std::string remove_comments(std::string_view text);

// Normalized automaton-area text: an object text, an NFA converted from Grail
// form, or an expression with its carets expanded. Throws util::IncorrectFormat
// and CaretError.
std::string parse_aut_str(std::string_view aut_str);

// A normalized property text.
struct TransducerText {
  std::string t_str;  // object text or trajectory expression, carets expanded
};

// Normalized transducer-area text; nothing for a missing text. Throws CaretError.
std::optional<TransducerText> parse_transducer_string(const std::optional<std::string>& t_str);

// Object text of the NFA that a Grail-form text describes. Throws util::IncorrectFormat.
std::string convertGrailToOrvex(std::string_view grailString);

}  // namespace vandrel
