// The result panel of the Home page: one centred text wrapping at 777 pixels,
// in the normal look or the red error look, and while a request runs a line of
// progress with the Stop button. Under the text: a note on the answer (an
// empty language), and the mark of an answer that no longer matches the
// inputs, whose text is then greyed.
// Tested by tests/app/window_test.cpp.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTextEdit>
#include <cstdint>
#include <optional>
#include <utility>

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
  // in every case. Both forms take away the note and the stale mark.
  void setResult(const ResultRecord& record);

  // A line under the answer that says something about it; empty for none.
  void setNote(const QString& note);
  QString note() const { return note_->isHidden() ? QString() : note_->text(); }

  // Greys the text and shows STALE_ANSWER_LINE under it (or takes both away):
  // the answer is for inputs that have changed since.
  void setStale(bool stale);
  bool isStale() const { return stale_; }
  QLabel* staleLine() const { return staleLine_; }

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
  void paintLook();
  void fitToText();

  QTextEdit* view_;             // read-only and selectable, so witnesses can be copied
  QLabel* note_;                // a note on the answer; hidden when there is none
  QLabel* staleLine_;           // says the answer is for earlier inputs; shown while stale_
  QLabel* progress_;            // elapsed time and work done, while a request runs
  QPushButton* stop_;           // stops the running request
  int tallestView_;             // beyond this the text scrolls
  bool errorLook_ = false;      // the red look is on
  bool stale_ = false;          // the inputs changed since this answer was asked for
};

// Under an answer whose inputs have changed since it was asked for.
inline const QString STALE_ANSWER_LINE =
    QStringLiteral("This answer is for earlier inputs: press Submit Request to answer the current ones.");

// The progress line: elapsed whole seconds set against the time limit when
// there is one, the work done when the computation reports any, and the
// words drawn of the total (drawn, to draw) while a randomized test runs.
QString progressLine(std::int64_t elapsedSeconds, std::optional<double> limitSeconds, std::uint64_t workUnits,
                     std::pair<std::uint64_t, std::uint64_t> wordsDrawn = {0, 0});

}  // namespace vandrel::gui
