// Witness sentences of the answers and the word-list text of constructions.
// Tested by tests/requests/quenta_shared_witness_test.cpp.
#pragma once

#include <string>
#include <vector>

#include "codes/codes.h"
#include "requests/records.h"

namespace vandrel {

// The sentence describing a witness of non-satisfaction: a triple, two
// factorizations of one word, or a pair of words. The theta flag is accepted
// for callers of the theta path and changes nothing.
std::string format_counter_example(const orvex::Violation& witness, bool theta = false);
// The sentence for a word that can be added to the language.
std::string format_counter_example(const std::string& word, bool theta = false);

// The words of a witness of non-satisfaction that lie in the language, each
// once, with a caption naming the other words of the witness: both words of
// a pair, the two words of a triple that give the same word, the distinct
// factors of two factorizations. None for the no-witness values.
std::vector<WitnessWord> witness_words(const orvex::Violation& witness);
// The word that can be added, captioned "'w' can be added".
std::vector<WitnessWord> witness_words(const std::string& word);

// Every distinct word once, each followed by a line break, in sorted order.
std::string write_witness(const std::vector<std::string>& witness);

}  // namespace vandrel
