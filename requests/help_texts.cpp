// The help pages' texts: the one copy the window and the web page show.
// Pieces of one text are joined by a line break and paragraphs by an empty
// line, as the helpers below say.
// Tested by tests/requests/help_texts_test.cpp.
#include "requests/help_texts.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace vandrel::help {

namespace {

// The separator goes only between pieces, never at the ends: {"a","b","c"} with "\n" gives
// "a\nb\nc", one piece gives itself, and an empty list gives an empty string.
std::string joined(std::initializer_list<std::string_view> pieces, std::string_view between) {
  std::string text;
  bool first = true;
  for (std::string_view piece : pieces) {
    if (!first) text += between;
    first = false;
    text += piece;
  }
  return text;
}

// Pieces joined by one line break, with no break after the last.
std::string lines(std::initializer_list<std::string_view> pieces) { return joined(pieces, "\n"); }
// Paragraphs are pieces joined by an empty line, that is "\n\n" between them.
std::string paragraphs(std::initializer_list<std::string_view> pieces) { return joined(pieces, "\n\n"); }
// Lines that each end with a line break.
std::string terminatedLines(std::initializer_list<std::string_view> pieces) { return lines(pieces) + "\n"; }

// A prose row always sits in column 0 with both flags false; example sets the first flag true and
// passes its centred argument as the second, which defaults to false.
Label prose(int row, std::string text) { return {row, 0, false, false, std::move(text)}; }
Label example(int row, int column, std::string text, bool centred = false) {
  return {row, column, true, centred, std::move(text)};
}

// Closing row text shared by the automata and transducer pages.
const char* const kMoreExamples = "For more examples, please see the instruction manual.";

// The Orvex example of each pair goes in column 0 and the Grail example in column 1 of the same
// row; only the first Grail example is centred. The body's last line piece ends with its own "\n",
// so the body ends with a line break.
Page automataFormat() {
  return {2,
          "Automata Format",
          paragraphs({
              "You can use either the Grail or Orvex formats for nondeterministic finite automata. Some points to "
              "take into account when writing files in either format:",
              lines({"1. '#' begins a single-line comment",
                     "2. Transitions are written one per line and consist of three space-separated fields: (start "
                     "state) (symbol) (next state)."}),
              lines({"How to write files in the Orvex format:",
                     "1. '@NFA' or '@DFA' starts an automaton and determines its type. It must be followed by a "
                     "space-separated list of final states on the same line. ",
                     "2. The initial state of the automaton is the start state of the first transition. "
                     "Alternately, you may specify the initial states by putting a *, then listing the start "
                     "states.\n"}),
          }),
          {prose(1, "Automaton accepting an a followed by 0 or more b's (a*b):"),
           example(2, 0, lines({"Orvex:", "@NFA 2 * 1", "1 a 2", "2 b 2"})),
           example(2, 1, lines({"Grail:", "(START) |- 1", "1 a 2", "2 b 2", "2 -| (FINAL)"}), true),
           prose(3, "Automaton accepting 0 or more a's followed by one or two nines (a*(9+(99))):"),
           example(4, 0, lines({"Orvex:", "@NFA 2 3", "1 a 1", "1 9 2", "2 9 3", "2 a 4", "3 a 4", "3 9 4"})),
           example(4, 1,
                   lines({"Grail:", "(START) |- 1", "2 -| (FINAL)", "3 -| (FINAL)", "1 a 1", "1 9 2", "2 9 3",
                          "2 a 4", "3 a 4", "3 9 4"})),
           prose(5, kMoreExamples)}};
}

// The body is built by concatenation rather than paragraphs because formatDocument is spliced into
// the middle of a sentence; it is the only page that uses it. The body ends with "\n\n", and each
// example ends with a line break through terminatedLines.
Page transducerFormat(std::string_view formatDocument) {
  return {3,
          "Transducer Format",
          "The only transducer format accepted is the Orvex tarnsducer format. Complete details are available at " +
              std::string(formatDocument) + ", below are concise formatting instructions.\n\n" +
              lines({"1. '#' begins a single-line comment.",
                     "2. '@Transducer' begins the transducer, and this must be followed by a space-separated list "
                     "of final states.",
                     "3. Transitions are given one per line and must be in the form (start state) (input) (output) "
                     "(next state).",
                     "4. The initial state is the start state of the first transition."}) +
              "\n\n",
          {prose(1, "The below example shows a transducer for the suffix code property over the alphabet {a,b}; "
                    "this transducer outputs all proper suffixes of a given word."),
           example(2, 0,
                   terminatedLines({"@Transducer 2 3", "1 a @epsilon 2", "1 b @epsilon 2", "2 a @epsilon 2",
                                    "2 b @epsilon 2", "2 a a 3", "2 b b 3", "3 a a 3", "3 b b 3"})),
           prose(3, "Here is a transducer for the 1-sid-detecting property over the alphabet {a,b}: This transducer "
                    "outputs all words obtained by performing at most one substitution, insertion, or deletion on "
                    "the input word. Notice the use of '@epsilon', which represents the empty symbol."),
           example(4, 0,
                   terminatedLines({"@Transducer 0 1", "0 a a 0", "0 b b 0", "0 a b 1", "0 b a 1", "0 a @epsilon 1",
                                    "0 b @epsilon 1", "0 @epsilon a 1", "0 @epsilon b 1", "1 a a 1", "1 b b 1"})),
           prose(5, kMoreExamples)}};
}

// Body text only; the empty braces give this page no labels.
Page trajectoryFormat() {
  return {4,
          "Trajectory Format",
          paragraphs({
              "Trajectories are provided using regular expressions over the alphabet {1,0}, where 0 indicates "
              "\"keep the symbol in this place\" and 1 indicates \"delete the symbol in this place\".",
              "The regular expression 1*0* describes the suffix code property (i.e. delete 0 or more symbols, then "
              "keep the rest).",
              "The regular expression 1*0*1* describes the infix code property (i.e. delete some symbols, keep some "
              "symbols, delete the rest).",
              "The regular expression (1*0*) + (0*1*) describes the bifix code property (i.e. both the prefix and "
              "suffix code properties)",
          }),
          {}};
}

// The body is one plain string with one example label in row 1, column 0.
Page antimorphismFormat() {
  return {5,
          "Antimorphism Format",
          "Theta antimorphisms are used to answer questions about DNA properties. Below is an example of an "
          "antimorphism describing the DNA antimorphism over the DNA alphabet. The program will automatically add "
          "the inverses.",
          {example(1, 0, lines({"@Theta", "a t", "g c"}))}};
}

Page technicalNotes() {
  return {6,
          "Technical Notes",
          paragraphs({
              "The program accepts the description of a regular language via a finite automaton or regular "
              "expression, and the description of a language property, and answers yes or no questions regarding "
              "satisfaction or maximality of the given property. The maximality question can take exponential time "
              "(PSPACE-hard), so an option for approximate maximality is provided. Note that for simpler languages, "
              "maximality can be faster to decide than approximate maximality.",
              "There is also an option for Construction, where the program accepts a property description and three "
              "positive integers S, N, and K, where 2 \u2264 S \u2264 10 and S \u2264 L. In this case, it will return "
              "a list of up to N words of length K, using alphabet {0,1, ..., s-1}.",
              "For detailed description of the properties, see the other tabs or the instruction manual.",
          }),
          {}};
}

// The two empty pieces near the end make three line breaks in a row, so two blank lines come
// before the licence sentence.
Page credits() {
  return {7,
          "Credits",
          lines({
              "Project initiated by the Vandrel project team.",
              "Back-end calculations use the Orvex automata library, written by the library developers of the "
              "Vandrel project.",
              "This local application is based on the web version of Vandrel; it was built by the Vandrel desktop "
              "team with the Qt 6 Widgets toolkit.",
              "Web version history: ",
              "6. Vandrel web team, May 2024",
              "Added the approximate maximality question and time limits.",
              "5. Vandrel web team, October 2023",
              "Added DNA properties: the theta-transducer property with antimorphic permutations.",
              "4. Vandrel web team, February 2023",
              "Added the construction question.",
              "3. Vandrel web team, July 2022",
              "Added maximality for all properties.",
              "2. Vandrel web team, November 2021",
              "Added input-preserving transducers with error detection and error correction.",
              "1. Vandrel web team, March 2021",
              "First version: trajectories and input-altering transducers.",
              "",
              "",
              "This program is provided as is, without warranty of any kind. It is free software, distributed under "
              "the terms of the MIT License.",
          }),
          {}};
}

}  // namespace

// Only numbers 2 to 7 have pages. Any other number, 1 included, throws out_of_range naming it, so
// page(8, doc) throws "no help page 8". formatDocument matters only for page 3.
Page page(int number, std::string_view formatDocument) {
  switch (number) {
    case 2: return automataFormat();
    case 3: return transducerFormat(formatDocument);
    case 4: return trajectoryFormat();
    case 5: return antimorphismFormat();
    case 6: return technicalNotes();
    case 7: return credits();
    default: throw std::out_of_range("no help page " + std::to_string(number));
  }
}

}  // namespace vandrel::help
