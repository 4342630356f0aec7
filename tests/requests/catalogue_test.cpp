/*
 * Checks the catalogue tables against the numbers the request forms use. Each table is numbered
 * from 1 in its own order, and every word is unique across all three tables. Number lookups accept
 * only listed numbers and return nullopt for anything else, nullopt included. Panel masks are
 * checked for several pairs of question and property.
 */
#include "requests/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vandrel::catalogue {
namespace {

// Drop-down lists show the tables in order after "-Please Select-" (the fixed
// list without it), so a position must be the entry's request number.
TEST(Catalogue, NumbersFollowTheTablesOrderAndWordsAreUnique) {
  // One set serves all three loops, so a word repeated in another table fails too.
  std::set<std::string> words;
  // Numbering restarts at 1 for each table, matching each list's own drop-down positions.
  std::int64_t expected = 1;
  for (const QuestionEntry& entry : kQuestions) {
    EXPECT_EQ(number(entry.question), expected++);
    // insert reports false for a word already seen, and the failure names that word.
    EXPECT_TRUE(words.insert(std::string(entry.word)).second) << entry.word;
  }
  expected = 1;
  for (const PropertyEntry& entry : kProperties) {
    EXPECT_EQ(number(entry.property), expected++);
    EXPECT_TRUE(words.insert(std::string(entry.word)).second) << entry.word;
  }
  expected = 1;
  for (const FixedEntry& entry : kFixedKinds) {
    EXPECT_EQ(number(entry.fixed), expected++);
    EXPECT_TRUE(words.insert(std::string(entry.word)).second) << entry.word;
  }
}

TEST(Catalogue, LookupsKnowOnlyListedNumbers) {
  EXPECT_EQ(questionOf(3), Question::Construction);
  // Neither 0 nor 5 is a listed question number, so both lookups give nullopt.
  EXPECT_EQ(questionOf(0), std::nullopt);
  EXPECT_EQ(questionOf(5), std::nullopt);
  EXPECT_EQ(questionOf(std::nullopt), std::nullopt);
  EXPECT_EQ(propertyOf(5), Property::Theta);
  EXPECT_EQ(propertyOf(6), std::nullopt);
  EXPECT_EQ(fixedOf(7), Fixed::Hypercode);
  EXPECT_EQ(fixedOf(0), std::nullopt);
}

TEST(Catalogue, PanelsFollowTheQuestionAndTheProperty) {
  struct Case {
    Question question;
    Property property;
    unsigned panels;
  };
  // Panels are bit flags joined with |. A property not offered for a question, such as Theta with
  // Maximality, adds no flag.
  const Case cases[] = {
      {Question::None, Property::Fixed, kNoPanel},
      {Question::Satisfaction, Property::None, kAutomatonPanel},
      {Question::Satisfaction, Property::Theta, kAutomatonPanel | kTransducerPanel | kThetaPanel},
      {Question::Maximality, Property::Theta, kAutomatonPanel},  // not offered: adds nothing
      {Question::Construction, Property::ErrorDetection, kConstructionPanel | kTransducerPanel},
      {Question::Construction, Property::ErrorCorrection, kConstructionPanel},
      {Question::ApproximateMaximality, Property::Fixed, kAutomatonPanel | kApproximationPanel | kFixedTypePanel},
  };
  for (const Case& c : cases) {
    // The failure message prints the numbers that number gives for the question and the property.
    EXPECT_EQ(panelsFor(c.question, c.property), c.panels)
        << number(c.question) << " " << number(c.property);
  }
  // Maximality asks about a language, while Construction and None do not.
  EXPECT_TRUE(asksAboutALanguage(Question::Maximality));
  EXPECT_FALSE(asksAboutALanguage(Question::Construction));
  EXPECT_FALSE(asksAboutALanguage(Question::None));
}

}  // namespace
}  // namespace vandrel::catalogue
