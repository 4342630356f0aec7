// Witness sentences for every witness shape, and the word-list text.
#include "requests/quenta_shared_witness.h"

#include <gtest/gtest.h>

namespace vandrel {
namespace {

// Each Violation alternative maps to its sentence. A triple names the result word, then its two
// sources. Factorizations rebuild the word from the first list, so "0" + "10" gives "010". An
// epsilon prints as '@epsilon', and a list of only epsilons factors '@epsilon'. NoAnswer gives
// "N/A".
TEST(WitnessSentence, EveryShapeHasItsSentence) {
  using orvex::Epsilon;
  const std::vector<std::pair<orvex::Violation, std::string>> cases = {
      {orvex::WitnessTriple{"000", "001", "010"}, "Witness: The word '000' results from '001' and '010'"},
      {orvex::Factorizations{std::vector<std::string>{"0", "10"}, std::vector<std::string>{"01", "0"}},
       "Witness: The word '010' can be factored as ['0', '10'] and ['01', '0']"},
      {orvex::Factorizations{std::vector<std::string>{Epsilon}, std::vector<std::string>{Epsilon, Epsilon}},
       "Witness: The word '@epsilon' can be factored as ['@epsilon'] and ['@epsilon', '@epsilon']"},
      {orvex::WitnessPair{"ab", "a"}, "Witness: The words 'ab' and 'a' violate the property"},
      {orvex::WitnessPair{Epsilon, Epsilon}, "Witness: The words '@epsilon' and '@epsilon' violate the property"},
      {orvex::NoAnswer{}, "N/A"},
  };
  for (const auto& [witness, sentence] : cases) EXPECT_EQ(format_counter_example(witness), sentence);
  // A plain string is read as a word that could be added to the language.
  EXPECT_EQ(format_counter_example(std::string("11")), "Witness: The word '11' can be added to the language");
}

// The words beside the sentence: those of the language, each once, captioned
// with the other words of the witness.
TEST(WitnessWords, EveryShapeGivesItsWordsOfTheLanguage) {
  using orvex::Epsilon;
  // A pair lists each word with its partner, and an equal pair collapses to one entry. A triple
  // lists its two sources but not the result. Factorizations list each distinct factor once, in
  // first-seen order, so "0" from both lists appears once. Default-built pairs and triples give no
  // words.
  const std::vector<std::pair<orvex::Violation, std::vector<WitnessWord>>> cases = {
      {orvex::WitnessPair{"ab", "a"}, {{"ab", "'ab' violates with 'a'"}, {"a", "'a' violates with 'ab'"}}},
      {orvex::WitnessPair{"0", "0"}, {{"0", "'0' violates with '0'"}}},
      {orvex::WitnessTriple{"000", "001", "010"},
       {{"001", "'001' gives '000', as '010' does"}, {"010", "'010' gives '000', as '001' does"}}},
      {orvex::Factorizations{std::vector<std::string>{"0", "10"}, std::vector<std::string>{"01", "0"}},
       {{"0", "'0' is a factor of '010', factored two ways"},
        {"10", "'10' is a factor of '010', factored two ways"},
        {"01", "'01' is a factor of '010', factored two ways"}}},
      {orvex::WitnessPair{}, {}},
      {orvex::WitnessTriple{}, {}},
      {orvex::NoAnswer{}, {}},
  };
  for (const auto& [witness, words] : cases) EXPECT_EQ(witness_words(witness), words);
  // A plain string gives its one word with the "can be added" caption.
  EXPECT_EQ(witness_words(std::string("000")), (std::vector<WitnessWord>{{"000", "'000' can be added"}}));
}

// Words are sorted as strings and repeats are dropped, so "10" twice appears once. Each word ends
// with a line break, and an empty list gives an empty text.
TEST(WitnessSentence, WordListIsSortedWithoutRepeats) {
  EXPECT_EQ(write_witness({"10", "0", "10", "110"}), "0\n10\n110\n");
  EXPECT_EQ(write_witness({}), "");
}

}  // namespace
}  // namespace vandrel
