// The result panel. The text sits in a read-only text view rather than a
// label: it wraps at 777 pixels even inside a long witness word, can be
// selected and copied, and scrolls instead of pushing the window off the
// screen when an answer is very long. Its height follows the text up to a
// bound the window sets from the screen's height; the width always keeps room
// for the scroll bar, so a long answer does not widen the window. Both looks
// set the text colour with the background, so a dark desktop theme cannot
// leave light text on the light red. A stale answer keeps its look but draws
// its text halfway between the text and the background colour, in either
// theme.
// Tested by tests/app/window_test.cpp.
#include "app/result_frame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollBar>
#include <QTextOption>
#include <QVBoxLayout>
#include <type_traits>
#include <variant>

#include "app/looks.h"

namespace vandrel::gui {

namespace {

constexpr int kWrapWidth = 777;      // pixels per line of text

// The text view, with its viewport margins open to the panel.
class ResultView : public QTextEdit {
 public:
  using QTextEdit::QTextEdit;
  using QTextEdit::setViewportMargins;
};

QString valueText(const vandrel::Value& value) {
  return std::visit(
      [](const auto& v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return QString::fromStdString(v);
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? QStringLiteral("True") : QStringLiteral("False");
        } else if constexpr (std::is_same_v<T, std::monostate>) {
          return QString();
        } else {
          return QString::number(v);
        }
      },
      value);
}

// Halfway between two colours.
QColor midway(const QColor& a, const QColor& b) {
  return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QLabel* lineUnderTheAnswer(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  label->hide();
  return label;
}

}  // namespace

QString progressLine(std::int64_t elapsedSeconds, std::optional<double> limitSeconds, std::uint64_t workUnits,
                     std::pair<std::uint64_t, std::uint64_t> wordsDrawn) {
  const QLocale english(QLocale::English);
  QString line = QStringLiteral("Elapsed %1 s").arg(elapsedSeconds);
  if (limitSeconds) line += QStringLiteral(" of the %1 s limit").arg(QString::number(*limitSeconds, 'g', 12));
  if (workUnits > 0) line += QStringLiteral(", work done: %1 steps").arg(english.toString(qulonglong(workUnits)));
  if (const auto [drawn, toDraw] = wordsDrawn; toDraw > 0) {
    line += QStringLiteral(", %1 of %2 words drawn")
                .arg(english.toString(qulonglong(drawn)), english.toString(qulonglong(toDraw)));
  }
  return line;
}

ResultFrame::ResultFrame(QWidget* parent)
    : QFrame(parent),
      view_(new ResultView(this)),
      note_(lineUnderTheAnswer(this)),
      staleLine_(lineUnderTheAnswer(this)),
      progress_(new QLabel(this)),
      stop_(new QPushButton(QStringLiteral("S&top"), this)),
      tallestView_(kTallestView) {
  view_->setReadOnly(true);
  view_->setAccessibleName(QStringLiteral("Answer"));
  view_->setFrameShape(QFrame::NoFrame);
  view_->setLineWrapMode(QTextEdit::FixedPixelWidth);
  view_->setLineWrapColumnOrWidth(kWrapWidth);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QTextOption option;
  option.setAlignment(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  view_->document()->setDefaultTextOption(option);
  progress_->setTextFormat(Qt::PlainText);
  stop_->setAutoDefault(false);
  // The window shows the busy cursor over its locked inputs, not here.
  progress_->setCursor(Qt::ArrowCursor);
  stop_->setCursor(Qt::ArrowCursor);
  view_->viewport()->setCursor(Qt::IBeamCursor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(4);
  column->addWidget(view_, 0, Qt::AlignHCenter);
  column->addWidget(note_);
  staleLine_->setText(STALE_ANSWER_LINE);
  QFont italic = staleLine_->font();
  italic.setItalic(true);
  staleLine_->setFont(italic);
  column->addWidget(staleLine_);
  auto* progressRow = new QHBoxLayout;
  progressRow->addStretch(1);
  progressRow->addWidget(progress_);
  progressRow->addSpacing(12);
  progressRow->addWidget(stop_);
  progressRow->addStretch(1);
  column->addLayout(progressRow);
  hideProgress();
  display(QString(), false);
}

void ResultFrame::setTallestView(int pixels) {
  tallestView_ = pixels;
  fitToText();
}

void ResultFrame::showProgress(const QString& line) {
  progress_->setText(line);
  progress_->show();
  stop_->show();
}

void ResultFrame::hideProgress() {
  progress_->hide();
  stop_->hide();
}

void ResultFrame::setResult(const QString& text) {
  display(text, false);
  setVisible(true);
}

void ResultFrame::setResult(const ResultRecord& record) {
  using vandrel::field::error_message;
  using vandrel::field::proof;
  using vandrel::field::result;
  if (filled(record.find(error_message))) {
    display(valueText(*record.find(error_message)), true);
  } else if (record.contains(error_message)) {
    // A failure without a message must still replace "Calculating...".
    display(QString::fromStdString(REQUEST_FAILED), true);
  } else if (filled(record.find(result))) {
    QString text = valueText(*record.find(result));
    if (filled(record.find(proof))) text += QLatin1Char('\n') + valueText(*record.find(proof));
    display(text, false);
  }
  setVisible(true);
}

void ResultFrame::setNote(const QString& note) {
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
}

void ResultFrame::setStale(bool stale) {
  if (stale == stale_) return;
  stale_ = stale;
  staleLine_->setVisible(stale);
  paintLook();
}

void ResultFrame::display(const QString& text, bool errorLook) {
  errorLook_ = errorLook;
  stale_ = false;
  staleLine_->hide();
  setNote(QString());
  paintLook();
  view_->setPlainText(text);
  fitToText();
}

void ResultFrame::paintLook() {
  const QPalette normal = QApplication::palette(this);
  const QColor background = errorLook_ ? QColor(LIGHTRED) : normal.color(QPalette::Window);
  const QColor foreground = errorLook_ ? QColor(Qt::black) : normal.color(QPalette::WindowText);
  setColours(this, QPalette::Window, background, QPalette::WindowText, foreground);
  setColours(view_, QPalette::Base, background, QPalette::Text, stale_ ? midway(foreground, background) : foreground);
}

void ResultFrame::fitToText() {
  QTextDocument* document = view_->document();
  document->setTextWidth(kWrapWidth);
  const int textHeight = int(document->size().height()) + 2 * view_->frameWidth();
  const bool scrolls = textHeight > tallestView_;
  const int scrollBar = view_->verticalScrollBar()->sizeHint().width();
  view_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // Without a scroll bar its room stays empty, half on each side of the text.
  static_cast<ResultView*>(view_)->setViewportMargins(scrolls ? 0 : scrollBar / 2, 0, scrolls ? 0 : scrollBar - scrollBar / 2, 0);
  view_->setFixedSize(kWrapWidth + 2 * view_->frameWidth() + scrollBar, scrolls ? tallestView_ : textHeight);
}

}  // namespace vandrel::gui
