// Large text panels. Validation runs on every change of the area (typing,
// pasting, loading, clearing); a file that cannot be loaded leaves only its
// error text in the area, in the red look.
// Tested by tests/app/panels_test.cpp.
#include "app/large_entry_frame.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <algorithm>

#include "app/accessible_names.h"
#include "app/text_file.h"

namespace vandrel::gui {

namespace {

// Fixes the area to 40 characters by `lines` lines.
void sizeArea(QPlainTextEdit* area, int lines) {
  // The width is 40 advances of the digit '0' and the height is `lines` line spacings, each plus
  // the frame and document margin on both sides; with an 8-pixel advance, a frame of 1 and a
  // margin of 4, the margins add 2*(1+4)=10, so the width is 330.
  const QFontMetrics metrics(area->font());
  const int margins = 2 * (area->frameWidth() + int(area->document()->documentMargin()));
  area->setFixedSize(metrics.horizontalAdvance(QLatin1Char('0')) * 40 + margins, metrics.lineSpacing() * lines + margins);
}

QPlainTextEdit* makeArea(QWidget* parent) {
  auto* area = new QPlainTextEdit(parent);
  area->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The font is set before sizeArea, because the size is measured with the area's current font.
  area->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  sizeArea(area, 10);
  // Tab moves the focus out of the area instead of typing a tab, so the button-then-area tab order
  // can be followed.
  area->setTabChangesFocus(true);
  return area;
}

QString openFileDialog(QWidget* parent, const QString& title) { return QFileDialog::getOpenFileName(parent, title); }

}  // namespace

LargeEntryFrame::LargeEntryFrame(const QString& requestLabel, const QString& buttonText, const QString& areaLabel,
                                 QStringList patterns, QWidget* parent)
    : PanelFrame(parent),
      patterns_(std::move(patterns)),
      area_(makeArea(this)),
      areaCaption_(new QLabel(areaLabel, this)),
      button_(new QPushButton(buttonText, this)),
      chooseFile_(openFileDialog) {
  auto* grid = new QGridLayout(this);
  tighten(grid);
  auto* request = new QLabel(requestLabel, this);
  request->setTextFormat(Qt::PlainText);
  areaCaption_->setTextFormat(Qt::PlainText);
  grid->addWidget(request, 0, 0, Qt::AlignCenter);
  grid->addWidget(button_, 1, 0, Qt::AlignCenter);
  grid->addWidget(areaCaption_, 0, 1, Qt::AlignCenter);
  grid->addWidget(area_, 1, 1, Qt::AlignHCenter);
  // Column 0 takes all spare width, so the area's column keeps its own width unless
  // setAreaColumnWidth raises its minimum.
  grid->setColumnStretch(0, 1);
  nameAfterCaption(area_, areaCaption_);
  // The button stands to the left of the area, so Tab reaches it first.
  setTabOrder(button_, area_);

  // The panel starts plain; validation first runs on the area's first change, not on the empty
  // start.
  showLook(TextLook::Plain);
  connect(area_, &QPlainTextEdit::textChanged, this, &LargeEntryFrame::validate);
  connect(button_, &QPushButton::clicked, this, &LargeEntryFrame::chooseAndLoadFile);
}

// The constructor installs a QGridLayout on this frame, so the cast holds.
QGridLayout* LargeEntryFrame::grid() const { return static_cast<QGridLayout*>(layout()); }

void LargeEntryFrame::setVisibleLines(int lines) { sizeArea(area_, lines); }

int LargeEntryFrame::areaColumnWidth() const {
  // A caption wider than the area widens the column, so the larger of the two is the column's
  // need.
  return std::max(area_->width(), areaCaption_->sizeHint().width());
}

void LargeEntryFrame::setAreaColumnWidth(int pixels) { grid()->setColumnMinimumWidth(1, pixels); }

QString LargeEntryFrame::get_data() const { return area_->toPlainText().trimmed(); }

// Clearing fires textChanged, so validation repaints the area in the look of the empty text.
void LargeEntryFrame::clear() { area_->clear(); }

void LargeEntryFrame::setText(const QString& text) { area_->setPlainText(text); }

void LargeEntryFrame::chooseAndLoadFile() {
  const QString path = chooseFile_(this, QStringLiteral("Select File..."));
  // An empty path means the dialog was cancelled, and the area is left as it was.
  if (path.isEmpty()) return;
  loadFile(path);
}

void LargeEntryFrame::loadFile(const QString& path) {
  const LoadedText loaded = readTextFile(path);
  // Clearing and inserting each trigger validate; the red look is set after both, so validation of
  // the error text cannot overwrite it.
  area_->clear();
  area_->insertPlainText(loaded.text);
  // Back to the start, so the first lines of a long file are in view.
  area_->moveCursor(QTextCursor::Start);
  if (!loaded.ok) showLook(TextLook::Bad);
}

void LargeEntryFrame::validate() {
  // Qt notifies every change, so there is no "changed" flag to reset here.
  showLook(validateText(area_->toPlainText(), patterns_));
}

void LargeEntryFrame::showLook(TextLook look) {
  look_ = look;
  // Plain, or any look other than Valid and Bad, gives a white background; the text stays black in
  // every look.
  const QColor colour = look == TextLook::Valid ? QColor(LIGHTGREEN) : look == TextLook::Bad ? QColor(LIGHTRED) : QColor(Qt::white);
  setColours(area_, QPalette::Base, colour, QPalette::Text, Qt::black);
}

AutomatonFrame::AutomatonFrame(QWidget* parent)
    : LargeEntryFrame(QStringLiteral("Choose an automaton file"), QStringLiteral("Select &Automaton File"),
                      QStringLiteral("Or enter an automaton or regex in this text area."), AUTOMATON_PATTERNS, parent) {}

TransducerFrame::TransducerFrame(QWidget* parent)
    : LargeEntryFrame(QStringLiteral("Choose a transducer file"), QStringLiteral("Select T&ransducer File"),
                      QStringLiteral("Or enter a transducer or trajectory in that text area."), TRANSDUCER_PATTERNS,
                      parent) {}

ThetaFrame::ThetaFrame(QWidget* parent)
    : LargeEntryFrame(QStringLiteral("Choose a Theta File"), QStringLiteral("Select Th&eta File"),
                      QStringLiteral("Or enter an antimorphism here"), THETA_PATTERNS, parent) {}

}  // namespace vandrel::gui
