// The antimorphism text, the theta image automaton and the reverse mapping.
#include "requests/util_theta.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vandrel
