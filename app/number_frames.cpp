// Number panels. A row's look is a field background: green when the entry's
// rule accepts its text, white otherwise, always with black text (a dark
// theme's light text would vanish on either). The approximation panel evaluates
// once when built (its defaults show green); the construction entries keep the
// plain look until the first change.
// Tested by tests/app/panels_test.cpp.
#include "app/number_frames.h"

#include <QGridLayout>
#include <QLabel>

#include "app/accessible_names.h"
#include "app/entry_numbers.h"
#include "requests/catalogue.h"

namespace vandrel::gui {

// Row 0 holds the heading across both columns, and the two equal stretches split the width evenly
// between captions and entries.
NumberEntriesFrame::NumberEntriesFrame(const QString& heading, QWidget* parent) : PanelFrame(parent) {
  auto* grid = new QGridLayout(this);
  tighten(grid);
  auto* title = new QLabel(heading, this);
  title->setTextFormat(Qt::PlainText);
  grid->addWidget(title, 0, 0, 1, 2, Qt::AlignCenter);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
}

QLineEdit* NumberEntriesFrame::addRow(const QString& label, Qt::Alignment labelAlignment, const QString& initialText,
                                      std::function<bool(const QString&)> valid) {
  auto* grid = static_cast<QGridLayout*>(layout());
  // Grid rows are one past the row index because the heading takes row 0: the first added row is
  // entry(0) in grid row 1, the third is entry(2) in grid row 3.
  const int gridRow = int(rows_.size()) + 1;
  auto* caption = new QLabel(label, this);
  caption->setTextFormat(Qt::PlainText);
  auto* entry = new QLineEdit(initialText, this);
  nameAfterCaption(entry, caption);
  grid->addWidget(caption, gridRow, 0, labelAlignment | Qt::AlignVCenter);
  grid->addWidget(entry, gridRow, 1, Qt::AlignLeft);
  rows_.push_back({entry, std::move(valid)});
  // Each change recolours every row of the panel, not just this one; adding a row colours nothing,
  // so an entry keeps the plain palette until its first change or an explicit evaluate().
  connect(entry, &QLineEdit::textChanged, this, &NumberEntriesFrame::evaluate);
  return entry;
}

void NumberEntriesFrame::evaluate() {
  for (const Row& row : rows_) {
    // Text is forced to black on both backgrounds, so the colour alone carries validity.
    const QColor background = row.valid(row.entry->text()) ? QColor(LIGHTGREEN) : QColor(Qt::white);
    setColours(row.entry, QPalette::Base, background, QPalette::Text, Qt::black);
  }
}

bool NumberEntriesFrame::looksValid(int row) const {
  // Reads the palette rather than calling the rule, so it reports the look from the last
  // evaluate(): false for a construction entry nobody has edited yet.
  return entry(row)->palette().color(QPalette::Base) == QColor(LIGHTGREEN);
}

ConstructionFrame::ConstructionFrame(QWidget* parent)
    : NumberEntriesFrame(QStringLiteral("Please input the integers for Construction:"), parent) {
  addRow(QStringLiteral("S (# of digits in the alphabet)"), Qt::AlignLeft, QString(), validAlphabetSize);
  addRow(QStringLiteral("N (# of words to Construct)"), Qt::AlignLeft, QString(), validPositiveWhole);
  addRow(QStringLiteral("L (length of the words to construct)"), Qt::AlignLeft, QString(), validPositiveWhole);
}

ConstructionValues ConstructionFrame::getConstructionValues() const {
  // Entries 0, 1 and 2 are S, N and L in the order they were added.
  return {readWholeNumber(entry(0)->text()), readWholeNumber(entry(1)->text()), readWholeNumber(entry(2)->text())};
}

ApproximationFrame::ApproximationFrame(QWidget* parent)
    : NumberEntriesFrame(QStringLiteral("Please input the parameters for approximation:"), parent) {
  const catalogue::StartingValues& start = catalogue::kStartingValues;
  addRow(QStringLiteral("Epsilon"), Qt::AlignRight, QString::number(start.epsilon), validEpsilon);
  addRow(QStringLiteral("t (Dirichlet distribution parameter)"), Qt::AlignRight, QString::number(start.dirichletT),
         validDirichletT);
  addRow(QStringLiteral("Displacement"), Qt::AlignRight, QString::number(start.displacement), validDisplacement);
  // Evaluated once here so the catalogue's starting values show green before any edit.
  evaluate();
}

ApproximationValues ApproximationFrame::getApproximationValues() const {
  // The struct's order (epsilon, displacement, t) differs from the row order (epsilon, t,
  // displacement), hence entries 0, 2, 1.
  return {readReal(entry(0)->text()), readWholeNumber(entry(2)->text()), readReal(entry(1)->text())};
}

}  // namespace vandrel::gui
