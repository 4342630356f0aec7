// Centred drop-down list: the closed box is drawn by the style with an empty
// label, then the current text is drawn centred in the edit field's rectangle;
// list entries carry a centred alignment of their own. Assistive technology
// knows a list by its caption (app/accessible_combo_box.h).
// Covered by tests/app/window_test.cpp.
#include "app/centered_combo_box.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "app/accessible_combo_box.h"

namespace vandrel::gui {

CenteredComboBox::CenteredComboBox(const QStringList& entries, int widthInCharacters, QWidget* parent)
    : QComboBox(parent) {
  describeDropDownListsByCaption();
  setEditable(false);
  appendEntries(entries);
  if (widthInCharacters > 0) {
    setMinimumContentsLength(widthInCharacters);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
}

void CenteredComboBox::appendEntries(const QStringList& entries) {
  for (const QString& entry : entries) {
    addItem(entry);
    setItemData(count() - 1, int(Qt::AlignCenter), Qt::TextAlignmentRole);
  }
}

void CenteredComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QString text = option.currentText;
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(field, Qt::AlignCenter, fontMetrics().elidedText(text, Qt::ElideRight, field.width()));
}

}  // namespace vandrel::gui
