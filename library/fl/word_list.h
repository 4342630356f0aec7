// A list of words gathered one symbol at a time, and the minimal acyclic
// automaton of the list, built without a trie.
//
// The words are kept flat (the symbol numbers of every word one after
// another), so a list of a million words costs a few bytes per symbol. The
// automaton is grown from the sorted words by replace-or-register: only the
// path of the previous word is open; every state that leaves it is either
// merged with an equal registered state or registered, and registered states
// are stored compactly. Memory therefore follows the size of the minimal
// automaton, not of the trie. Everything is charged to the memory budget of
// the thread and the loops check for interruption.
// Tested by tests/library/fl_word_list_test.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/budget.h"
#include "fl/adfa.h"

namespace orvex {

class WordList {
 public:
  WordList();

  // Appends a symbol (a non-empty text) to the word being written.
  void addSymbol(const std::string& symbol);
  // The same for a one-character symbol, without a table lookup.
  void addSymbol(char symbol);
  // Ends the word being written, which may be empty, and starts the next.
  void endWord();

  // Number of words ended so far, duplicates included.
  std::size_t size() const { return ends_.size(); }

  // The minimal DFA accepting exactly the words: trim, acyclic, flagged
  // Minimal, its alphabet the symbols added, states named "0", "1", ... with
  // the initial state 0. Without any word, an automaton without states.
  std::shared_ptr<ADFA> minimalADFA() const;

 private:
  std::uint32_t numberOf(const std::string& symbol);
  void growSymbols();

  MemoryCharge charge_;                                  // symbols_, ends_ and the symbol table
  std::vector<std::uint32_t> symbols_;                   // symbol numbers of every word, word after word
  std::vector<std::size_t> ends_;                        // word k ends before symbols_[ends_[k]]
  std::vector<std::string> texts_;                       // symbol number -> symbol
  std::unordered_map<std::string, std::uint32_t> numbers_;  // symbol -> its number
  std::array<std::uint32_t, 256> ofCharacter_{};         // one-character symbol -> number + 1; 0 when new
};

}  // namespace orvex
