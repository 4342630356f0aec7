// The submission bar: "Submit Request", "Clear Data", the time limit and
// "Show Diagram".
// Tested by tests/app/window_test.cpp and tests/app/panels_test.cpp.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "app/looks.h"

namespace vandrel::gui {

class SubmissionFrame : public PanelFrame {
 public:
  explicit SubmissionFrame(QWidget* parent = nullptr);

  QPushButton* submitButton() const { return submit_; }
  QPushButton* clearButton() const { return clear_; }
  QPushButton* diagramButton() const { return diagram_; }
  QLineEdit* timeLimitEntry() const { return timeLimit_; }
  // Seconds when the entry reads as a real greater than 0; otherwise no limit.
  std::optional<double> get_time_limit() const;

 private:
  QPushButton* submit_;    // runs the window's submission; the default button
  QPushButton* clear_;     // empties the text areas
  QLineEdit* timeLimit_;   // seconds, "60" at start
  QPushButton* diagram_;   // opens the diagram window; enabled while the automaton area is green
};

}  // namespace vandrel::gui
