// The help pages 2 to 7 of the window, as plain texts every front end shows:
// the automaton, transducer, trajectory and antimorphism formats, the
// technical notes and the credits. Each page is a main text over labels on a
// grid: prose that wraps across both columns, or examples kept line by line,
// as they are meant to be typed. The window lays them out with Qt; the web
// page gets them from the server.
// Tested by tests/requests/help_texts_test.cpp, tests/app/window_test.cpp
// and tests/server/server_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vandrel::help {

inline constexpr int kFirstPage = 2;
inline constexpr int kLastPage = 7;

// One label below a page's main text.
struct Label {
  int row;           // grid row, from 1 (row 0 holds the main text)
  int column;        // 0 or 1; prose always starts in column 0 and spans both
  bool example;      // an example: its line breaks kept, in a fixed-width font
  bool centred;      // an example centred in its column
  std::string text;  // line breaks included
};

struct Page {
  int number;                 // the window's page, kFirstPage to kLastPage
  std::string_view title;     // the caption of the button that opens it
  std::string mainText;       // pieces joined by a line break, paragraphs by an empty line
  std::vector<Label> labels;  // by row, then column
};

// Page `number` (kFirstPage to kLastPage). `formatDocument` is where the full
// description of the Orvex text format can be read; the transducer page names it.
Page page(int number, std::string_view formatDocument);

}  // namespace vandrel::help
