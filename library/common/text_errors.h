// Failures of the library's text readers (automaton text and regular
// expressions): a syntax error located by line and column, its unexpected-token
// form, and the wrapper for an error raised while building an object from text
// that parsed. Tested by tests/library/reex_parser_test.cpp.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/symbols.h"

namespace orvex {

// Where a character lies in a text: 1-based line and column (columns count
// characters, not bytes) and the 0-based byte offset.
struct TextLocation {
  std::size_t line = 1;
  std::size_t column = 1;
  std::size_t position = 0;
};

// Line feeds, and carriage returns not followed by one, end a line.
inline TextLocation locateInText(std::string_view text, std::size_t position) {
  TextLocation where;
  where.position = position;
  std::size_t at = 0;
  const std::size_t end = position < text.size() ? position : text.size();
  while (at < end) {
    const char c = text[at];
    const bool lineEnd = c == '\n' || (c == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n'));
    if (lineEnd) {
      ++where.line;
      where.column = 1;
    } else if (c != '\r') {
      ++where.column;
    }
    at += symbolLengthAt(text, at);
  }
  return where;
}

// The text does not follow the reader's grammar. Readers treat this kind as
// "the text is not in my format"; nothing is built from such a text.
class TextSyntaxError : public OrvexException {
 public:
  TextSyntaxError(std::string reason, TextLocation where)
      : OrvexException(reason + " at line " + std::to_string(where.line) + ", column " +
                       std::to_string(where.column)),
        reason(std::move(reason)),
        line(where.line),
        column(where.column),
        position(where.position) {}

  // A character at which no token can begin.
  static TextSyntaxError unexpectedCharacter(std::string_view text, std::size_t position) {
    const std::string character(text.substr(position, symbolLengthAt(text, position)));
    return TextSyntaxError("Unexpected character '" + character + "'", locateInText(text, position));
  }

  std::string reason;     // the message without its location
  std::size_t line;       // 1-based line of the offending character
  std::size_t column;     // 1-based column, in characters
  std::size_t position;   // 0-based byte offset of the offending character
};

// A well-formed token in a place where the grammar does not allow it, or the
// text ending too early (then `token` is empty).
class UnexpectedToken : public TextSyntaxError {
 public:
  UnexpectedToken(std::string token, std::string expected, TextLocation where)
      : TextSyntaxError(describe(token, expected), where), token(std::move(token)), expected(std::move(expected)) {}

  bool atEnd() const { return token.empty(); }

  std::string token;     // the offending token as written; empty at the end of the text
  std::string expected;  // what the grammar allowed there, for the message

 private:
  static std::string describe(const std::string& token, const std::string& expected) {
    std::string text = token.empty() ? std::string("Unexpected end of text") : "Unexpected token '" + token + "'";
    if (!expected.empty()) text += " (expected " + expected + ")";
    return text;
  }
};

// An error raised by a building step after the text parsed; the original error
// is kept so that callers can tell its kind (rethrowCause, carries).
class ObjectBuildError : public OrvexException {
 public:
  ObjectBuildError(std::string rule, std::exception_ptr cause)
      : OrvexException("Error trying to build " + rule + ": " + textOf(cause)), rule(std::move(rule)), cause(cause) {}

  [[noreturn]] void rethrowCause() const { std::rethrow_exception(cause); }

  // Whether the carried error is of the kind E (or derived from it).
  template <class E>
  bool carries() const {
    try {
      std::rethrow_exception(cause);
    } catch (const E&) {
      return true;
    } catch (...) {  // any other kind simply is not E
      return false;
    }
  }

  std::string rule;           // the object or rule being built
  std::exception_ptr cause;   // the error raised while building it

 private:
  static std::string textOf(const std::exception_ptr& error) {
    if (!error) return "";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {  // a non-standard exception has no text to show
      return "unknown error";
    }
  }
};

}  // namespace orvex
