// Reserved spellings shared by every module of the library, and the operation
// codes of the shared expression store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvex {

// The empty word: label of epsilon transitions, never a member of an alphabet.
inline const std::string Epsilon = "@epsilon";
// The empty-set expression; also the missing side of an NFA product state.
inline const std::string EmptySet = "@empty_set";
// Default name of the sink state added by DFA completion.
inline const std::string DeadName = "DeaD";
inline const std::string SigmaP = "@sigmaP";
inline const std::string SigmaS = "@sigmaS";
inline const std::string Dot = "@dot";
inline const std::string Conj = "&";
inline const std::string Shuffle = ":";
inline const std::string UShuffle = "!";
inline const std::string Not = "~";
inline const std::string Option = "-";

// Operation codes of the hash-consed expression store.
enum ExpressionCode : int {
  ID_EPSILON = 0,
  ID_DISJ = 1,
  ID_CONC = 2,
  ID_STAR = 3,
  ID_SYMB = 4,
  ID_CONJ = 5,
  ID_OPTION = 6,
  ID_SHUFFLE = 7,
  ID_EMPTYSET = 8,
  ID_NOT = 9,
};

inline const std::string TYPE_EPSILON = "epsilon";
inline const std::string TYPE_DISJ = "disj";
inline const std::string TYPE_CONC = "concat";
inline const std::string TYPE_STAR = "star";
inline const std::string TYPE_SYMB = "sym";
inline const std::string TYPE_EWRD = "ewrd";
inline const std::string TYPE_ESET = "eset";
inline const std::string TYPE_CONJ = "conj";
inline const std::string TYPE_OPTION = "option";
inline const std::string TYPE_SHUFFLE = "shuffle";

// Splits a text into its symbols: one UTF-8 character each. A malformed byte
// sequence yields its bytes one by one, so no input is ever lost.
std::vector<std::string> symbolsOf(std::string_view text);

// Length in bytes of the UTF-8 character starting at text[pos] (1 for a
// malformed or truncated sequence).
std::size_t symbolLengthAt(std::string_view text, std::size_t pos);

}  // namespace orvex
