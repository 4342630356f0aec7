// Caret expansion in one left-to-right pass.
//
// Expanding the leftmost caret first and scanning again is the defined
// behaviour. Since everything before the leftmost caret is caret-free, the
// expanded text is built as a growing caret-free prefix: copy the input up to
// the next caret, find the unit at the end of the prefix, append count - 1
// more copies of it (or cut it off for a count of 0 or less), continue after
// the count. Bracket matches are kept incrementally (a
// stack of open brackets and the match of every closing one), so finding a
// unit never rescans the prefix and nesting depth costs neither recursion nor
// quadratic time. Every growth is checked against MAX_EXPANDED_LENGTH before
// any memory is taken for it.
// Tested by tests/requests/expand_carets_test.cpp.
#include "requests/expand_carets.h"

#include <limits>
#include <utility>
#include <vector>

#include "common/interrupt.h"

namespace vandrel {
namespace {

constexpr char kNoLeftBracket[] = "There was no matching left bracket.";
constexpr char kNoCount[] = "Could not find the number of repititions.";
constexpr char kNegativeStart[] = "Start position cannot be negative.";
constexpr char kNothingToRepeat[] = "There is nothing before the caret to repeat.";

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length of the UTF-8 sequence a lead byte announces, 1 for anything else.
std::size_t utf8SequenceLength(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0xF0 && byte < 0xF8) return 4;
  if (byte >= 0xE0) return byte < 0xF0 ? 3 : 1;
  if (byte >= 0xC0) return 2;
  return 1;
}

// Saturating accumulation of a decimal number, so that any run of digits is
// read without overflow.
std::int64_t appendDigit(std::int64_t value, char digit) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const int d = digit - '0';
  if (value > (kMax - d) / 10) return kMax;
  return value * 10 + d;
}

// The caret-free text expanded so far, with its bracket matches.
class ExpandedPrefix {
 public:
  const std::string& text() const { return text_; }
  std::string take() { return std::move(text_); }

  void append(std::string_view chunk) {
    if (chunk.find_first_of("()") == std::string_view::npos) {
      text_.append(chunk);
      return;
    }
    for (char c : chunk) appendChar(c);
  }

  // Start of the unit that ends the text: the bracket group a final ")"
  // closes, or else the final (UTF-8) character. The text must not be empty.
  std::size_t unitStart() const {
    const std::size_t last = text_.size() - 1;
    if (text_[last] == ')') {
      // The newest closing bracket is the final character.
      const std::size_t open = closeBrackets_.back().second;
      if (open == kNone) throw CaretError(kNoLeftBracket);
      return open;
    }
    return lastCharacterStart();
  }

  // Cuts the text back to `pos`, the start of a unit. A unit is either a
  // balanced bracket group or one character, so the open brackets before
  // `pos` are exactly those still on the stack below `pos`.
  void truncate(std::size_t pos) {
    text_.resize(pos);
    while (!openBrackets_.empty() && openBrackets_.back() >= pos) openBrackets_.pop_back();
    while (!closeBrackets_.empty() && closeBrackets_.back().first >= pos) closeBrackets_.pop_back();
  }

 private:
  void appendChar(char c) {
    const std::size_t pos = text_.size();
    text_.push_back(c);
    if (c == '(') {
      openBrackets_.push_back(pos);
    } else if (c == ')') {
      std::size_t open = kNone;
      if (!openBrackets_.empty()) {
        open = openBrackets_.back();
        openBrackets_.pop_back();
      }
      closeBrackets_.emplace_back(pos, open);
    }
  }

  // A multi-byte character is repeated whole; a malformed sequence falls back
  // to its last byte.
  std::size_t lastCharacterStart() const {
    const std::size_t last = text_.size() - 1;
    std::size_t pos = last;
    while (pos > 0 && last - pos < 3 && isUtf8Continuation(text_[pos])) --pos;
    if (pos < last && utf8SequenceLength(text_[pos]) == text_.size() - pos) return pos;
    return last;
  }

  std::string text_;                                              // caret-free expanded text
  std::vector<std::size_t> openBrackets_;                         // unclosed "(" positions, increasing
  std::vector<std::pair<std::size_t, std::size_t>> closeBrackets_;  // ")" position -> its "(" or kNone; increasing
};

// Fails unless repeating a unit `count` times keeps the text, of which
// `others` characters stay as they are, within MAX_EXPANDED_LENGTH. Counts
// of 0 and 1 never lengthen the text and always pass.
void checkExpandedLength(std::size_t others, std::size_t unitLength, std::int64_t count) {
  if (count < 2) return;
  const std::size_t room = others < MAX_EXPANDED_LENGTH ? MAX_EXPANDED_LENGTH - others : 0;
  if (static_cast<std::uint64_t>(count) > room / unitLength) {
    throw CaretError("The expanded text would be longer than " + std::to_string(MAX_EXPANDED_LENGTH) +
                     " characters.");
  }
}

}  // namespace

RepetitionCount find_repetition_count(std::string_view text, std::ptrdiff_t start) {
  if (start < 0) throw CaretError(kNegativeStart);
  std::size_t pos = static_cast<std::size_t>(start);
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos >= text.size() || !isDigit(text[pos])) throw CaretError(kNoCount);
  std::int64_t value = 0;
  while (pos < text.size() && isDigit(text[pos])) value = appendDigit(value, text[pos++]);
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  return {negative ? -value : value, pos};
}

std::string expand_carets(std::string_view aut_str) {
  if (aut_str.find('^') == std::string_view::npos) return std::string(aut_str);
  ExpandedPrefix prefix;
  std::size_t pos = 0;  // next unread input position; the input before it is expanded into prefix
  for (;;) {
    orvex::checkInterrupt();
    const std::size_t caret = aut_str.find('^', pos);
    if (caret == std::string_view::npos) {
      prefix.append(aut_str.substr(pos));
      return prefix.take();
    }
    prefix.append(aut_str.substr(pos, caret - pos));
    if (prefix.text().empty()) throw CaretError(kNothingToRepeat);
    const std::size_t unitStart = prefix.unitStart();
    const RepetitionCount count = find_repetition_count(aut_str, static_cast<std::ptrdiff_t>(caret + 1));
    const std::size_t unitLength = prefix.text().size() - unitStart;
    checkExpandedLength(unitStart + (aut_str.size() - count.end), unitLength, count.count);
    // The unit already stands once at the end: a count of 1 leaves it, so
    // long chains of ^1 on deep groups cost nothing per nesting level.
    if (count.count <= 0) {
      prefix.truncate(unitStart);
    } else if (count.count >= 2) {
      const std::string unit = prefix.text().substr(unitStart);
      for (std::int64_t i = 1; i < count.count; ++i) {
        orvex::checkInterrupt();
        prefix.append(unit);
      }
    }
    pos = count.end;
  }
}

}  // namespace vandrel
