// The large text panels of the Home page: the automaton, the transducer or
// trajectory, and the antimorphism. Each has a file button and a text area
// that colours itself as its content matches one of the panel's patterns.
// Tested by tests/app/panels_test.cpp.
#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <functional>

#include "app/looks.h"
#include "app/validation.h"

namespace vandrel::gui {

class LargeEntryFrame : public PanelFrame {
 public:
  // Asks for a file to open; an empty name means the user cancelled.
  using FileChooser = std::function<QString(QWidget* parent, const QString& title)>;

  LargeEntryFrame(const QString& requestLabel, const QString& buttonText, const QString& areaLabel,
                  QStringList patterns, QWidget* parent = nullptr);

  // The whole content without surrounding blanks and line breaks.
  QString get_data() const;
  void clear();
  void setText(const QString& text);

  // Empties the area and puts the file's text in it, or an error text in the red look.
  void loadFile(const QString& path);
  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // Lines of text the area shows: 10 where the screen allows, fewer on a short one.
  void setVisibleLines(int lines);
  // The width of the area's column, which its caption may widen; the window
  // gives every panel the widest, so the three areas line up.
  int areaColumnWidth() const;
  void setAreaColumnWidth(int pixels);

  TextLook look() const { return look_; }
  QPlainTextEdit* area() const { return area_; }
  QPushButton* fileButton() const { return button_; }

 private:
  void chooseAndLoadFile();
  QGridLayout* grid() const;
  void validate();
  void showLook(TextLook look);

  QStringList patterns_;      // tried in order by the live validation
  QPlainTextEdit* area_;      // the text; 40 characters by 10 lines (fewer on short screens), no wrapping
  QLabel* areaCaption_;       // above the area
  QPushButton* button_;       // opens the file dialog
  FileChooser chooseFile_;    // the file dialog, or a test's stand-in
  TextLook look_ = TextLook::Plain;  // the look last shown
};

class AutomatonFrame : public LargeEntryFrame {
 public:
  explicit AutomatonFrame(QWidget* parent = nullptr);
};

class TransducerFrame : public LargeEntryFrame {
 public:
  explicit TransducerFrame(QWidget* parent = nullptr);
};

class ThetaFrame : public LargeEntryFrame {
 public:
  explicit ThetaFrame(QWidget* parent = nullptr);
};

}  // namespace vandrel::gui
