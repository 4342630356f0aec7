// The submission bar: one row of five columns weighted 2, 2, 1, 1, 1.
// Tested by tests/app/window_test.cpp and tests/app/panels_test.cpp.
#include "app/submission_frame.h"

#include <QGridLayout>
#include <QLabel>

#include "app/accessible_names.h"
#include "app/entry_numbers.h"
#include "requests/catalogue.h"

namespace vandrel::gui {

SubmissionFrame::SubmissionFrame(QWidget* parent)
    : PanelFrame(parent),
      submit_(new QPushButton(QStringLiteral("&Submit Request"), this)),
      clear_(new QPushButton(QStringLiteral("&Clear Data"), this)),
      timeLimit_(new QLineEdit(QString::number(catalogue::kStartingValues.timeLimitSeconds), this)),
      diagram_(new QPushButton(QStringLiteral("Show &Diagram"), this)) {
  // Starts disabled; it stays so until something else enables it, so the diagram cannot be opened
  // before any automaton has been checked.
  diagram_->setEnabled(false);
  submit_->setDefault(true);
  auto* caption = new QLabel(QStringLiteral("Time Limit in Seconds:"), this);
  // Plain text keeps the caption from ever being read as rich text.
  caption->setTextFormat(Qt::PlainText);
  nameAfterCaption(timeLimit_, caption);
  auto* grid = new QGridLayout(this);
  tighten(grid);
  grid->addWidget(submit_, 0, 0);
  grid->addWidget(clear_, 0, 1);
  grid->addWidget(caption, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(timeLimit_, 0, 3);
  grid->addWidget(diagram_, 0, 4);
  // Stretch splits spare width in proportion: of 7 units in all, Submit and Clear each take 2/7
  // and the other three columns 1/7 each.
  const int weights[] = {2, 2, 1, 1, 1};
  for (int column = 0; column < 5; ++column) grid->setColumnStretch(column, weights[column]);
}

// Reads the entry's current text on each call, so an edit counts at the next call without any
// signal.
std::optional<double> SubmissionFrame::get_time_limit() const { return readTimeLimit(timeLimit_->text()); }

}  // namespace vandrel::gui
