// Scanner and parser of the Orvex text format.
//
// The scanner cuts the text into words, quoted names, keywords, the "*" and
// "$" marks and line ends, skipping blanks and comments; tokens are views into
// the text, so scanning allocates nothing. The parser is a loop over lines with
// a small state machine per line (header or body), so its stack depth does not
// grow with the input. The first character at which no allowed token can
// begin raises TextSyntaxError with its line and column. Bodies are only
// checked here and remembered as text spans; BodyLines scans them again, line
// by line, with the same line parser when the objects are built.
// Tested by tests/library/fio_reader_test.cpp.
#include "fio/fio_parser.h"

#include <string>

#include "common/interrupt.h"
#include "common/symbols.h"
#include "common/text_errors.h"

namespace orvex::fio {

namespace {

enum class TokenKind : std::uint8_t { Word, Quoted, Star, Dollar, Keyword, LineEnd, End };

// "@" words the format knows. The three type words may only stand on a line
// of their own before "@Transducer"; they are accepted there and skipped.
enum class Keyword : std::uint8_t { DFA, NFA, Transducer, Epsilon, TypeLine };

struct Token {
  TokenKind kind = TokenKind::End;
  Keyword keyword = Keyword::DFA;  // meaningful for TokenKind::Keyword only
  std::string_view value;          // word text, quoted text without quotes, keyword spelling
  std::size_t position = 0;        // byte offset of the token's first character
};

// Characters that cannot be part of a word: blanks, line ends and the marks.
constexpr bool endsWord(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#' || c == '$' || c == '*' || c == '"';
}

class Scanner {
 public:
  Scanner(std::string_view text, std::size_t start) : text_(text), pos_(start) {}

  std::string_view text() const { return text_; }

  Token next() {
    skipBlanksAndComment();
    Token token;
    token.position = pos_;
    if (pos_ == text_.size()) return token;  // End
    const char c = text_[pos_];
    switch (c) {
      case '\n':
      case '\r':
        // "\r\n" is one line end; a lone "\r" is one too.
        pos_ += (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ? 2 : 1;
        token.kind = TokenKind::LineEnd;
        checkInterrupt();  // once per line keeps long texts interruptible
        return token;
      case '*':
        ++pos_;
        token.kind = TokenKind::Star;
        return token;
      case '$':
        ++pos_;
        token.kind = TokenKind::Dollar;
        return token;
      case '"':
        return quoted(token);
      case '@':
        return keyword(token);
      default:
        token.kind = TokenKind::Word;
        token.value = wordAt(pos_);
        pos_ += token.value.size();
        return token;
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

  Token& quoted(Token& token) {
    std::size_t end = pos_ + 1;
    while (end < text_.size() && text_[end] != '"' && text_[end] != '\n' && text_[end] != '\r') ++end;
    if (end == text_.size() || text_[end] != '"') {
      throw TextSyntaxError("Unterminated quoted name", locateInText(text_, pos_));
    }
    token.kind = TokenKind::Quoted;
    token.value = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    return token;
  }

  Token& keyword(Token& token) {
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
    return token;
  }

  std::string_view text_;  // the whole text being scanned
  std::size_t pos_ = 0;    // offset of the next unread character
};

class Parser {
 public:
  explicit Parser(std::string_view text, std::size_t start = 0) : scanner_(text, start) { advance(); }

  const Token& token() const { return token_; }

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

  void skipEmptyLines() {
    while (token_.kind == TokenKind::LineEnd) advance();
  }

  // One transition or declaration line, up to and including its line end.
  BodyLine bodyLine(ObjectKind kind) {
    if (!atName()) fail(kind == ObjectKind::Transducer ? "a transducer transition" : "a transition");
    const std::uint8_t fieldsPerTransition = kind == ObjectKind::Transducer ? 4 : 3;
    BodyLine line;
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

 private:
  void advance() { token_ = scanner_.next(); }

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
    parseHeader(object);
    parseBody(object);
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

  void parseHeader(ParsedObject& object) {
    while (atName()) {
      object.Finals.push_back(token_.value);
      advance();
    }
    if (token_.kind == TokenKind::Star) {
      advance();
      std::vector<std::string_view> names;
      while (atName()) {
        names.push_back(token_.value);
        advance();
      }
      // A DFA takes its initial state from its body; a "*" list is ignored.
      if (object.kind != ObjectKind::DFA) object.Initials = std::move(names);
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

  void parseBody(ParsedObject& object) {
    const std::size_t start = token_.position;
    for (;;) {
      if (token_.kind == TokenKind::LineEnd) {
        advance();
        continue;
      }
      if (token_.kind == TokenKind::End || atObjectStart()) break;
      bodyLine(object.kind);
    }
    object.body = scanner_.text().substr(start, token_.position - start);
  }

  Scanner scanner_;
  Token token_;  // the current, not yet consumed token
};

}  // namespace

std::vector<ParsedObject> parseOrvexText(std::string_view text) { return Parser(text).parseAll(); }

bool BodyLines::next(BodyLine& line) {
  // A fresh parser per line resumes at the saved token; the body was checked,
  // so reading it again cannot fail.
  Parser parser(body_, pos_);
  parser.skipEmptyLines();
  if (parser.token().kind == TokenKind::End) {
    pos_ = body_.size();
    return false;
  }
  line = parser.bodyLine(kind_);
  pos_ = parser.token().position;
  return true;
}

}  // namespace orvex::fio
