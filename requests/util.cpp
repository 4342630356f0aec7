// Text cleaning for the request handlers.
//
// Comment removal has the exact effect of three left-to-right substitutions,
// which users rely on: carriage returns go; a line of "#" and at least one
// more character between two line breaks goes with one of them, so of two
// consecutive comment lines the second leaves an empty line; then every "#"
// with a character after it on its line goes with the rest of the line. It is
// done in one pass over the lines, and a text without "#" is only copied
// without its carriage returns. The automaton text then
// takes one of three routes: refused when it holds a transducer, converted
// when it is in Grail form, caret-expanded when it is not an object text.
// Grail conversion collects the start and final lines (each name once, by a
// hash set) and keeps every other line as a transition, in one pass.
// Tested by tests/requests/util_test.cpp.
#include "requests/util.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "common/interrupt.h"

#include "requests/expand_carets.h"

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

// strip_blanks without a copy of the text.
void stripInPlace(std::string& text) {
  const std::string_view kept = strip_blanks_view(text);
  const std::size_t first = kept.empty() ? 0 : static_cast<std::size_t>(kept.data() - text.data());
  text.erase(first + kept.size());
  text.erase(0, first);
}

// The text without its carriage returns.
std::string removeReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find('\r', start);
    out.append(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// A line that is "#" and at least one more character.
bool isCommentLine(std::string_view line) { return line.size() >= 2 && line[0] == '#'; }

// The line up to its first "#" that has a character after it on the line; a
// "#" that ends the line stays.
std::string_view withoutRemark(std::string_view line) {
  const std::size_t hash = line.find('#');
  if (hash == std::string_view::npos || hash + 1 == line.size()) return line;
  return line.substr(0, hash);
}

// State names in order of first appearance, each kept once; a hash set of
// the names seen keeps a text of a million final lines linear.
class NamesOnce {
 public:
  void add(std::string_view name) {
    if (seen_.insert(name).second) names_.push_back(name);
  }
  bool empty() const { return names_.empty(); }
  const std::vector<std::string_view>& names() const { return names_; }

 private:
  std::vector<std::string_view> names_;         // views into the converted text
  std::unordered_set<std::string_view> seen_;  // the same names, for lookup
};

}  // namespace

std::string_view strip_blanks_view(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::string strip_blanks(std::string_view text) { return std::string(strip_blanks_view(text)); }

std::string with_line_feeds(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find('\r', start);
    result.append(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return result;
    result += '\n';
    start = at + 1;
    if (start < text.size() && text[start] == '\n') ++start;  // CR LF is one line break
  }
}

std::string remove_comments(std::string_view text) {
  // Most texts hold neither: one copy, no line-by-line work.
  if (!contains(text, "#")) return removeReturns(text);
  std::string out;
  out.reserve(text.size());
  std::string withoutReturns;  // the current line, when it holds carriage returns
  bool previousRemoved = false;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (contains(line, "\r")) {
      withoutReturns = removeReturns(line);
      line = withoutReturns;
    }
    // A comment line between two line breaks goes with one of them, unless
    // the break before it went with the comment line before.
    const bool removed = start > 0 && !previousRemoved && end != std::string_view::npos && isCommentLine(line);
    if (!removed) {
      if (start > 0) out += '\n';
      out.append(withoutRemark(line));
    }
    if (end == std::string_view::npos) return out;
    previousRemoved = removed;
    start = end + 1;
  }
}

std::string parse_aut_str(std::string_view aut_str) {
  std::string text = remove_comments(aut_str);
  stripInPlace(text);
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
  NamesOnce starts;
  NamesOnce finals;
  std::vector<std::string_view> transitions;
  const std::string_view text = strip_blanks_view(grailString);
  for (std::string_view line : splitLines(text)) {
    orvex::checkInterrupt();
    const std::string_view tested = strip_blanks_view(line);
    if (tested.starts_with("(START) |-")) {
      const auto fields = splitFields(tested);
      if (fields.size() != 3) throw util::IncorrectFormat("The Grail string has an improper start state.");
      starts.add(fields[2]);
    } else if (tested.ends_with("-| (FINAL)")) {
      const auto fields = splitFields(tested);
      if (fields.size() != 3) throw util::IncorrectFormat("The Grail string has an improper final state.");
      finals.add(fields[0]);
    } else {
      transitions.push_back(line);
    }
  }
  if (starts.empty()) throw util::IncorrectFormat("The start state of the Grail string was not specified.");
  if (finals.empty()) throw util::IncorrectFormat("The final state of the Grail string was not specified.");

  std::string out = "@NFA";
  out.reserve(text.size() + 16);
  for (std::string_view name : finals.names()) out.append(" ").append(name);
  out += " *";
  for (std::string_view name : starts.names()) out.append(" ").append(name);
  out += "\n";
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    if (i > 0) out += '\n';
    out.append(transitions[i]);
  }
  return out;
}

}  // namespace vandrel
