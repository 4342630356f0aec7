// The accepted forms of the three text areas (automaton, transducer, theta),
// as the live validation of every front end tries them: the patterns, the
// comment removal and blank trimming that run first, the bounds of a match,
// and the verdict on a text. The window runs the same patterns, under the
// same bounds, over its own text type and trims the same blanks; the web
// server calls acceptedForm directly.
// Tested by tests/requests/text_forms_test.cpp and tests/app/validation_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vandrel::text_forms {

// Tried at the start of the text, letter case ignored.
inline constexpr std::string_view kRegexPattern = R"(^(?:[0-9A-Za-z()+*^]|@epsilon)+$)";
inline constexpr std::string_view kGrailPattern =
    R"(^(?:\(START\) +\|- +\d+)|(?:(?:\r?\n\d+ +(?:[0-9A-Za-z]|@epsilon) +\d)|(?:\r?\n\d+ +-\| +\(FINAL\)))+$)";
inline constexpr std::string_view kOrvexPattern =
    R"(^@[ND]FA(?: +(\d+|\*))+(?:\r?\n\d+ +(?:[0-9A-Za-z]|@epsilon) +\d+)+$)";
inline constexpr std::string_view kTransducerPattern =
    R"(^(?:(@InputAltering|@ErrorDetecting|@ErrorCorrecting)\r?\n)?@Transducer(?: \d+|\*)+(?:\r?\n\d+ +(?:[0-9A-Za-z]|@epsilon) +(?:@epsilon|[0-9A-Za-z]) +\d+)+$)";
inline constexpr std::string_view kTrajectoryPattern = R"(^[01*+)( ]+$)";
inline constexpr std::string_view kThetaPattern = R"(^@Theta\r?(?:\n[A-Za-z0-9]\s+[A-Za-z0-9])+$)";

// Bounds of one match: a text that needs more is given up on, and counts as
// matching none. The window's validation uses the same bounds.
inline constexpr std::uint32_t kMatchLimit = 200'000'000;        // backtracking steps
inline constexpr std::uint32_t kHeapLimitKiB = 256 * 1024;       // the interpreter's backtracking frames
inline constexpr std::size_t kJitStackBytes = 256 * 1024 * 1024;  // the JIT's stack, likewise

// The text areas, each with its patterns in the order they are tried.
enum class Area { Automaton, Transducer, Theta };
std::span<const std::string_view> patternsOf(Area area);

// The blanks trimmed around a text: the ASCII blanks (tab, line feed,
// vertical tab, form feed, carriage return, space), next line, no-break
// space, and the Unicode space, line and paragraph separators.
bool isBlank(char32_t point);

// Carriage returns go, comment lines and "#" remarks go, then surrounding
// blanks and line breaks.
std::string withoutComments(std::string_view text);

// Whether one of the area's patterns accepts the text without its comments.
// A match the engine gives up on (a pathological text) counts as none.
bool acceptedForm(Area area, std::string_view text);

namespace detail {
// The same, on the interpreter alone when `mayUseJit` is false (tests
// compare both engines).
bool acceptedForm(Area area, std::string_view text, bool mayUseJit);
}  // namespace detail

}  // namespace vandrel::text_forms
