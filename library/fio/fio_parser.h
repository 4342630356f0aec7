// Internal to the text-format module: the parse records of the Orvex text
// format and the parser that fills them. The records point into the parsed
// text, which must outlive them. A record keeps its body as the text it spans,
// already checked, and BodyLines reads it line by line when the object is
// built, so no per-line record of the whole text is ever held in memory.
// Not part of the public interface.
// Tested through tests/library/fio_reader_test.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvex::fio {

enum class ObjectKind : std::uint8_t { DFA, NFA, Transducer };

// One body line: a state declaration (one field), an automaton transition
// (source, label, target) or a transducer transition (source, input, output,
// target). Field values are the names and labels as text, quotes removed; the
// empty-word label is the text "@epsilon".
struct BodyLine {
  std::array<std::string_view, 4> fields;  // the first `count` are set
  std::uint8_t count = 0;                  // 1, 3 or 4

  bool declaration() const { return count == 1; }
};

// Everything read for one object, in the builder's terms.
struct ParsedObject {
  ObjectKind kind = ObjectKind::NFA;
  std::vector<std::string_view> Finals;                   // names after the keyword, in order
  std::optional<std::vector<std::string_view>> Initials;  // names after "*"; absent without "*"
  std::optional<std::vector<std::string_view>> AlphabetI;  // symbols after the first "$"
  std::optional<std::vector<std::string_view>> AlphabetO;  // symbols after the second "$"
  std::string_view body;  // the body's lines (transitions, declarations, empty lines), checked
};

// Reads the transition and declaration lines of a checked body in text order.
class BodyLines {
 public:
  BodyLines(std::string_view body, ObjectKind kind) : body_(body), kind_(kind) {}
  // Fills `line` with the next transition or declaration; false at the end.
  bool next(BodyLine& line);

 private:
  std::string_view body_;  // the body text, as recorded by the parser
  ObjectKind kind_;        // decides the number of fields of a transition
  std::size_t pos_ = 0;    // offset where the next line's first token begins
};

// Parses the whole text; TextSyntaxError (line and column) at the first
// character where no allowed token can begin. At least one object is
// required. Line ends are "\n", "\r\n" or a lone "\r"; the end of the text
// also ends the last line.
std::vector<ParsedObject> parseOrvexText(std::string_view text);

}  // namespace orvex::fio
