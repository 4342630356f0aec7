// The help pages' shared texts: the shape both front ends lay out (rows in
// order, prose across both columns, examples in one), the document location
// on the transducer page only, and no page past the window's.
#include "requests/help_texts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vandrel::help {
namespace {

TEST(HelpTexts, EveryPageHasItsTitleAndLabelsInGridOrder) {
  const std::string titles[] = {"Automata Format", "Transducer Format", "Trajectory Format", "Antimorphism Format",
                                "Technical Notes", "Credits"};
  const std::string document = "/somewhere/orvex-format.md";
  for (int number = kFirstPage; number <= kLastPage; ++number) {
    SCOPED_TRACE(number);
    const Page shown = page(number, document);
    EXPECT_EQ(shown.number, number);
    EXPECT_EQ(shown.title, titles[number - kFirstPage]);
    EXPECT_FALSE(shown.mainText.empty());
    EXPECT_EQ(shown.mainText.find(document) != std::string::npos, number == 3);
    int row = 0;
    int column = -1;
    for (const Label& label : shown.labels) {
      EXPECT_TRUE(label.row > row || (label.row == row && label.column > column)) << label.text;
      EXPECT_TRUE(label.example ? label.column == 0 || label.column == 1 : label.column == 0) << label.text;
      EXPECT_TRUE(label.example || !label.centred) << label.text;
      EXPECT_FALSE(label.text.empty());
      row = label.row;
      column = label.column;
    }
  }
  EXPECT_THROW(page(kFirstPage - 1, document), std::out_of_range);
  EXPECT_THROW(page(kLastPage + 1, document), std::out_of_range);
}

}  // namespace
}  // namespace vandrel::help
