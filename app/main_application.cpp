// The window and its question flow. Panels sit in one grid column, one per
// row; hiding a panel keeps its row, so it reappears in place. The outer layout
// fixes the window to the size its visible panels need (never below 800 by
// 200), which is how the height follows the panels while the user cannot
// resize. A submission runs get_response on this thread after one pass over
// the waiting events (user input excluded, so a second click cannot start a
// nested request) has shown "Calculating...".
// Tested by tests/app/window_test.cpp.
#include "app/main_application.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app/text_file.h"
#include "requests/handlers.h"

namespace vandrel::gui {

namespace {

QString chooseFolderWithDialog(QWidget* parent, const QString& title) {
  return QFileDialog::getExistingDirectory(parent, title);
}

// Shows the busy cursor for the lifetime of the object.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

Value optionalValue(const std::optional<std::int64_t>& v) { return v ? Value(*v) : Value(std::monostate{}); }
Value optionalValue(const std::optional<double>& v) { return v ? Value(*v) : Value(std::monostate{}); }
Value textValue(const QString& text) { return text.toStdString(); }

// The empty grid row under the submission bar.
constexpr int kSpareRow = 11;

// The last position of the property list offered for each question.
int lastPropertyFor(int question) {
  switch (question) {
    case 1:
      return 5;
    case 3:
      return 3;
    default:
      return 4;
  }
}

}  // namespace

MainApplication::Responder MainApplication::defaultResponder() {
  return [](const RequestRecord& data) { return get_response(data); };
}

MainApplication::MainApplication(Responder respond, QWidget* parent)
    : QWidget(parent), respond_(std::move(respond)), chooseFolder_(chooseFolderWithDialog) {
  setWindowTitle(QStringLiteral("Vandrel Local Version"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSizeConstraint(QLayout::SetFixedSize);
  auto* content = new QWidget(this);
  content->setMinimumSize(800, 200);
  outer->addWidget(content);
  auto* grid = grid_ = new QGridLayout(content);
  grid->setColumnStretch(0, 1);
  // Below the last panel: takes the spare height on the Home page, so the
  // panels stay together at the top of a window held at its minimum height.
  grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), kSpareRow, 0);

  auto* bar = new QFrame(content);
  bar->setFrameShape(QFrame::Panel);
  bar->setFrameShadow(QFrame::Raised);
  bar->setLineWidth(2);
  auto* buttons = new QHBoxLayout(bar);
  const char* pageNames[] = {"Home", "Automata Format", "Transducer Format", "Trajectory Format",
                             "Antimorphism Format", "Technical Notes", "Credits"};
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

  connect(question_->list(), &QComboBox::currentIndexChanged, this, &MainApplication::reactToQuestionChange);
  connect(property_->list(), &QComboBox::currentIndexChanged, this, &MainApplication::reactToPropChange);
  connect(submission_->submitButton(), &QPushButton::clicked, this, &MainApplication::collect_data);
  connect(submission_->clearButton(), &QPushButton::clicked, this, &MainApplication::clear_data);
  connect(submission_->diagramButton(), &QPushButton::clicked, this, &MainApplication::showDiagram);
  connect(automaton_->area(), &QPlainTextEdit::textChanged, this, &MainApplication::enableDiagramButton);
  built_ = true;
  frame_show(1);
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
  const int question = question_->question();
  automaton_->setVisible(question == 1 || question == 2 || question == 4);
  construction_->setVisible(question == 3);
  property_->hide();
  fixedType_->hide();
  transducer_->hide();
  theta_->hide();
  if (question != 0) {
    property_->show();
    property_->updateOptions(lastPropertyFor(question));
    reactToPropChange();
  }
  approximation_->setVisible(question == 4);
  submission_->setVisible(question != 0);
  result_->hide();
  fitToPanels();
}

void MainApplication::reactToPropChange() {
  if (!built_) return;
  const int property = property_->getProperty();
  fixedType_->setVisible(property == 1);
  transducer_->setVisible(property >= 2 && property <= 5);
  theta_->setVisible(property == 5);
  result_->hide();
  fitToPanels();
}

void MainApplication::fitToPanels() {
  // Hiding a panel only posts a layout request; recompute the sizes now, so
  // the window has its new size before anything is painted.
  grid_->invalidate();
  grid_->parentWidget()->updateGeometry();  // drops the outer layout's cached hint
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
  const RequestRecord data = buildRequest();
  result_->setResult(QStringLiteral("Calculating... this may take a while"));
  fitToPanels();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  repaint();
  try {
    ResultRecord answer;
    {
      BusyCursor busy;
      answer = respond_(data);
    }
    answered_ = data;
    answeredWitnesses_ = answer.witnesses();
    showAnswer(int(data.integer(field::question).value_or(0)), answer);
  } catch (const std::exception& failure) {
    result_->setResult(error_for_failure(failure));
  } catch (...) {
    // Not hidden: shown like any other failure, and the window stays usable.
    result_->setResult(error("An unexpected failure ended the computation."));
  }
  fitToPanels();
}

void MainApplication::showAnswer(int question, const ResultRecord& answer) {
  if (question == 3) {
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
  result_->setResult(QStringLiteral("Result has been written to ") + name);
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
