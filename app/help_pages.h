// The help pages 2 to 7 of the window: the automaton, transducer, trajectory
// and antimorphism formats, the technical notes and the credits. Each page is
// a main text over example labels on a grid; the texts are the shared ones
// of requests/help_texts.h, which the web page shows too.
// Tested by tests/app/window_test.cpp.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QStringList>

#include "requests/help_texts.h"

namespace vandrel::gui {

// The full description of the Orvex text format, as the transducer page
// names it: beside an installed program (PREFIX/share/doc/vandrel/docs, for
// the program in PREFIX/bin), else in the source folder of a program run
// where it was built, else where the Debian package puts it.
QString orvexFormatDocument(const QString& programFolder, const QString& sourceFolder);
// The same for this program: its own folder and the folder it was built from.
QString orvexFormatDocument();

class InstructionFrame : public QFrame {
 public:
  QLabel* mainText() const { return mainText_; }

 protected:
  // The frame of help page `page` (help::kFirstPage to help::kLastPage).
  InstructionFrame(int page, QWidget* parent);
  // Plain text that wraps at 777 pixels, across both columns.
  QLabel* addWrappedRow(int row, const QString& text);
  // Lines kept as they are (an example), in one column.
  QLabel* addExample(int row, int column, const QString& text, Qt::Alignment alignment = Qt::AlignLeft);

 private:
  QLabel* mainText_;  // row 0, across two columns
};

class AutomataFormatFrame : public InstructionFrame {
 public:
  explicit AutomataFormatFrame(QWidget* parent = nullptr);
};

class TransducerFormatFrame : public InstructionFrame {
 public:
  explicit TransducerFormatFrame(QWidget* parent = nullptr);
};

class TrajectoryFormatFrame : public InstructionFrame {
 public:
  explicit TrajectoryFormatFrame(QWidget* parent = nullptr);
};

class AntimorphismFormatFrame : public InstructionFrame {
 public:
  explicit AntimorphismFormatFrame(QWidget* parent = nullptr);
};

class TechNoteFrame : public InstructionFrame {
 public:
  explicit TechNoteFrame(QWidget* parent = nullptr);
};

class CreditsFrame : public InstructionFrame {
 public:
  explicit CreditsFrame(QWidget* parent = nullptr);
};

}  // namespace vandrel::gui
