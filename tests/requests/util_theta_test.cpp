// The antimorphism text, the theta image automaton and the reverse mapping.
#include "requests/util_theta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fa/dfa.h"
#include "reex/reex.h"

namespace vandrel {
namespace {

TEST(ThetaText, ReadsBothDirectionsAndRefusesBadForms) {
  const ThetaMap theta = parse_theta_str("@Theta\na t\ng  c\n");
  EXPECT_EQ(theta.image, (std::map<std::string, std::string>{{"a", "t"}, {"t", "a"}, {"g", "c"}, {"c", "g"}}));
  EXPECT_EQ(theta.order, (std::vector<std::string>{"a", "g", "t", "c"}));
  EXPECT_EQ(parse_theta_str("@theta  \na t\n   \ng c\nnot a pair line\n").image, theta.image);
  for (const std::string bad : {"", "@Theta a t\n", "@Theta\na t\n\nc g\n", "Theta\na t\n", "@Theta\nab\n"}) {
    EXPECT_THROW(parse_theta_str(bad), ThetaFormatError) << bad;
  }
  EXPECT_EQ(reverse_theta_antimorphism("aag", theta), "ctt");
  EXPECT_EQ(reverse_theta_antimorphism("@epsilon", theta), "@epsilon");
}

TEST(ThetaImage, AcceptsTheReversedImagesOfTheWords) {
  const ThetaMap theta = parse_theta_str("@Theta\na t\ng c\n");
  const auto language = orvex::str2regexp("aag + gx + @epsilon")->toNFA();
  const auto image = apply_theta_antimorphism(language, theta);
  // aag -> ctt; gx loses its x transition, so nothing of it is left.
  for (const std::string word : {"ctt", "@epsilon"}) EXPECT_TRUE(image->evalWordP(word)) << word;
  for (const std::string word : {"aag", "ttc", "c"}) EXPECT_FALSE(image->evalWordP(word)) << word;
  EXPECT_EQ(language->evalWordP("aag"), true);  // the language itself is left alone
}

TEST(ThetaImage, KeepsTheWordsWhoseRunsTakeEmptyWordMoves) {
  const ThetaMap theta = parse_theta_str("@Theta\na t\ng c\n");
  // a (@epsilon) g: the only run of "ag" takes an empty-word move.
  auto language = std::make_shared<orvex::NFA>();
  for (const std::string name : {"0", "1", "2", "3"}) language->addState(name);
  language->addTransition(0, "a", 1);
  language->addTransition(1, orvex::Epsilon, 2);
  language->addTransition(2, "g", 3);
  language->addInitial(0);
  language->addFinal(3);
  const auto image = apply_theta_antimorphism(language, theta);
  EXPECT_TRUE(image->evalWordP("ct"));
  EXPECT_FALSE(image->evalWordP("c"));
  EXPECT_FALSE(image->evalWordP("t"));
}

// Every word over the symbols up to the length, as symbol lists.
std::vector<std::vector<std::string>> wordsUpTo(const std::vector<std::string>& symbols, std::size_t length) {
  std::vector<std::vector<std::string>> words{{}};
  for (std::size_t begin = 0, end = 1, k = 0; k < length; ++k, begin = end, end = words.size()) {
    for (std::size_t w = begin; w < end; ++w) {
      for (const std::string& symbol : symbols) {
        auto longer = words[w];
        longer.push_back(symbol);
        words.push_back(std::move(longer));
      }
    }
  }
  return words;
}

TEST(ThetaImage, TheQuickRouteAcceptsWhatTheReversedAutomatonAccepts) {
  // A typed list (a minimal DFA: the quick route), a cyclic language and a
  // map giving two symbols one image (the general route), over DNA letters.
  const ThetaMap dna = parse_theta_str("@Theta\nA T\nC G");
  const ThetaMap merging = parse_theta_str("@Theta\nA T\nC T");
  struct Case {
    const char* language;
    const ThetaMap& theta;
  };
  const Case cases[] = {
      {"ACG+AAT+@epsilon+GGCA+ACG+T", dna}, {"A+CC+GTA", dna}, {"(AC)*G+T", dna}, {"AC+CA+GT", merging},
  };
  const std::vector<std::string> symbols{"A", "C", "G", "T"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    std::shared_ptr<orvex::FA> language = orvex::wordListAutomaton(c.language);
    if (!language) language = orvex::str2regexp(c.language)->toNFA();
    const auto quick = orvex::antimorphicImage(language, c.theta);
    const auto general = apply_theta_antimorphism(language, c.theta);
    for (const auto& word : wordsUpTo(symbols, 5)) {
      const auto known = [&](const orvex::FA& a) {
        return std::all_of(word.begin(), word.end(), [&](const std::string& x) { return a.Sigma.count(x) != 0; });
      };
      const bool inQuick = known(*quick) && quick->evalWordP(word);
      const bool inGeneral = known(*general) && general->evalWordP(word);
      EXPECT_EQ(inQuick, inGeneral) << ::testing::PrintToString(word);
    }
  }
}

}  // namespace
}  // namespace vandrel
