// Witness sentences for every witness shape, and the word-list text.
#include "requests/quenta_shared_witness.h"

#include <gtest/gtest.h>

namespace vandrel {
namespace {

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
  EXPECT_EQ(format_counter_example(std::string("11")), "Witness: The word '11' can be added to the language");
}

TEST(WitnessSentence, WordListIsSortedWithoutRepeats) {
  EXPECT_EQ(write_witness({"10", "0", "10", "110"}), "0\n10\n110\n");
  EXPECT_EQ(write_witness({}), "");
}

}  // namespace
}  // namespace vandrel
