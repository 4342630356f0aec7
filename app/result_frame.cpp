// The result panel. The text sits in a read-only text view rather than a
// label: it wraps at 777 pixels even inside a long witness word, can be
// selected and copied, and scrolls instead of pushing the window off the
// screen when an answer is very long. Its height follows the text up to that
// bound.
// Tested by tests/app/window_test.cpp.
#include "app/result_frame.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextOption>
#include <QVBoxLayout>
#include <type_traits>
#include <variant>

#include "app/looks.h"

namespace vandrel::gui {

namespace {

constexpr int kWrapWidth = 777;      // pixels per line of text
constexpr int kTallestView = 420;    // beyond this the text scrolls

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

ResultFrame::ResultFrame(QWidget* parent) : QFrame(parent), view_(new QTextEdit(this)) {
  view_->setReadOnly(true);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setLineWrapMode(QTextEdit::FixedPixelWidth);
  view_->setLineWrapColumnOrWidth(kWrapWidth);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QTextOption option;
  option.setAlignment(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  view_->document()->setDefaultTextOption(option);
  auto* column = new QVBoxLayout(this);
  column->addWidget(view_, 0, Qt::AlignHCenter);
  display(QString(), false);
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
  setBackground(this, QPalette::Window, errorLook ? QColor(LIGHTRED) : normal.color(QPalette::Window));
  setBackground(view_, QPalette::Base, errorLook ? QColor(LIGHTRED) : normal.color(QPalette::Window));
  view_->setPlainText(text);
  fitToText();
}

void ResultFrame::fitToText() {
  QTextDocument* document = view_->document();
  document->setTextWidth(kWrapWidth);
  const int textHeight = int(document->size().height()) + 2 * view_->frameWidth();
  const bool scrolls = textHeight > kTallestView;
  const int scrollBar = scrolls ? view_->verticalScrollBar()->sizeHint().width() : 0;
  view_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  view_->setFixedSize(kWrapWidth + 2 * view_->frameWidth() + scrollBar, scrolls ? kTallestView : textHeight);
}

}  // namespace vandrel::gui
