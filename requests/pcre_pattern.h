// PcrePattern: a compiled PCRE2 pattern shared by the request layer for text
// cleaning and validation.
//
// A pattern is compiled once (typically into a function-local static) and is
// then read-only, so one object may serve several threads; every match gets its
// own match data. Patterns work on bytes: the patterns of the request layer only
// name ASCII characters, so a multi-byte character is simply a run of bytes they
// never split wrongly, and invalid UTF-8 in a typed text cannot make a match fail.
// Tested by tests/requests/pcre_pattern_test.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vandrel {

struct PatternOptions {
  bool caseless = false;  // letters match regardless of case
};

class PcrePattern {
 public:
  // Compiles the pattern; a malformed pattern is a programming error and
  // throws std::logic_error with PCRE2's explanation.
  explicit PcrePattern(std::string_view pattern, PatternOptions options = {});
  ~PcrePattern();
  PcrePattern(PcrePattern&&) noexcept;
  PcrePattern& operator=(PcrePattern&&) noexcept;
  PcrePattern(const PcrePattern&) = delete;
  PcrePattern& operator=(const PcrePattern&) = delete;

  // True when the pattern matches somewhere in the subject.
  bool search(std::string_view subject) const;
  // True when the pattern matches at the start of the subject (the match need
  // not reach the end; "$" in the pattern decides that).
  bool matchAtStart(std::string_view subject) const;
  // The subject with every non-overlapping match, found left to right,
  // replaced by the literal replacement text.
  std::string replaceAll(std::string_view subject, std::string_view replacement) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;  // never null except after a move
};

}  // namespace vandrel
