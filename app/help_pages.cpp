// Help pages: fixed texts. Pieces of one text are joined by a line break and
// paragraphs by an empty line; example labels keep their line breaks and use
// the fixed-width font, as they are meant to be typed.
// Tested by tests/app/window_test.cpp.
#include "app/help_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>

namespace vandrel::gui {

namespace {

constexpr int kWrapWidth = 777;

QString lines(const QStringList& pieces) { return pieces.join(QLatin1Char('\n')); }
QString paragraphs(const QStringList& pieces) { return pieces.join(QStringLiteral("\n\n")); }

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

QString orvexFormatDocument(const QString& programFolder, const QString& sourceFolder) {
  const QString name = QStringLiteral("docs/orvex-format.md");
  const QStringList candidates{
      QDir(programFolder).filePath(QStringLiteral("../share/doc/vandrel/") + name),
      QDir(sourceFolder).filePath(name),
  };
  for (const QString& candidate : candidates) {
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
  }
  return QStringLiteral("/usr/share/doc/vandrel/") + name;
}

QString orvexFormatDocument() {
  return orvexFormatDocument(QCoreApplication::applicationDirPath(), QStringLiteral(VANDREL_SOURCE_FOLDER));
}

InstructionFrame::InstructionFrame(const QString& text, QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(2);
  auto* grid = new QGridLayout(this);
  grid->setColumnStretch(0, 1);
  grid->setAlignment(Qt::AlignTop);
  mainText_ = addWrappedRow(0, text);
}

QLabel* InstructionFrame::addWrappedRow(int row, const QString& text) {
  QLabel* label = plainLabel(text, this);
  label->setWordWrap(true);
  label->setFixedWidth(kWrapWidth);
  static_cast<QGridLayout*>(layout())->addWidget(label, row, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QLabel* InstructionFrame::addExample(int row, int column, const QString& text, Qt::Alignment alignment) {
  QLabel* label = plainLabel(text, this);
  label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  label->setAlignment(alignment | Qt::AlignTop);
  static_cast<QGridLayout*>(layout())->addWidget(label, row, column, Qt::AlignLeft | Qt::AlignTop);
  return label;
}

AutomataFormatFrame::AutomataFormatFrame(QWidget* parent)
    : InstructionFrame(
          paragraphs({
              QStringLiteral("You can use either the Grail or Orvex formats for nondeterministic finite automata. "
                             "Some points to take into account when writing files in either format:"),
              lines({QStringLiteral("1. '#' begins a single-line comment"),
                     QStringLiteral("2. Transitions are written one per line and consist of three space-separated "
                                    "fields: (start state) (symbol) (next state).")}),
              lines({QStringLiteral("How to write files in the Orvex format:"),
                     QStringLiteral("1. '@NFA' or '@DFA' starts an automaton and determines its type. It must be "
                                    "followed by a space-separated list of final states on the same line. "),
                     QStringLiteral("2. The initial state of the automaton is the start state of the first "
                                    "transition. Alternately, you may specify the initial states by putting a *, "
                                    "then listing the start states.\n")}),
          }),
          parent) {
  addWrappedRow(1, QStringLiteral("Automaton accepting an a followed by 0 or more b's (a*b):"));
  addExample(2, 0, lines({"Orvex:", "@NFA 2 * 1", "1 a 2", "2 b 2"}));
  addExample(2, 1, lines({"Grail:", "(START) |- 1", "1 a 2", "2 b 2", "2 -| (FINAL)"}), Qt::AlignHCenter);
  addWrappedRow(3, QStringLiteral("Automaton accepting 0 or more a's followed by one or two nines (a*(9+(99))):"));
  addExample(4, 0, lines({"Orvex:", "@NFA 2 3", "1 a 1", "1 9 2", "2 9 3", "2 a 4", "3 a 4", "3 9 4"}));
  addExample(4, 1,
             lines({"Grail:", "(START) |- 1", "2 -| (FINAL)", "3 -| (FINAL)", "1 a 1", "1 9 2", "2 9 3", "2 a 4",
                    "3 a 4", "3 9 4"}));
  addWrappedRow(5, QStringLiteral("For more examples, please see the instruction manual."));
  auto* grid = static_cast<QGridLayout*>(layout());
  for (int column = 0; column <= 5; ++column) grid->setColumnStretch(column, 1);
}

namespace {

// Lines that each end with a line break.
QString terminatedLines(const QStringList& pieces) { return lines(pieces) + QLatin1Char('\n'); }

}  // namespace

TransducerFormatFrame::TransducerFormatFrame(QWidget* parent)
    : InstructionFrame(
          QStringLiteral("The only transducer format accepted is the Orvex tarnsducer format. "
                         "Complete details are available at ") +
              orvexFormatDocument() + QStringLiteral(", below are concise formatting instructions.\n\n") +
              lines({QStringLiteral("1. '#' begins a single-line comment."),
                     QStringLiteral("2. '@Transducer' begins the transducer, and this must be followed by a "
                                    "space-separated list of final states."),
                     QStringLiteral("3. Transitions are given one per line and must be in the form (start state) "
                                    "(input) (output) (next state)."),
                     QStringLiteral("4. The initial state is the start state of the first transition.")}) +
              QStringLiteral("\n\n"),
          parent) {
  addWrappedRow(1, QStringLiteral("The below example shows a transducer for the suffix code property over the "
                                  "alphabet {a,b}; this transducer outputs all proper suffixes of a given word."));
  addExample(2, 0,
             terminatedLines({"@Transducer 2 3", "1 a @epsilon 2", "1 b @epsilon 2", "2 a @epsilon 2",
                              "2 b @epsilon 2", "2 a a 3", "2 b b 3", "3 a a 3", "3 b b 3"}));
  addWrappedRow(3, QStringLiteral("Here is a transducer for the 1-sid-detecting property over the alphabet {a,b}: "
                                  "This transducer outputs all words obtained by performing at most one "
                                  "substitution, insertion, or deletion on the input word. Notice the use of "
                                  "'@epsilon', which represents the empty symbol."));
  addExample(4, 0,
             terminatedLines({"@Transducer 0 1", "0 a a 0", "0 b b 0", "0 a b 1", "0 b a 1", "0 a @epsilon 1",
                              "0 b @epsilon 1", "0 @epsilon a 1", "0 @epsilon b 1", "1 a a 1", "1 b b 1"}));
  addWrappedRow(5, QStringLiteral("For more examples, please see the instruction manual."));
}

TrajectoryFormatFrame::TrajectoryFormatFrame(QWidget* parent)
    : InstructionFrame(
          paragraphs({
              QStringLiteral("Trajectories are provided using regular expressions over the alphabet {1,0}, where 0 "
                             "indicates \"keep the symbol in this place\" and 1 indicates \"delete the symbol in "
                             "this place\"."),
              QStringLiteral("The regular expression 1*0* describes the suffix code property (i.e. delete 0 or "
                             "more symbols, then keep the rest)."),
              QStringLiteral("The regular expression 1*0*1* describes the infix code property (i.e. delete some "
                             "symbols, keep some symbols, delete the rest)."),
              QStringLiteral("The regular expression (1*0*) + (0*1*) describes the bifix code property (i.e. both "
                             "the prefix and suffix code properties)"),
          }),
          parent) {}

AntimorphismFormatFrame::AntimorphismFormatFrame(QWidget* parent)
    : InstructionFrame(QStringLiteral("Theta antimorphisms are used to answer questions about DNA properties. Below "
                                      "is an example of an antimorphism describing the DNA antimorphism over the DNA "
                                      "alphabet. The program will automatically add the inverses."),
                       parent) {
  addExample(1, 0, lines({"@Theta", "a t", "g c"}));
}

TechNoteFrame::TechNoteFrame(QWidget* parent)
    : InstructionFrame(
          paragraphs({
              QStringLiteral("The program accepts the description of a regular language via a finite automaton or "
                             "regular expression, and the description of a language property, and answers yes or "
                             "no questions regarding satisfaction or maximality of the given property. The "
                             "maximality question can take exponential time (PSPACE-hard), so an option for "
                             "approximate maximality is provided. Note that for simpler languages, maximality can "
                             "be faster to decide than approximate maximality."),
              QStringLiteral("There is also an option for Construction, where the program accepts a property "
                             "description and three positive integers S, N, and K, where 2 \u2264 S \u2264 10 and S "
                             "\u2264 L. In this case, it will return a list of up to N words of length K, using "
                             "alphabet {0,1, ..., s-1}."),
              QStringLiteral("For detailed description of the properties, see the other tabs or the instruction "
                             "manual."),
          }),
          parent) {}

CreditsFrame::CreditsFrame(QWidget* parent)
    : InstructionFrame(
          lines({
              QStringLiteral("Project initiated by the Vandrel project team."),
              QStringLiteral("Back-end calculations use the Orvex automata library, written by the library "
                             "developers of the Vandrel project."),
              QStringLiteral("This local application is based on the web version of Vandrel; it was built by the "
                             "Vandrel desktop team with the Qt 6 Widgets toolkit."),
              QStringLiteral("Web version history: "),
              QStringLiteral("6. Vandrel web team, May 2024"),
              QStringLiteral("Added the approximate maximality question and time limits."),
              QStringLiteral("5. Vandrel web team, October 2023"),
              QStringLiteral("Added DNA properties: the theta-transducer property with antimorphic permutations."),
              QStringLiteral("4. Vandrel web team, February 2023"),
              QStringLiteral("Added the construction question."),
              QStringLiteral("3. Vandrel web team, July 2022"),
              QStringLiteral("Added maximality for all properties."),
              QStringLiteral("2. Vandrel web team, November 2021"),
              QStringLiteral("Added input-preserving transducers with error detection and error correction."),
              QStringLiteral("1. Vandrel web team, March 2021"),
              QStringLiteral("First version: trajectories and input-altering transducers."),
              QString(),
              QString(),
              QStringLiteral("This program is provided as is, without warranty of any kind. It is free software, "
                             "distributed under the terms of the MIT License."),
          }),
          parent) {}

}  // namespace vandrel::gui
