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
#include <array>
#include <optional>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/interrupt.h"

#include "requests/expand_carets.h"

namespace vandrel {
namespace {

constexpr std::string_view kBlanks = " \t\n\r\f\v";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The three fields of a start or final line, separated by runs of blanks
// (blanks at either end ignored); nothing when the line has another number of
// fields. No allocation: a Grail text may have a million such lines.
std::optional<std::array<std::string_view, 3>> threeFields(std::string_view line) {
  std::array<std::string_view, 3> fields;
  std::size_t count = 0;
  std::size_t pos = line.find_first_not_of(kBlanks);
  while (pos != std::string_view::npos) {
    if (count == fields.size()) return std::nullopt;
    const std::size_t end = std::min(line.find_first_of(kBlanks, pos), line.size());
    fields[count++] = line.substr(pos, end - pos);
    pos = line.find_first_not_of(kBlanks, end);
  }
  if (count != fields.size()) return std::nullopt;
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

// State names in order of first appearance, each kept once. An open-
// addressing table finds a name again in one or two probes; each slot holds
// a position in the list and part of the name's hash, so a probe reads the
// name itself only when the hashes agree. The hashes are kept, so growing
// the table reads no name again. A text of a million final lines stays
// linear.
class NamesOnce {
 public:
  // Room for `expected` names without growing the table.
  explicit NamesOnce(std::size_t expected = 16) : slots_(std::bit_ceil(2 * expected + 2), kFree) {}
  void add(std::string_view name) {
    const std::uint64_t hash = std::hash<std::string_view>{}(name);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; slots_[at] != kFree; at = (at + 1) & mask) {
      if ((slots_[at] >> 32) == (hash >> 32) && names_[slots_[at] & kPosition] == name) return;
    }
    slots_[at] = (hash & ~kPosition) | names_.size();
    names_.push_back(name);
    hashes_.push_back(hash);
    if (2 * names_.size() > slots_.size()) grow();
  }
  // Adds the names in order; the table slot of a name a few places ahead is
  // fetched while the current one is added, so their cache misses overlap.
  void addAll(const std::vector<std::string_view>& names) {
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (k + kAhead < names.size()) {
        const std::uint64_t hash = std::hash<std::string_view>{}(names[k + kAhead]);
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
      }
      add(names[k]);
    }
  }
  bool empty() const { return names_.empty(); }
  const std::vector<std::string_view>& names() const { return names_; }

 private:
  static constexpr std::uint64_t kFree = UINT64_MAX;
  static constexpr std::uint64_t kPosition = 0xffffffffULL;  // low half of a slot

  void grow() {
    std::vector<std::uint64_t> old(4 * slots_.size(), kFree);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = 0; k < names_.size(); ++k) {
      std::size_t at = hashes_[k] & mask;
      while (slots_[at] != kFree) at = (at + 1) & mask;
      slots_[at] = (hashes_[k] & ~kPosition) | k;
    }
  }

  std::vector<std::string_view> names_;  // views into the converted text
  std::vector<std::uint64_t> hashes_;    // the hash of each name
  std::vector<std::uint64_t> slots_;     // hash's high half | position in names_; at most half full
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

namespace {

enum class GrailLine { Start, Final, Transition };

// The kind of a line, blanks around it ignored. Most lines are transitions,
// told apart by their first and last characters alone.
GrailLine grailLineKind(std::string_view line) {
  const auto blank = [](char c) { return kBlanks.find(c) != std::string_view::npos; };
  if (!line.empty() && line.front() != '(' && line.back() != ')' && !blank(line.front()) && !blank(line.back())) {
    return GrailLine::Transition;
  }
  const std::string_view trimmed = strip_blanks_view(line);
  if (trimmed.starts_with("(START) |-")) return GrailLine::Start;
  if (trimmed.ends_with("-| (FINAL)")) return GrailLine::Final;
  return GrailLine::Transition;
}

}  // namespace

std::string convertGrailToOrvex(std::string_view grailString) {
  // One pass: the start and final names and the checks, with the transition
  // lines copied as they come, each run of consecutive ones in one piece; the
  // heading is known only at the end.
  const std::string_view text = strip_blanks_view(grailString);
  // The names as they come; kept once each at the end, in a table sized for
  // them all.
  std::vector<std::string_view> startNames;
  std::vector<std::string_view> finalNames;
  std::string body;  // the transition lines, joined by line breaks
  body.reserve(text.size() + 16);
  bool anyTransition = false;
  std::size_t run = 0;  // where the current run of transition lines begins
  const auto endRun = [&](std::size_t end) {  // the run ends before `end`, its line break excluded
    if (run == end) return;
    if (anyTransition) body += '\n';
    body.append(text.substr(run, end - run - 1));
    anyTransition = true;
  };
  for (std::size_t start = 0; start <= text.size();) {
    orvex::checkInterrupt();
    const std::size_t found = text.find('\n', start);
    const std::size_t end = found == std::string_view::npos ? text.size() : found;
    const GrailLine kind = grailLineKind(text.substr(start, end - start));
    if (kind != GrailLine::Transition) {
      endRun(start);
      const std::string_view tested = strip_blanks_view(text.substr(start, end - start));
      const auto fields = threeFields(tested);
      if (kind == GrailLine::Start) {
        if (!fields) throw util::IncorrectFormat("The Grail string has an improper start state.");
        startNames.push_back((*fields)[2]);
      } else {
        if (!fields) throw util::IncorrectFormat("The Grail string has an improper final state.");
        finalNames.push_back((*fields)[0]);
      }
      run = end + 1;
    }
    start = end + 1;
  }
  endRun(text.size() + 1);
  NamesOnce starts(startNames.size());
  starts.addAll(startNames);
  NamesOnce finals(finalNames.size());
  finals.addAll(finalNames);
  if (starts.empty()) throw util::IncorrectFormat("The start state of the Grail string was not specified.");
  if (finals.empty()) throw util::IncorrectFormat("The final state of the Grail string was not specified.");

  std::string heading = "@NFA";
  for (std::string_view name : finals.names()) heading.append(" ").append(name);
  heading += " *";
  for (std::string_view name : starts.names()) heading.append(" ").append(name);
  heading += '\n';
  // The heading is no longer than the lines it comes from, which the body
  // left out: it goes in front within the body's own room.
  body.insert(0, heading);
  return body;
}

}  // namespace vandrel
