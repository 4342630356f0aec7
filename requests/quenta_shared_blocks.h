// Block codes of the construction question and the check that a transducer's
// alphabet fits the construction digits.
// Tested by tests/requests/handlers_construction_test.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fa/fa.h"

namespace vandrel {

// The most symbols a construction may produce, words times length (about
// 250 MB of trie at worst): a bound taken before anything is allocated.
inline constexpr std::int64_t kMaxConstructionSymbols = 1000000;

// min(n, base^length), the most distinct words of that length a list can
// hold, computed without overflow (base at least 2).
std::int64_t possible_word_count(std::int64_t n, std::int64_t base, std::int64_t length);

// A message when the digits 0..S-1 do not fit the transducer's alphabet.
std::optional<std::string> check_construction_alphabets(std::int64_t s_num, const std::set<std::string>& alphabet);

// Digits of num in the base, least significant first; empty for 0.
std::vector<std::int64_t> long_to_base(std::uint64_t num, std::uint64_t base);
// The texts of the digits concatenated.
std::string list_to_string(const std::vector<std::int64_t>& list_, const std::map<std::int64_t, std::string>& dict_);

struct BlockCode {
  std::shared_ptr<orvex::NFA> automaton;  // accepts exactly the words
  std::vector<std::string> words;         // in the order made
};

// min(N, S^L) words of length L: word j is j in base S written backwards and
// padded with 0 on the right.
BlockCode make_block_code(std::int64_t list_length, std::int64_t word_length, std::int64_t alphabet_size);

}  // namespace vandrel
