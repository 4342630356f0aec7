// Drop-down panels. Narrowing the property list only removes or appends
// entries after the current one, so the current position keeps its meaning
// and the list's own change notification fires only for a real reset.
// Tested by tests/app/window_test.cpp.
#include "app/selector_frames.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/accessible_names.h"
#include "requests/catalogue.h"

namespace vandrel::gui {

namespace {

// The captions of a catalogue table, in its order, after the entry that
// chooses nothing when there is one; a list position is then the request
// number of its entry.
template <typename Entry, std::size_t N>
QStringList captionsOf(const Entry (&entries)[N], bool withNothingChosen) {
  QStringList captions;
  if (withNothingChosen) captions.append(QString::fromUtf8(catalogue::kNothingChosenCaption));
  for (const Entry& entry : entries) captions.append(QString::fromUtf8(entry.caption));
  return captions;
}

}  // namespace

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
    : SelectorFrame(QStringLiteral("What question would you like to solve?"), captionsOf(catalogue::kQuestions, true),
                    0, parent) {}

const QStringList& PropertySelectorFrame::allEntries() {
  static const QStringList entries = captionsOf(catalogue::kProperties, true);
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
    : SelectorFrame(QStringLiteral("Please Select a Fixed Type"), captionsOf(catalogue::kFixedKinds, false), 15,
                    parent) {}

}  // namespace vandrel::gui
