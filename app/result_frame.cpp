// The result panel. The text sits in a read-only text view rather than a
// label: it wraps at 777 pixels even inside a long witness word, can be
// selected and copied, and scrolls instead of pushing the window off the
// screen when an answer is very long. Its height follows the text up to a
// bound the window sets from the screen's height; the width always keeps room
// for the scroll bar, so a long answer does not widen the window. Both looks
// set the text colour with the background, so a dark desktop theme cannot
// leave light text on the light red.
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

}  // namespace

QString progressLine(std::int64_t elapsedSeconds, std::uint64_t workUnits) {
  QString line = QStringLiteral("Elapsed: %1 s").arg(elapsedSeconds);
  if (workUnits > 0) {
    line += QStringLiteral(", work done: %1 steps").arg(QLocale(QLocale::English).toString(qulonglong(workUnits)));
  }
  return line;
}

ResultFrame::ResultFrame(QWidget* parent)
    : QFrame(parent),
      view_(new ResultView(this)),
      progress_(new QLabel(this)),
      stop_(new QPushButton(QStringLiteral("Stop"), this)),
      tallestView_(kTallestView) {
  view_->setReadOnly(true);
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

void ResultFrame::display(const QString& text, bool errorLook) {
  errorLook_ = errorLook;
  const QPalette normal = QApplication::palette(this);
  const QColor background = errorLook ? QColor(LIGHTRED) : normal.color(QPalette::Window);
  const QColor foreground = errorLook ? QColor(Qt::black) : normal.color(QPalette::WindowText);
  setColours(this, QPalette::Window, background, QPalette::WindowText, foreground);
  setColours(view_, QPalette::Base, background, QPalette::Text, foreground);
  view_->setPlainText(text);
  fitToText();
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
