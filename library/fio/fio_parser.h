// Internal to the text-format module: the parse records of the Orvex text
// format and the parser that fills them. While it checks a body, the parser
// numbers the object's state names and labels (TextIds) and keeps each
// transition as a few integers, so the builder creates every state once and
// never looks a name up again. The records point into the parsed text, which
// must outlive them. Not part of the public interface.
// Tested through tests/library/fio_reader_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/budget.h"

namespace orvex::fio {

enum class ObjectKind : std::uint8_t { DFA, NFA, Transducer };

// Everything read for one object, in the builder's terms. State and label
// ids index `names` and `labels`.
struct ParsedObject {
  ObjectKind kind = ObjectKind::NFA;
  std::optional<std::vector<std::string_view>> AlphabetI;  // symbols after the first "$"
  std::optional<std::vector<std::string_view>> AlphabetO;  // symbols after the second "$"
  // State names in order of first mention: the "*" list (not for a DFA), the
  // body (within a line, source before target), then the finals.
  std::vector<std::string_view> names;
  // Distinct transition labels ("@epsilon" included) in order of first use.
  std::vector<std::string_view> labels;
  // Per transition line, in text order: source, label, target; a transducer
  // line has source, input, output, target.
  std::vector<std::uint32_t> transitions;
  std::optional<std::vector<std::uint32_t>> Initials;  // the "*" list; absent without "*" (always for a DFA)
  std::vector<std::uint32_t> Finals;                   // names after the keyword, in header order
  std::optional<std::uint32_t> firstBodyState;         // the state named first in the body, if any

  // Integers per transition line.
  std::size_t fieldsPerTransition() const { return kind == ObjectKind::Transducer ? 4 : 3; }
};

// Parses the whole text; TextSyntaxError (line and column) at the first
// character where no allowed token can begin. At least one object is
// required. Line ends are "\n", "\r\n" or a lone "\r"; the end of the text
// also ends the last line. The tables of the records are charged to `charge`.
std::vector<ParsedObject> parseOrvexText(std::string_view text, MemoryCharge& charge);

}  // namespace orvex::fio
