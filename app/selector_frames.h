// The drop-down panels of the Home page: the question, the property (with its
// narrowing per question) and the fixed type.
// Tested by tests/app/window_test.cpp.
#pragma once

#include <QStringList>

#include "app/centered_combo_box.h"
#include "app/looks.h"

namespace vandrel::gui {

// A label above a centred read-only drop-down list starting at position 0.
class SelectorFrame : public PanelFrame {
 public:
  CenteredComboBox* list() const { return list_; }
  int position() const { return list_->currentIndex(); }

 protected:
  SelectorFrame(const QString& label, const QStringList& entries, int widthInCharacters, QWidget* parent);

 private:
  CenteredComboBox* list_;  // the choices
};

class QuestionFrame : public SelectorFrame {
 public:
  explicit QuestionFrame(QWidget* parent = nullptr);
  // The chosen question's request number (0 for none).
  int question() const { return position(); }
};

class PropertySelectorFrame : public SelectorFrame {
 public:
  // Every property entry, by position; questions offer a leading part of it.
  static const QStringList& allEntries();

  explicit PropertySelectorFrame(QWidget* parent = nullptr);
  // The chosen property kind's request number (0 for none).
  int getProperty() const { return position(); }
  void setProperty(int position) { list()->setCurrentIndex(position); }
  // Offers positions 0 to `lastPosition`; a selection beyond them is first
  // reset to 0 (a change of property like any other).
  void updateOptions(int lastPosition);
};

class FixedTypeSelectorFrame : public SelectorFrame {
 public:
  explicit FixedTypeSelectorFrame(QWidget* parent = nullptr);
  // The chosen fixed kind's request number.
  int getFixedType() const { return position() + 1; }
};

}  // namespace vandrel::gui
