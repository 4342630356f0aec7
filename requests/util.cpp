// Text cleaning for the request handlers.
//
// Comment removal is three left-to-right substitutions whose exact effect
// users rely on (a comment line goes with one line break; of two consecutive
// comment lines the second leaves an empty line). The automaton text then
// takes one of three routes: refused when it holds a transducer, converted
// when it is in Grail form, caret-expanded when it is not an object text.
// Grail conversion collects the start and final lines and keeps every other
// line as a transition.
// Tested by tests/requests/util_test.cpp.
#include "requests/util.h"

#include <algorithm>
#include <vector>

#include "requests/expand_carets.h"
#include "requests/pcre_pattern.h"

namespace vandrel {
namespace {

constexpr std::string_view kBlanks = " \t\n\r\f\v";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Fields separated by runs of blanks, blanks at either end ignored.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = line.find_first_not_of(kBlanks);
  while (pos != std::string_view::npos) {
    const std::size_t end = std::min(line.find_first_of(kBlanks, pos), line.size());
    fields.push_back(line.substr(pos, end - pos));
    pos = line.find_first_not_of(kBlanks, end);
  }
  return fields;
}

// Adds a state name once, keeping first appearances in order.
void addOnce(std::vector<std::string>& names, std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

}  // namespace

std::string strip_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

std::string with_line_feeds(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      result += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      result += '\n';
    }
  }
  return result;
}

std::string remove_comments(std::string_view text) {
  static const PcrePattern carriageReturn("\r");
  static const PcrePattern commentLine("\n#[^\n]+\n");
  static const PcrePattern remark("#[^\n]+");
  const std::string withoutReturns = carriageReturn.replaceAll(text, "");
  const std::string withoutLines = commentLine.replaceAll(withoutReturns, "\n");
  return remark.replaceAll(withoutLines, "");
}

std::string parse_aut_str(std::string_view aut_str) {
  const std::string text = strip_blanks(remove_comments(aut_str));
  if (contains(text, "@Transducer")) throw util::IncorrectFormat("Please enter the transducer in its own input area.");
  if (contains(text, "(START)")) return convertGrailToOrvex(text);
  if (!contains(text, "@DFA") && !contains(text, "@NFA")) return strip_blanks(expand_carets(text));
  return text;
}

std::optional<TransducerText> parse_transducer_string(const std::optional<std::string>& t_str) {
  if (!t_str) return std::nullopt;
  std::string text = remove_comments(strip_blanks(*t_str));
  if (!contains(text, "@Transducer")) text = expand_carets(text);
  return TransducerText{strip_blanks(text)};
}

std::string convertGrailToOrvex(std::string_view grailString) {
  std::vector<std::string> starts;
  std::vector<std::string> finals;
  std::vector<std::string_view> transitions;
  const std::string text = strip_blanks(grailString);
  for (std::string_view line : splitLines(text)) {
    const std::string tested = strip_blanks(line);
    const std::string_view view(tested);
    if (view.starts_with("(START) |-")) {
      const auto fields = splitFields(view);
      if (fields.size() != 3) throw util::IncorrectFormat("The Grail string has an improper start state.");
      addOnce(starts, fields[2]);
    } else if (view.ends_with("-| (FINAL)")) {
      const auto fields = splitFields(view);
      if (fields.size() != 3) throw util::IncorrectFormat("The Grail string has an improper final state.");
      addOnce(finals, fields[0]);
    } else {
      transitions.push_back(line);
    }
  }
  if (starts.empty()) throw util::IncorrectFormat("The start state of the Grail string was not specified.");
  if (finals.empty()) throw util::IncorrectFormat("The final state of the Grail string was not specified.");

  std::string out = "@NFA";
  for (const std::string& name : finals) out += " " + name;
  out += " *";
  for (const std::string& name : starts) out += " " + name;
  out += "\n";
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    if (i > 0) out += "\n";
    out += transitions[i];
  }
  return out;
}

}  // namespace vandrel
