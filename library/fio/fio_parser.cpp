// Scanner and parser of the Orvex text format.
//
// The scanner cuts the text into words, quoted names, keywords, the "*" and
// "$" marks and line ends, skipping blanks and comments; tokens are views into
// the text, so scanning allocates nothing. The parser is a loop over lines with
// a small state machine per line (header or body), so its stack depth does not
// grow with the input. The first character at which no allowed token can
// begin raises TextSyntaxError with its line and column. Each checked body
// line is turned at once into the ids of its names and labels, so the text is
// scanned once and the builder gets integers.
// Tested by tests/library/fio_reader_test.cpp.
#include "fio/fio_parser.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/budget.h"
#include "common/text_errors.h"
#include "fio/fio_names.h"

namespace orvex::fio {

namespace {

enum class TokenKind : std::uint8_t { Word, Quoted, Star, Dollar, Keyword, LineEnd, End };

// "@" words the format knows. The three type words may only stand on a line
// of their own before "@Transducer"; they are accepted there and skipped.
enum class Keyword : std::uint8_t { DFA, NFA, Transducer, Epsilon, TypeLine };

// One body line: a state declaration (one field), an automaton transition
// (source, label, target) or a transducer transition (source, input, output,
// target). Field values are the names and labels as text, quotes removed; the
// empty-word label is the text "@epsilon".
struct BodyLine {
  std::array<std::string_view, 4> fields;  // the first `count` are set
  std::uint8_t count = 0;                  // 1, 3 or 4

  bool declaration() const { return count == 1; }
};

struct Token {
  TokenKind kind = TokenKind::End;
  Keyword keyword = Keyword::DFA;  // meaningful for TokenKind::Keyword only
  std::string_view value;          // word text, quoted text without quotes, keyword spelling
  std::size_t position = 0;        // byte offset of the token's first character
};

// Characters that cannot be part of a word: blanks, line ends and the marks.
constexpr std::array<bool, 256> kEndsWord = [] {
  std::array<bool, 256> ends{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '#', '$', '*', '"'}) ends[c] = true;
  return ends;
}();

constexpr bool endsWord(char c) { return kEndsWord[static_cast<unsigned char>(c)]; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::string_view text() const { return text_; }

  // Fills `token` with the next token. The parser's own token is filled in
  // place: this runs for every token of the text.
  void next(Token& token) {
    skipBlanksAndComment();
    token.position = pos_;
    token.value = {};
    if (pos_ == text_.size()) {
      token.kind = TokenKind::End;
      return;
    }
    const char c = text_[pos_];
    switch (c) {
      case '\n':
      case '\r':
        // "\r\n" is one line end; a lone "\r" is one too.
        pos_ += (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ? 2 : 1;
        token.kind = TokenKind::LineEnd;
        ticker_.tick();  // per line keeps long texts interruptible
        return;
      case '*':
        ++pos_;
        token.kind = TokenKind::Star;
        return;
      case '$':
        ++pos_;
        token.kind = TokenKind::Dollar;
        return;
      case '"':
        quoted(token);
        return;
      case '@':
        keyword(token);
        return;
      default:
        token.kind = TokenKind::Word;
        token.value = wordAt(pos_);
        pos_ += token.value.size();
        return;
    }
  }

 private:
  void skipBlanksAndComment() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '#') {
      // The comment runs up to the line end, which stays to end the line.
      while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
    }
  }

  std::string_view wordAt(std::size_t start) const {
    std::size_t end = start;
    while (end < text_.size() && !endsWord(text_[end])) ++end;
    return text_.substr(start, end - start);
  }

  void quoted(Token& token) {
    std::size_t end = pos_ + 1;
    while (end < text_.size() && text_[end] != '"' && text_[end] != '\n' && text_[end] != '\r') ++end;
    if (end == text_.size() || text_[end] != '"') {
      throw TextSyntaxError("Unterminated quoted name", locateInText(text_, pos_));
    }
    token.kind = TokenKind::Quoted;
    token.value = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
  }

  void keyword(Token& token) {
    const std::string_view spelling = text_.substr(pos_, 1 + wordAt(pos_ + 1).size());
    if (spelling == "@DFA") {
      token.keyword = Keyword::DFA;
    } else if (spelling == "@NFA") {
      token.keyword = Keyword::NFA;
    } else if (spelling == "@Transducer") {
      token.keyword = Keyword::Transducer;
    } else if (spelling == "@epsilon") {
      token.keyword = Keyword::Epsilon;
    } else if (spelling == "@InputAltering" || spelling == "@ErrorDetecting" || spelling == "@ErrorCorrecting") {
      token.keyword = Keyword::TypeLine;
    } else {
      throw TextSyntaxError("Unknown keyword '" + std::string(spelling) + "'", locateInText(text_, pos_));
    }
    token.kind = TokenKind::Keyword;
    token.value = spelling;
    pos_ += spelling.size();
  }

  std::string_view text_;  // the whole text being scanned
  std::size_t pos_ = 0;    // offset of the next unread character
  WorkTicker ticker_;      // interruption checks, counted in lines
};

class Parser {
 public:
  Parser(std::string_view text, MemoryCharge& charge) : scanner_(text), charge_(charge) { advance(); }

  std::vector<ParsedObject> parseAll() {
    std::vector<ParsedObject> objects;
    skipEmptyLines();
    if (token_.kind == TokenKind::End) fail("an object (@DFA, @NFA or @Transducer)");
    while (token_.kind != TokenKind::End) {
      objects.push_back(parseObject());
      // The body stops at the end or at the keyword of the next object.
    }
    return objects;
  }

 private:
  void skipEmptyLines() {
    while (token_.kind == TokenKind::LineEnd) advance();
  }

  // One transition or declaration line, up to and including its line end.
  BodyLine bodyLine(ObjectKind kind) {
    if (!atName()) fail(kind == ObjectKind::Transducer ? "a transducer transition" : "a transition");
    const std::uint8_t fieldsPerTransition = kind == ObjectKind::Transducer ? 4 : 3;
    BodyLine line;  // fields are views into the text
    line.fields[0] = token_.value;
    line.count = 1;
    advance();
    if (atLineEnd()) {
      expectLineEnd("a line end");
      return line;
    }
    for (std::uint8_t field = 1; field < fieldsPerTransition; ++field) {
      const bool lastField = field + 1 == fieldsPerTransition;
      if (lastField) {
        if (!atName()) fail("a target state name");
      } else if (token_.kind != TokenKind::Word && !atKeyword(Keyword::Epsilon)) {
        fail(field == 1 ? "a symbol or @epsilon" : "an output symbol or @epsilon");
      }
      line.fields[field] = token_.value;
      advance();
    }
    line.count = fieldsPerTransition;
    expectLineEnd("a line end after the target state");
    return line;
  }

  void advance() { scanner_.next(token_); }

  bool atKeyword(Keyword keyword) const { return token_.kind == TokenKind::Keyword && token_.keyword == keyword; }
  bool atName() const { return token_.kind == TokenKind::Word || token_.kind == TokenKind::Quoted; }
  bool atLineEnd() const { return token_.kind == TokenKind::LineEnd || token_.kind == TokenKind::End; }
  bool atObjectStart() const {
    return token_.kind == TokenKind::Keyword && token_.keyword != Keyword::Epsilon;
  }

  // Consumes the line end (or accepts the end of the text).
  void expectLineEnd(const char* expected) {
    if (!atLineEnd()) fail(expected);
    if (token_.kind == TokenKind::LineEnd) advance();
  }

  [[noreturn]] void fail(const std::string& expected) const {
    std::string found;
    switch (token_.kind) {
      case TokenKind::LineEnd:
        found = "Unexpected line end";
        break;
      case TokenKind::End:
        found = "Unexpected end of text";
        break;
      case TokenKind::Quoted:
        found = "Unexpected \"" + std::string(token_.value) + "\"";
        break;
      case TokenKind::Star:
        found = "Unexpected '*'";
        break;
      case TokenKind::Dollar:
        found = "Unexpected '$'";
        break;
      default:
        found = "Unexpected '" + std::string(token_.value) + "'";
        break;
    }
    throw TextSyntaxError(found + " (expected " + expected + ")", locateInText(scanner_.text(), token_.position));
  }

  ParsedObject parseObject() {
    if (atKeyword(Keyword::TypeLine)) skipTypeLine();
    ParsedObject object;
    if (atKeyword(Keyword::DFA)) {
      object.kind = ObjectKind::DFA;
    } else if (atKeyword(Keyword::NFA)) {
      object.kind = ObjectKind::NFA;
    } else if (atKeyword(Keyword::Transducer)) {
      object.kind = ObjectKind::Transducer;
    } else {
      fail("an object (@DFA, @NFA or @Transducer)");
    }
    advance();
    TextIds names(charge_);
    TextIds labels(charge_);
    const std::vector<std::string_view> finals = parseHeader(object, names);
    parseBody(object, names, labels);
    // Finals not met before are created after the body's states.
    object.Finals.reserve(finals.size());
    for (std::string_view name : finals) object.Finals.push_back(names.id(name));
    object.names = names.takeTexts();
    object.labels = labels.takeTexts();
    return object;
  }

  // A type line ("@ErrorDetecting", ...) names the kind of property a
  // transducer defines; the reader has no use for it, but it must stand alone
  // on its line and announce a transducer.
  void skipTypeLine() {
    advance();
    expectLineEnd("a line end after the transducer type");
    skipEmptyLines();
    if (!atKeyword(Keyword::Transducer)) fail("@Transducer after the transducer type");
  }

  // Reads the header up to its line end; numbers the "*" names, which come
  // first in the state order, and returns the final names, which come last.
  std::vector<std::string_view> parseHeader(ParsedObject& object, TextIds& names) {
    std::vector<std::string_view> finals;
    while (atName()) {
      finals.push_back(token_.value);
      advance();
    }
    if (token_.kind == TokenKind::Star) {
      advance();
      std::vector<std::uint32_t> initials;
      while (atName()) {
        // A DFA takes its initial state from its body; a "*" list is ignored.
        if (object.kind != ObjectKind::DFA) initials.push_back(names.id(token_.value));
        advance();
      }
      if (object.kind != ObjectKind::DFA) object.Initials = std::move(initials);
    }
    if (token_.kind == TokenKind::Dollar) {
      advance();
      object.AlphabetI = symbolList();
      if (object.kind == ObjectKind::Transducer && token_.kind == TokenKind::Dollar) {
        advance();
        object.AlphabetO = symbolList();
      }
    }
    expectLineEnd(headerExpectation(object));
    return finals;
  }

  static const char* headerExpectation(const ParsedObject& object) {
    if (object.AlphabetO || (object.AlphabetI && object.kind != ObjectKind::Transducer)) {
      return "a symbol or a line end";
    }
    if (object.AlphabetI) return "a symbol, '$' or a line end";
    if (object.Initials) return "a state name, '$' or a line end";
    return "a state name, '*', '$' or a line end";
  }

  std::vector<std::string_view> symbolList() {
    std::vector<std::string_view> symbols;
    while (token_.kind == TokenKind::Word) {
      symbols.push_back(token_.value);
      advance();
    }
    return symbols;
  }

  void parseBody(ParsedObject& object, TextIds& names, TextIds& labels) {
    for (;;) {
      if (token_.kind == TokenKind::LineEnd) {
        advance();
        continue;
      }
      if (token_.kind == TokenKind::End || atObjectStart()) break;
      record(bodyLine(object.kind), object, names, labels);
    }
  }

  // Numbers the line's names (source before target) and labels and keeps the
  // transition as integers.
  void record(const BodyLine& line, ParsedObject& object, TextIds& names, TextIds& labels) {
    const std::uint32_t source = names.id(line.fields[0]);
    if (!object.firstBodyState) object.firstBodyState = source;
    if (line.declaration()) return;
    std::vector<std::uint32_t>& transitions = object.transitions;
    if (transitions.capacity() - transitions.size() < 4) {
      const std::size_t capacity = std::max<std::size_t>(256, 2 * transitions.capacity());
      charge_.add((capacity - transitions.capacity()) * sizeof(std::uint32_t));
      transitions.reserve(capacity);
    }
    transitions.push_back(source);
    const std::size_t target = line.count - 1;
    for (std::size_t field = 1; field < target; ++field) transitions.push_back(labels.id(line.fields[field]));
    transitions.push_back(names.id(line.fields[target]));
  }

  Scanner scanner_;
  Token token_;            // the current, not yet consumed token
  MemoryCharge& charge_;   // budget of the records' tables
};

}  // namespace

std::vector<ParsedObject> parseOrvexText(std::string_view text, MemoryCharge& charge) {
  return Parser(text, charge).parseAll();
}

}  // namespace orvex::fio
