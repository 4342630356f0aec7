// The window: a bar of seven page buttons over the Home page (question,
// input panels, submission bar and result) or one of six help pages. It shows
// and hides panels as the question and property change, builds the request
// record, asks for the answer on a thread of its own and shows it (or writes a
// long construction answer to a file); meanwhile it shows the elapsed time and
// the work done, and a Stop button. An answer whose inputs change afterwards
// is marked as answering earlier inputs until the next submission.
// Keyboard: Ctrl+Return submits from anywhere, Enter from a single-line entry,
// Escape stops a running request.
// Tested by tests/app/window_test.cpp.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "app/background_request.h"
#include "app/diagram_window.h"
#include "app/help_pages.h"
#include "app/large_entry_frame.h"
#include "app/number_frames.h"
#include "app/result_frame.h"
#include "app/selector_frames.h"
#include "app/submission_frame.h"
#include "requests/handlers.h"
#include "requests/records.h"

namespace vandrel::gui {

// Shown in the error look after Stop.
inline const QString STOPPED_MESSAGE = QString::fromUtf8(vandrel::COMPUTATION_STOPPED_MESSAGE);

class MainApplication : public QWidget {
 public:
  // Answers a request: get_response, or a test's stand-in.
  using Responder = std::function<ResultRecord(const RequestRecord&)>;
  // Asks for a folder; an empty path means the user cancelled.
  using FolderChooser = std::function<QString(QWidget* parent, const QString& title)>;

  explicit MainApplication(Responder respond = defaultResponder(), QWidget* parent = nullptr);

  static Responder defaultResponder();
  void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }

  // The client height the window may take, in pixels; 0 (the default) takes
  // it from the screen. The window fits its panels within it: fewer lines in
  // the text areas and a shorter result first, then a scrolled page.
  void setAvailableHeight(int pixels);
  int availableHeight() const;
  QScrollArea* pageArea() const { return scroll_; }

  // Switches to page 1 (Home) to 7.
  void frame_show(int page);
  // "Submit Request": build the record and start answering it on its own
  // thread; the inputs stay locked until the answer is shown or written.
  void collect_data();
  // Submits as the button would, when the button is shown and enabled: the
  // keyboard's way in, which must not submit from a help page.
  void submitIfOffered();
  // Whether a request is running.
  bool isComputing() const { return request_ != nullptr; }
  // "Stop": interrupts the running request, which then shows STOPPED_MESSAGE.
  void stopComputation();
  // Waits at most `seconds` for the running request to end; true when none
  // runs. A program calls it before it exits.
  bool waitForComputation(double seconds) const;
  // "Clear Data": empties the three text areas.
  void clear_data();
  // The record of the panels' current values, hidden panels included.
  RequestRecord buildRequest() const;
  // Writes a long answer to a file in a folder the user picks.
  void writeResultToFile(const QString& text);
  // "Show Diagram": a window with the automaton area's automaton and, when
  // the panels still hold the last answered request, its witness words.
  DiagramWindow* showDiagram();

  QPushButton* pageButton(int page) const { return pageButtons_.at(std::size_t(page - 1)); }
  InstructionFrame* helpPage(int page) const { return helpPages_.at(std::size_t(page - 2)); }
  ResultFrame* resultFrame() const { return result_; }
  QuestionFrame* questionFrame() const { return question_; }
  AutomatonFrame* automatonFrame() const { return automaton_; }
  ConstructionFrame* constructionFrame() const { return construction_; }
  ApproximationFrame* approximationFrame() const { return approximation_; }
  PropertySelectorFrame* propertySelectorFrame() const { return property_; }
  FixedTypeSelectorFrame* fixedTypeSelectorFrame() const { return fixedType_; }
  TransducerFrame* transducerFrame() const { return transducer_; }
  ThetaFrame* thetaFrame() const { return theta_; }
  SubmissionFrame* submissionFrame() const { return submission_; }

 protected:
  void customEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void reactToQuestionChange();
  void reactToPropChange();
  // Takes the height the visible panels need, within the available height;
  // the user cannot resize.
  void fitToPanels();
  int neededHeight(int width);
  std::array<LargeEntryFrame*, 3> textPanels() const { return {automaton_, transducer_, theta_}; }
  std::vector<LargeEntryFrame*> shownTextPanels() const;
  void showAnswer(int question, const ResultRecord& answer);
  // Locks or unlocks every input, with the busy cursor over them.
  void setBusy(bool busy);
  void showProgress();
  void finishRequest();
  void enableDiagramButton();
  // Connects every input's change notification to markStaleAnswer, and the
  // keys that submit and stop.
  void watchInputs();
  void addKeyboardShortcuts();
  // Marks the shown answer as answering earlier inputs when the panels no
  // longer hold the request it answers (and unmarks it when they do again).
  void markStaleAnswer();
  // The width of the widest page, hidden panels and the result included, so
  // the window keeps one width whatever shows.
  int steadyWidth() const;

  Responder respond_;            // asks for the answer of a request
  FolderChooser chooseFolder_;   // the folder dialog, or a test's stand-in
  bool built_ = false;           // reactions ignore notifications before this
  int availableHeight_ = 0;      // client pixels the window may take; 0: the screen's
  QScrollArea* scroll_ = nullptr;  // scrolls the page when the screen is too short
  QWidget* content_ = nullptr;     // the page: every panel
  QGridLayout* grid_ = nullptr;  // one panel per row in one stretching column
  QWidget* pageBar_ = nullptr;   // the seven page buttons

  std::unique_ptr<BackgroundRequest> request_;  // the running request; null when idle
  RequestRecord submitted_;                     // the running (or last submitted) request
  std::shared_ptr<std::atomic<bool>> languageEmpty_;  // set by the running request: its language is empty
  std::optional<RequestRecord> shownFor_;       // the request the shown answer answers; none before the first
  QElapsedTimer clock_;                         // time since the request started
  QTimer* ticker_ = nullptr;                    // refreshes the progress line
  QPointer<QWidget> focusBeforeBusy_;           // had the keyboard focus when the inputs were locked

  std::array<QPushButton*, 7> pageButtons_{};        // "Home" to "Credits"
  std::array<InstructionFrame*, 6> helpPages_{};     // pages 2 to 7, all in grid row 1
  ResultFrame* result_ = nullptr;                    // row 1 on the Home page
  QuestionFrame* question_ = nullptr;                // row 2
  AutomatonFrame* automaton_ = nullptr;              // row 3
  ConstructionFrame* construction_ = nullptr;        // row 4
  ApproximationFrame* approximation_ = nullptr;      // row 5
  PropertySelectorFrame* property_ = nullptr;        // row 6
  FixedTypeSelectorFrame* fixedType_ = nullptr;      // row 7
  TransducerFrame* transducer_ = nullptr;            // row 8
  ThetaFrame* theta_ = nullptr;                      // row 9
  SubmissionFrame* submission_ = nullptr;            // row 10
  RequestRecord answered_;                           // the last request that got an answer
  std::vector<WitnessWord> answeredWitnesses_;       // the witness words of that answer
};

}  // namespace vandrel::gui
