// A read-only drop-down list whose current entry and list entries are drawn
// centred. Covered by tests/app/window_test.cpp.
#pragma once

#include <QComboBox>

namespace vandrel::gui {

class CenteredComboBox : public QComboBox {
 public:
  // `widthInCharacters` 0 leaves the width to the entries.
  explicit CenteredComboBox(const QStringList& entries, int widthInCharacters = 0, QWidget* parent = nullptr);

  // Appends entries, centred like the first ones.
  void appendEntries(const QStringList& entries);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vandrel::gui
