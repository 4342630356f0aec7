// A language for Python: the automaton the request layer reads from a text
// (or one built from words or by an operation), with the text a request
// carries for it and, computed once, its deterministic form. The object is
// never edited after construction, so Python may share it between threads;
// the deterministic form is built under a lock.
// Tested by tests/python/test_language.py.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fa/fa.h"
#include "fl/word_list.h"

namespace vandrel::python {

// The request layer refused a text; what() is its sentence.
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Language {
 public:
  // What the window reads: an Orvex text, a Grail form or a regular
  // expression, with carets and comments. Throws Refused with the sentence a
  // request would get.
  static std::shared_ptr<Language> read(const std::string& text);
  // The minimal automaton of the words.
  static std::shared_ptr<Language> ofWords(const orvex::WordList& words);
  explicit Language(std::shared_ptr<orvex::FA> automaton, std::optional<std::string> text = std::nullopt);

  const std::shared_ptr<orvex::FA>& automaton() const { return automaton_; }
  // The text a request carries for the language: the text it was read from,
  // else the Orvex text of its automaton.
  std::string requestText() const;
  // The Orvex text of the automaton.
  std::string orvexText() const;
  // A deterministic automaton of the language (a plain DFA, shared; never edit it).
  std::shared_ptr<orvex::DFA> dfa() const;

  bool accepts(const std::vector<std::string>& symbols) const;
  // The operations answer over the union of both alphabets.
  std::shared_ptr<Language> unite(const Language& other) const;
  std::shared_ptr<Language> intersect(const Language& other) const;
  std::shared_ptr<Language> subtract(const Language& other) const;
  // Relative to the words over the language's own alphabet.
  std::shared_ptr<Language> complement() const;
  std::shared_ptr<Language> minimal() const;

 private:
  std::shared_ptr<orvex::FA> automaton_;  // as read or built; never edited
  std::optional<std::string> text_;       // the text it was read from, if any
  mutable std::mutex dfaLock_;            // guards dfa_
  mutable std::shared_ptr<orvex::DFA> dfa_;  // built on first use
};

// A library automaton as a plain DFA: itself when it is one, else a copy or
// its determinization (the products take only plain DFAs).
std::shared_ptr<orvex::DFA> plainDFA(const std::shared_ptr<orvex::FA>& automaton);

}  // namespace vandrel::python
