// The theta-transducer property against its definition on small random
// languages: L fails exactly when some u, v of L have u related to theta(v),
// and a reported pair must be such a pair.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "codes/theta_property.h"
#include "codes_test_support.h"

namespace orvex {
namespace {

using codes_testing::inLanguage;
using codes_testing::plainWord;
using codes_testing::related;

const SymbolSet kDna = {"a", "c", "g", "t"};

Antimorphism dnaComplement() {
  return Antimorphism{{"a", "c", "t", "g"}, {{"a", "t"}, {"t", "a"}, {"c", "g"}, {"g", "c"}}};
}

std::vector<std::string> randomWords(std::mt19937& random) {
  const std::string symbols = "acgt";
  std::vector<std::string> words(1 + random() % 4);
  for (std::string& word : words) {
    word.resize(1 + random() % 4);
    for (char& symbol : word) symbol = symbols[random() % symbols.size()];
  }
  return words;
}

bool someWordRelatedToAnImage(const SFT& transducer, const std::vector<std::string>& words,
                              const Antimorphism& theta) {
  for (const std::string& u : words) {
    for (const std::string& v : words) {
      if (related(transducer, u, antimorphicImageOfWord(v, theta))) return true;
    }
  }
  return false;
}

TEST(ThetaProperty, AgreesWithItsDefinitionOnRandomLanguages) {
  const Antimorphism theta = dnaComplement();
  const std::shared_ptr<IPTProp> properties[] = {
      std::make_shared<IATProp>(infixTransducer(kDna)),
      std::make_shared<IATProp>(suffixTransducer(kDna)),
      buildIPTPropS("@Transducer 0 * 0\n0 a a 0\n0 c c 0\n0 g g 0\n0 t t 0\n"),  // theta(v) itself in L
  };
  std::mt19937 random(20261217);
  for (int round = 0; round < 300; ++round) {
    const std::vector<std::string> words = randomWords(random);
    const FL finite(words, kDna);
    // Given as a trie NFA and as a DFA: the image is built two different ways.
    for (const std::shared_ptr<FA>& language : {std::shared_ptr<FA>(finite.toNFA()), std::shared_ptr<FA>(finite.toDFA())}) {
      for (const std::shared_ptr<IPTProp>& property : properties) {
        const WitnessPair witness = thetaViolationW(*property, language, theta);
        const SFT& transducer = *property->standardAut();
        SCOPED_TRACE(::testing::PrintToString(words));
        ASSERT_EQ(witness.none(), !someWordRelatedToAnImage(transducer, words, theta));
        if (witness.none()) continue;
        const std::string u = *witness.input;
        const std::string v = witness.output.value_or(Epsilon);
        EXPECT_TRUE(inLanguage(*language, u) && inLanguage(*language, v)) << u << " " << v;
        EXPECT_TRUE(related(transducer, u, antimorphicImageOfWord(v, theta))) << u << " " << v;
      }
    }
  }
}

TEST(ThetaProperty, TransducerWithLongLabelsIsAPropertyError) {
  const auto property = buildIPTPropS("@Transducer 0 * 0\n0 ab ba 0\n");
  EXPECT_THROW(thetaViolationW(*property, FL({"ab"}, {"a", "b"}).toNFA(), Antimorphism{{"a"}, {{"a", "b"}, {"b", "a"}}}),
               PropertyTypeError);
}

}  // namespace
}  // namespace orvex
