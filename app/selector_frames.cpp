// Drop-down panels. Narrowing the property list only removes or appends
// entries after the current one, so the current position keeps its meaning
// and the list's own change notification fires only for a real reset.
// Tested by tests/app/window_test.cpp.
#include "app/selector_frames.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/accessible_names.h"

namespace vandrel::gui {

SelectorFrame::SelectorFrame(const QString& label, const QStringList& entries, int widthInCharacters, QWidget* parent)
    : PanelFrame(parent), list_(new CenteredComboBox(entries, widthInCharacters, this)) {
  auto* column = new QVBoxLayout(this);
  tighten(column);
  auto* caption = new QLabel(label, this);
  caption->setTextFormat(Qt::PlainText);
  column->addWidget(caption, 0, Qt::AlignHCenter);
  column->addWidget(list_, 0, Qt::AlignHCenter);
  nameAfterCaption(list_, caption);
  list_->setCurrentIndex(0);
}

QuestionFrame::QuestionFrame(QWidget* parent)
    : SelectorFrame(QStringLiteral("What question would you like to solve?"),
                    {QStringLiteral("-Please Select-"), QStringLiteral("Satisfaction"), QStringLiteral("Maximality"),
                     QStringLiteral("Construction"), QStringLiteral("Approximate Maximality")},
                    0, parent) {}

const QStringList& PropertySelectorFrame::allEntries() {
  static const QStringList entries{
      QStringLiteral("-Please Select-"),
      QStringLiteral("Fixed (UD Code, Prefix Code, Suffix Code...)"),
      QStringLiteral("Trajectory or Input-Altering Transducer"),
      QStringLiteral("Error-Detection via Input-Preserving Transducer"),
      QStringLiteral("Error-Correction via Input-Preserving Transducer"),
      QStringLiteral("Theta-Transducer Property via Transducer and Antimorphic Permutation"),
  };
  return entries;
}

PropertySelectorFrame::PropertySelectorFrame(QWidget* parent)
    : SelectorFrame(QStringLiteral("Please Select a Property"), allEntries(), 58, parent) {}

void PropertySelectorFrame::updateOptions(int lastPosition) {
  if (getProperty() > lastPosition) setProperty(0);
  while (list()->count() > lastPosition + 1) list()->removeItem(list()->count() - 1);
  if (list()->count() < lastPosition + 1) list()->appendEntries(allEntries().mid(list()->count(), lastPosition + 1 - list()->count()));
}

FixedTypeSelectorFrame::FixedTypeSelectorFrame(QWidget* parent)
    : SelectorFrame(QStringLiteral("Please Select a Fixed Type"),
                    {QStringLiteral("Prefix"), QStringLiteral("Suffix"), QStringLiteral("Bifix"), QStringLiteral("Infix"),
                     QStringLiteral("Outfix"), QStringLiteral("Code"), QStringLiteral("HyperCode")},
                    15, parent) {}

}  // namespace vandrel::gui
