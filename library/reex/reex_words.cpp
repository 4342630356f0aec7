// A typed list of words, read at the speed of a trie: the text w1+w2+...
// goes straight into a word list (fl/word_list.h) and its minimal automaton,
// without an expression node per symbol.
//
// The scanner accepts a union of words, each a run of symbols and
// "@epsilon" (blanks anywhere between tokens, parentheses grouping parts of
// a word), optionally wrapped as a whole in parentheses. Every "+" must stand
// at the same depth P, and from the first word on the depth never drops
// below P until the last: the P parentheses around the list wrap all of it,
// and every deeper pair lies inside one word. Anything else, every faulty
// text included, is left to the expression parser, so errors and the meaning
// of all other expressions stay exactly as the parser gives them.
// Tested by tests/library/reex_words_test.cpp.
#include <algorithm>
#include <optional>
#include <string_view>

#include "common/budget.h"
#include "common/symbols.h"
#include "fl/word_list.h"
#include "reex/reex.h"

namespace orvex {

namespace {

bool isSymbolCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The characters the expression parser skips between tokens.
bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\n' || c == '\r'; }

class ListScanner {
 public:
  explicit ListScanner(std::string_view text) : text_(text) {}

  // Whether the whole text is a list of words; fills `words` as it goes.
  bool scan(WordList& words) {
    for (std::size_t pos = 0; pos < text_.size(); ++pos) {
      ticker_.tick();
      const char c = text_[pos];
      if (isSkipped(c)) continue;
      if (isSymbolCharacter(c)) {
        if (!token()) return false;
        words.addSymbol(c);
      } else if (c == '@') {
        if (!text_.substr(pos).starts_with(Epsilon) || !token()) return false;
        pos += Epsilon.size() - 1;
      } else if (c == '+') {
        if (!plus()) return false;
        words.endWord();
      } else if (c == '(') {
        if (closed_) return false;
        ++depth_;
        justOpened_ = true;
        continue;
      } else if (c == ')') {
        if (depth_ == 0 || justOpened_) return false;  // unbalanced, or an empty group
        --depth_;
        if (seenToken_) lowest_ = std::min(lowest_, depth_);
        if (listDepth_ && depth_ < *listDepth_) closed_ = true;
      } else {
        return false;
      }
      justOpened_ = false;
    }
    if (depth_ != 0 || !wordHasToken_) return false;
    words.endWord();
    return true;
  }

 private:
  // A symbol or "@epsilon": part of the current word.
  bool token() {
    if (closed_) return false;
    if (!seenToken_) lowest_ = depth_;
    seenToken_ = true;
    wordHasToken_ = true;
    lowest_ = std::min(lowest_, depth_);
    return true;
  }

  // A "+": ends a non-empty word, at the depth of every other "+".
  bool plus() {
    if (closed_ || !wordHasToken_) return false;
    if (!listDepth_) {
      if (lowest_ < depth_) return false;  // the first word left the parentheses the list is in
      listDepth_ = depth_;
    }
    if (depth_ != *listDepth_) return false;
    wordHasToken_ = false;
    return true;
  }

  std::string_view text_;
  std::size_t depth_ = 0;                  // open parentheses
  std::optional<std::size_t> listDepth_;   // the depth of every "+", once one was read
  std::size_t lowest_ = 0;                 // least depth since the first token
  bool seenToken_ = false;                 // a symbol or "@epsilon" was read
  bool wordHasToken_ = false;              // the current word has one
  bool justOpened_ = false;                // the last token was "("
  bool closed_ = false;                    // a parenthesis around the list was closed
  WorkTicker ticker_;                      // one unit per character
};

}  // namespace

std::shared_ptr<DFA> wordListAutomaton(std::string_view text) {
  WordList words;
  if (!ListScanner(text).scan(words)) return nullptr;
  return words.minimalADFA();
}

}  // namespace orvex
