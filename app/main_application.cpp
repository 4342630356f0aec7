// The window and its question flow. Panels sit in one grid column, one per
// row; hiding a panel keeps its row, so it reappears in place. After every
// change the window fixes its size to what its visible panels need (never
// below 800 by 200), so the height follows the panels while the user cannot
// resize; on a screen too short for that, the text areas lose a few lines,
// then the result view shrinks, and only then does the page scroll. A
// submission runs get_response on a thread of its own (BackgroundRequest):
// the inputs are locked, a timer shows the elapsed time and the work done,
// Stop interrupts the computation, and the answer arrives as an event.
// Tested by tests/app/window_test.cpp.
#include "app/main_application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app/empty_language.h"
#include "app/looks.h"
#include "app/text_file.h"
#include "requests/catalogue.h"
#include "requests/handlers.h"

namespace vandrel::gui {

namespace {

QString chooseFolderWithDialog(QWidget* parent, const QString& title) {
  return QFileDialog::getExistingDirectory(parent, title);
}

Value optionalValue(const std::optional<std::int64_t>& v) { return v ? Value(*v) : Value(std::monostate{}); }
Value optionalValue(const std::optional<double>& v) { return v ? Value(*v) : Value(std::monostate{}); }
Value textValue(const QString& text) { return text.toStdString(); }

// The empty grid row under the submission bar.
constexpr int kSpareRow = 11;

constexpr int kAreaLines = 10;         // lines of a text area, where the screen allows
constexpr int kFewestAreaLines = 5;    // lines of a text area on a short screen
constexpr int kShortestView = 60;      // the result's bound on a short screen: three lines
constexpr int kTitleBarGuess = 40;     // the window frame's height before it is known
constexpr int kProgressEveryMs = 200;  // refresh of the progress line

// The property list's positions are the kinds' request numbers.
int lastPropertyFor(catalogue::Question question) {
  return int(catalogue::number(catalogue::entryOf(question).lastProperty));
}

catalogue::Question chosenQuestion(const QuestionFrame& frame) {
  return catalogue::questionOf(frame.question()).value_or(catalogue::Question::None);
}

catalogue::Property chosenProperty(const PropertySelectorFrame& frame) {
  return catalogue::propertyOf(frame.getProperty()).value_or(catalogue::Property::None);
}

// The desktop's own icon of the installed program, or the one built in.
QIcon installedOrBundledIcon() { return QIcon::fromTheme(QStringLiteral("vandrel"), QIcon(QStringLiteral(":/vandrel.svg"))); }

// Answers the request, then, for an answer about the language, finds out
// whether that language is empty; all of it on the request's own thread.
MainApplication::Responder answerAndCheckTheLanguage(MainApplication::Responder respond,
                                                     std::shared_ptr<std::atomic<bool>> empty) {
  return [respond = std::move(respond), empty = std::move(empty)](const RequestRecord& data) {
    ResultRecord answer = respond(data);
    if (answersAboutTheLanguage(data, answer)) empty->store(languageIsEmpty(data));
    return answer;
  };
}

}  // namespace

MainApplication::Responder MainApplication::defaultResponder() {
  return [](const RequestRecord& data) { return get_response(data); };
}

MainApplication::MainApplication(Responder respond, QWidget* parent)
    : QWidget(parent), respond_(std::move(respond)), chooseFolder_(chooseFolderWithDialog) {
  setWindowTitle(QStringLiteral("Vandrel Local Version"));
  setWindowIcon(installedOrBundledIcon());
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab goes from panel to panel; the page follows the focus by itself.
  scroll_->setFocusPolicy(Qt::NoFocus);
  outer->addWidget(scroll_);
  auto* content = content_ = new QWidget;
  scroll_->setWidget(content);
  auto* grid = grid_ = new QGridLayout(content);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setSpacing(4);
  grid->setColumnStretch(0, 1);
  // Below the last panel: takes the spare height on the Home page, so the
  // panels stay together at the top of a window held at its minimum height.
  grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), kSpareRow, 0);

  auto* bar = new QFrame(content);
  pageBar_ = bar;
  bar->setFrameShape(QFrame::Panel);
  bar->setFrameShadow(QFrame::Raised);
  bar->setLineWidth(2);
  auto* buttons = new QHBoxLayout(bar);
  tighten(buttons);
  // Each with its own mnemonic, none shared with the Home page's buttons.
  const char* pageNames[] = {"&Home", "Auto&mata Format", "Tra&nsducer Format", "Tra&jectory Format",
                             "Antimor&phism Format", "Technical N&otes", "Cred&its"};
  for (int page = 1; page <= 7; ++page) {
    auto* button = new QPushButton(QString::fromLatin1(pageNames[page - 1]), bar);
    button->setAutoDefault(false);
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, page] { frame_show(page); });
    pageButtons_[std::size_t(page - 1)] = button;
  }
  grid->addWidget(bar, 0, 0);

  result_ = new ResultFrame(content);
  grid->addWidget(result_, 1, 0, Qt::AlignTop);
  helpPages_ = {new AutomataFormatFrame(content), new TransducerFormatFrame(content),
                new TrajectoryFormatFrame(content), new AntimorphismFormatFrame(content),
                new TechNoteFrame(content),         new CreditsFrame(content)};
  for (InstructionFrame* page : helpPages_) grid->addWidget(page, 1, 0);

  question_ = new QuestionFrame(content);
  automaton_ = new AutomatonFrame(content);
  construction_ = new ConstructionFrame(content);
  approximation_ = new ApproximationFrame(content);
  property_ = new PropertySelectorFrame(content);
  fixedType_ = new FixedTypeSelectorFrame(content);
  transducer_ = new TransducerFrame(content);
  theta_ = new ThetaFrame(content);
  submission_ = new SubmissionFrame(content);
  QWidget* rows[] = {question_, automaton_, construction_, approximation_, property_,
                     fixedType_, transducer_, theta_,      submission_};
  for (int i = 0; i < 9; ++i) grid->addWidget(rows[i], i + 2, 0);
  // The three text areas line up, whatever the width of their captions.
  const int areaColumn = std::max({automaton_->areaColumnWidth(), transducer_->areaColumnWidth(),
                                   theta_->areaColumnWidth()});
  for (LargeEntryFrame* panel : textPanels()) panel->setAreaColumnWidth(areaColumn);

  ticker_ = new QTimer(this);
  ticker_->setInterval(kProgressEveryMs);
  connect(ticker_, &QTimer::timeout, this, &MainApplication::showProgress);
  connect(result_->stopButton(), &QPushButton::clicked, this, &MainApplication::stopComputation);

  connect(question_->list(), &QComboBox::currentIndexChanged, this, &MainApplication::reactToQuestionChange);
  connect(property_->list(), &QComboBox::currentIndexChanged, this, &MainApplication::reactToPropChange);
  connect(submission_->submitButton(), &QPushButton::clicked, this, &MainApplication::collect_data);
  connect(submission_->clearButton(), &QPushButton::clicked, this, &MainApplication::clear_data);
  connect(submission_->diagramButton(), &QPushButton::clicked, this, &MainApplication::showDiagram);
  connect(automaton_->area(), &QPlainTextEdit::textChanged, this, &MainApplication::enableDiagramButton);
  watchInputs();
  addKeyboardShortcuts();
  built_ = true;
  frame_show(1);
}

void MainApplication::watchInputs() {
  for (LargeEntryFrame* panel : textPanels()) {
    connect(panel->area(), &QPlainTextEdit::textChanged, this, &MainApplication::markStaleAnswer);
  }
  for (SelectorFrame* selector : std::initializer_list<SelectorFrame*>{question_, property_, fixedType_}) {
    connect(selector->list(), &QComboBox::currentIndexChanged, this, &MainApplication::markStaleAnswer);
  }
  std::vector<QLineEdit*> entries{submission_->timeLimitEntry()};
  for (NumberEntriesFrame* numbers : std::initializer_list<NumberEntriesFrame*>{construction_, approximation_}) {
    for (int row = 0; row < 3; ++row) entries.push_back(numbers->entry(row));
  }
  for (QLineEdit* entry : entries) {
    connect(entry, &QLineEdit::textChanged, this, &MainApplication::markStaleAnswer);
    connect(entry, &QLineEdit::returnPressed, this, &MainApplication::submitIfOffered);
  }
}

void MainApplication::addKeyboardShortcuts() {
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &MainApplication::submitIfOffered);
  }
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &MainApplication::stopComputation);
}

void MainApplication::markStaleAnswer() {
  if (request_ || !shownFor_ || result_->isHidden()) return;
  const bool stale = buildRequest() != *shownFor_;
  if (stale == result_->isStale()) return;
  result_->setStale(stale);
  fitToPanels();  // room for the line under the answer, or none
}

void MainApplication::frame_show(int page) {
  result_->hide();
  question_->hide();
  for (QWidget* panel : std::initializer_list<QWidget*>{automaton_, construction_, approximation_, property_,
                                                         fixedType_, transducer_, theta_, submission_}) {
    panel->hide();
  }
  if (page == 1) {
    question_->show();
    reactToQuestionChange();
  }
  for (int help = 2; help <= 7; ++help) helpPage(help)->setVisible(help == page);
  // A help page reaches down to the bottom of the window.
  grid_->setRowStretch(1, page == 1 ? 0 : 1);
  grid_->setRowStretch(kSpareRow, page == 1 ? 1 : 0);
  fitToPanels();
}

void MainApplication::reactToQuestionChange() {
  if (!built_) return;
  const catalogue::Question question = chosenQuestion(*question_);
  const unsigned panels = catalogue::panelsFor(question, catalogue::Property::None);
  automaton_->setVisible(panels & catalogue::kAutomatonPanel);
  construction_->setVisible(panels & catalogue::kConstructionPanel);
  property_->hide();
  fixedType_->hide();
  transducer_->hide();
  theta_->hide();
  if (question != catalogue::Question::None) {
    property_->show();
    property_->updateOptions(lastPropertyFor(question));
    reactToPropChange();
  }
  approximation_->setVisible(panels & catalogue::kApproximationPanel);
  submission_->setVisible(question != catalogue::Question::None);
  // Only a page that shows an automaton offers its diagram.
  submission_->diagramButton()->setVisible(!automaton_->isHidden());
  result_->hide();
  fitToPanels();
}

void MainApplication::reactToPropChange() {
  if (!built_) return;
  const unsigned panels = catalogue::panelsFor(chosenQuestion(*question_), chosenProperty(*property_));
  fixedType_->setVisible(panels & catalogue::kFixedTypePanel);
  transducer_->setVisible(panels & catalogue::kTransducerPanel);
  theta_->setVisible(panels & catalogue::kThetaPanel);
  result_->hide();
  fitToPanels();
}

void MainApplication::setAvailableHeight(int pixels) {
  availableHeight_ = pixels;
  fitToPanels();
}

int MainApplication::availableHeight() const {
  if (availableHeight_ > 0) return availableHeight_;
  const QScreen* shownOn = screen();
  if (shownOn == nullptr) return QWIDGETSIZE_MAX;
  const int frame = isVisible() && frameGeometry().height() > height() ? frameGeometry().height() - height()
                                                                        : kTitleBarGuess;
  return shownOn->availableGeometry().height() - frame;
}

std::vector<LargeEntryFrame*> MainApplication::shownTextPanels() const {
  std::vector<LargeEntryFrame*> shown;
  for (LargeEntryFrame* panel : textPanels()) {
    if (!panel->isHidden()) shown.push_back(panel);
  }
  return shown;
}

int MainApplication::steadyWidth() const {
  int widest = 0;
  for (QObject* child : content_->children()) {
    if (auto* row = qobject_cast<QWidget*>(child)) widest = std::max(widest, row->sizeHint().width());
  }
  const QMargins margins = grid_->contentsMargins();
  return std::max(800, widest + margins.left() + margins.right());
}

int MainApplication::neededHeight(int width) {
  // A panel's size changes (hidden rows, fewer lines) reach the grid only
  // through a posted event; recompute them now, so the window has its new
  // size before anything is painted.
  // Nested layouts keep their own cached sizes, so every one is invalidated.
  for (QLayout* layout : content_->findChildren<QLayout*>()) layout->invalidate();
  for (QObject* child : content_->children()) {
    if (auto* panel = qobject_cast<QWidget*>(child)) panel->updateGeometry();
  }
  grid_->invalidate();
  return grid_->hasHeightForWidth() ? grid_->totalHeightForWidth(width) : grid_->totalSizeHint().height();
}

void MainApplication::fitToPanels() {
  const int available = availableHeight();
  for (LargeEntryFrame* panel : shownTextPanels()) panel->setVisibleLines(kAreaLines);
  result_->setTallestView(ResultFrame::kTallestView);
  const int width = std::max(steadyWidth(), grid_->totalSizeHint().width());
  int excess = neededHeight(width) - available;

  // The text areas scroll by themselves: they give up lines first.
  const std::vector<LargeEntryFrame*> textPanels = shownTextPanels();
  if (excess > 0 && !textPanels.empty()) {
    const int line = QFontMetrics(automaton_->area()->font()).lineSpacing();
    const int perArea = (excess + int(textPanels.size()) * line - 1) / (int(textPanels.size()) * line);
    const int lines = std::max(kFewestAreaLines, kAreaLines - perArea);
    for (LargeEntryFrame* panel : textPanels) panel->setVisibleLines(lines);
    excess = neededHeight(width) - available;
  }
  if (excess > 0 && !result_->isHidden()) {
    result_->setTallestView(std::max(kShortestView, result_->viewHeight() - excess));
    excess = neededHeight(width) - available;
  }

  // Still too tall: the page scrolls, within a window as tall as the screen.
  const int needed = neededHeight(width);
  const bool scrolls = excess > 0;
  content_->setMinimumSize(width, std::max(200, needed));
  scroll_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int scrollBar = scrolls ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
  setFixedSize(width + scrollBar, std::max(200, scrolls ? available : needed));
  layout()->activate();
}

RequestRecord MainApplication::buildRequest() const {
  const ApproximationValues approximation = approximation_->getApproximationValues();
  const ConstructionValues construction = construction_->getConstructionValues();
  RequestRecord data;
  data.set(field::question, std::int64_t{question_->question()});
  data.set(field::automata_text, textValue(automaton_->get_data()));
  data.set(field::epsilon, optionalValue(approximation.epsilon));
  data.set(field::displacement, optionalValue(approximation.displacement));
  data.set(field::dirichletT, optionalValue(approximation.dirichletT));
  data.set(field::property_type, std::int64_t{property_->getProperty()});
  data.set(field::s_int, optionalValue(construction.s_int));
  data.set(field::n_int, optionalValue(construction.n_int));
  data.set(field::l_int, optionalValue(construction.l_int));
  data.set(field::fixed_type, std::int64_t{fixedType_->getFixedType()});
  data.set(field::theta_text, textValue(theta_->get_data()));
  data.set(field::transducer_text, textValue(transducer_->get_data()));
  data.set(field::time_limit, optionalValue(submission_->get_time_limit()));
  return data;
}

void MainApplication::collect_data() {
  if (request_) return;  // one request at a time
  const RequestRecord data = buildRequest();
  submitted_ = data;
  result_->setResult(QStringLiteral("Calculating... this may take a while"));
  setBusy(true);
  clock_.start();
  languageEmpty_ = std::make_shared<std::atomic<bool>>(false);
  request_ = std::make_unique<BackgroundRequest>(answerAndCheckTheLanguage(respond_, languageEmpty_), data, this);
  showProgress();
  ticker_->start();
  fitToPanels();
}

void MainApplication::submitIfOffered() {
  const QPushButton* submit = submission_->submitButton();
  if (submit->isVisibleTo(this) && submit->isEnabled()) collect_data();
}

void MainApplication::stopComputation() {
  if (request_) request_->stop();
}

bool MainApplication::waitForComputation(double seconds) const { return !request_ || request_->waitFor(seconds); }

void MainApplication::customEvent(QEvent* event) {
  if (event->type() == BackgroundRequest::finishedEvent()) {
    finishRequest();
    return;
  }
  QWidget::customEvent(event);
}

void MainApplication::closeEvent(QCloseEvent* event) {
  stopComputation();  // nobody is left to see its answer
  QWidget::closeEvent(event);
}

void MainApplication::setBusy(bool busy) {
  // Locking the inputs takes the focus away; the keyboard gets it back where
  // it was once the answer is there.
  QWidget* focused = QApplication::focusWidget();
  if (busy) focusBeforeBusy_ = focused != nullptr && isAncestorOf(focused) ? focused : nullptr;
  for (QWidget* input : std::initializer_list<QWidget*>{pageBar_, question_, automaton_, construction_, approximation_,
                                                        property_, fixedType_, transducer_, theta_, submission_}) {
    input->setEnabled(!busy);
  }
  // Disabled widgets show the cursor of the page; Stop keeps its own arrow.
  if (busy) {
    content_->setCursor(Qt::WaitCursor);
  } else {
    content_->unsetCursor();
    if (focusBeforeBusy_ && focusBeforeBusy_->isVisible() && focusBeforeBusy_->isEnabled()) focusBeforeBusy_->setFocus();
  }
}

void MainApplication::showProgress() {
  if (!request_) return;
  result_->showProgress(progressLine(clock_.elapsed() / 1000, submitted_.real(field::time_limit), request_->workDone(),
                                    request_->wordsDrawn()));
}

void MainApplication::finishRequest() {
  if (!request_ || !request_->finished()) return;
  ticker_->stop();
  const std::unique_ptr<BackgroundRequest> done = std::move(request_);
  result_->hideProgress();
  setBusy(false);
  shownFor_ = submitted_;
  try {
    if (done->stopRequested()) {
      result_->setResult(error(STOPPED_MESSAGE.toStdString()));
    } else {
      const ResultRecord& answer = done->answer();
      answered_ = submitted_;
      answeredWitnesses_ = answer.witnesses();
      showAnswer(int(submitted_.integer(field::question).value_or(0)), answer);
      if (languageEmpty_->load()) result_->setNote(EMPTY_LANGUAGE_NOTE);
    }
  } catch (const std::exception& failure) {
    result_->setResult(error_for_failure(failure));
  } catch (...) {
    // Not hidden: shown like any other failure, and the window stays usable.
    result_->setResult(error("An unexpected failure ended the computation."));
  }
  fitToPanels();
}

void MainApplication::showAnswer(int question, const ResultRecord& answer) {
  if (catalogue::questionOf(question) == catalogue::Question::Construction) {
    const std::optional<std::string> words = answer.text(field::result);
    if (words && std::count(words->begin(), words->end(), '\n') >= 40) {
      writeResultToFile(QString::fromStdString(*words));
      return;
    }
  }
  result_->setResult(answer);
}

void MainApplication::writeResultToFile(const QString& text) {
  const QString folder = chooseFolder_(this, QStringLiteral("Select Folder for Result:"));
  const QString name = resultFileName(QDateTime::currentSecsSinceEpoch());
  if (folder.isEmpty() || !writeWholeFile(folder + name, text)) {
    result_->setResult(error("File could not be written to."));
    return;
  }
  // The whole path: the bare name, with its leading slash, reads as a file in
  // the root folder.
  result_->setResult(QStringLiteral("Result has been written to ") + QDir::toNativeSeparators(folder + name));
}

void MainApplication::enableDiagramButton() {
  submission_->diagramButton()->setEnabled(automaton_->look() == TextLook::Valid);
}

DiagramWindow* MainApplication::showDiagram() {
  const RequestRecord data = buildRequest();
  std::vector<WitnessWord> witnesses;
  if (data == answered_) witnesses = answeredWitnesses_;
  auto* window = new DiagramWindow(data, std::move(witnesses), this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

void MainApplication::clear_data() {
  automaton_->clear();
  transducer_->clear();
  theta_->clear();
}

}  // namespace vandrel::gui
