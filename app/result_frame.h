// The result panel of the Home page: one centred text wrapping at 777 pixels,
// in the normal look or the red error look, and while a request runs a line of
// progress with the Stop button.
// Tested by tests/app/window_test.cpp.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTextEdit>
#include <cstdint>

#include "requests/records.h"

namespace vandrel::gui {

class ResultFrame : public QFrame {
 public:
  // The most pixels the text takes before it scrolls, on a tall screen.
  static constexpr int kTallestView = 420;

  explicit ResultFrame(QWidget* parent = nullptr);

  // Plain text: the normal look and the text as it is.
  void setResult(const QString& text);
  // A record: its error message in the error look (REQUEST_FAILED when the
  // message is empty or none), else its result (and proof) in the normal look;
  // a record of neither shape leaves the panel as it was. The panel is shown
  // in every case.
  void setResult(const ResultRecord& record);

  QString text() const { return view_->toPlainText(); }
  bool isErrorLook() const { return errorLook_; }
  QTextEdit* view() const { return view_; }

  // The most pixels the text takes before it scrolls; the window lowers it on
  // short screens.
  void setTallestView(int pixels);
  // The pixels the text takes now.
  int viewHeight() const { return view_->height(); }

  // Shows the progress line and the Stop button, or hides both.
  void showProgress(const QString& line);
  void hideProgress();
  QString progressText() const { return progress_->text(); }
  bool showsProgress() const { return !progress_->isHidden(); }
  QPushButton* stopButton() const { return stop_; }

 private:
  void display(const QString& text, bool errorLook);
  void fitToText();

  QTextEdit* view_;             // read-only and selectable, so witnesses can be copied
  QLabel* progress_;            // elapsed time and work done, while a request runs
  QPushButton* stop_;           // stops the running request
  int tallestView_;             // beyond this the text scrolls
  bool errorLook_ = false;      // the red look is on
};

// The progress line: elapsed whole seconds, and the work done when the
// computation reports any.
QString progressLine(std::int64_t elapsedSeconds, std::uint64_t workUnits);

}  // namespace vandrel::gui
