// The diagram window: the language automaton of the automaton area drawn by
// Graphviz, with the witness words of the last answer traced on it. Zoom with
// the wheel, pan by dragging, "Save as SVG…". Reading the automaton and laying
// it out run on a worker thread, so a large input never freezes the window.
// Tested by tests/app/diagram_window_test.cpp.
#pragma once

#include <QByteArray>
#include <QCheckBox>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "common/interrupt.h"
#include "requests/records.h"

class QSvgRenderer;

namespace vandrel::gui {

// A view that zooms with the wheel and pans when dragged.
class DiagramView : public QGraphicsView {
 public:
  explicit DiagramView(QWidget* parent = nullptr);
  // Shows the SVG picture in place of the previous one; false when Qt cannot read it.
  bool showSvg(const QByteArray& svg);

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  QSvgRenderer* renderer_;  // shared by the picture's item; owned by the view
};

class DiagramWindow : public QWidget {
 public:
  // Asks for the file to save to; an empty name means the user cancelled.
  using SaveChooser = std::function<QString(QWidget* parent)>;

  // `request` carries the automaton text; `witnesses` are the words to
  // trace, possibly none. Closing the window interrupts the reading.
  DiagramWindow(RequestRecord request, std::vector<WitnessWord> witnesses, QWidget* parent = nullptr);
  // Asks the worker to stop and waits for it.
  ~DiagramWindow() override;
  DiagramWindow(const DiagramWindow&) = delete;
  DiagramWindow& operator=(const DiagramWindow&) = delete;

  void setSaveChooser(SaveChooser chooser) { chooseFile_ = std::move(chooser); }
  // Asks for a file and saves the SVG text there, whole.
  void saveAsSvg();

  // Whether the last drawing has finished (with a picture or a message).
  bool finished() const { return finished_; }
  const QByteArray& svg() const { return svg_; }
  QLabel* messageLabel() const { return message_; }
  QCheckBox* trimmedBox() const { return trimmed_; }
  QPushButton* saveButton() const { return save_; }
  DiagramView* view() const { return view_; }

 private:
  // Draws again on a fresh worker, after stopping the previous one.
  void redraw();
  void stopWorker();
  void showDrawing(const QByteArray& svg, const QString& message);

  RequestRecord request_;                // the automaton text and time limit
  std::vector<WitnessWord> witnesses_;   // traced in this order, one colour each
  SaveChooser chooseFile_;               // the save dialog, or a test's stand-in
  QCheckBox* trimmed_;                   // draw the trimmed automaton (the default)
  QPushButton* save_;                    // enabled once there is a picture
  QLabel* message_;                      // the legend's absence, a size bound or a failure
  DiagramView* view_;                    // the picture
  QByteArray svg_;                       // the SVG text shown; empty without picture
  bool finished_ = false;                // the last drawing has arrived
  std::thread worker_;                   // the drawing in progress, if any
  orvex::InterruptFlag stop_;            // asks the worker to stop reading
};

}  // namespace vandrel::gui
