// The diagram window. A worker thread reads the automaton as the handlers do
// (under an interruption flag and a memory budget), trims it if asked, traces
// the witness words and lets Graphviz lay it out; the finished SVG comes back
// to the window's thread as a queued call, which Qt drops if the window has
// gone. The destructor stops and joins the worker, so it never outlives the
// window.
// Tested by tests/app/diagram_window_test.cpp.
#include "app/diagram_window.h"

#include <QFileDialog>
#include <QGraphicsSvgItem>
#include <QHBoxLayout>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "app/text_file.h"
#include "common/budget.h"
#include "draw/render.h"
#include "requests/handlers.h"

namespace vandrel::gui {

namespace {

struct Drawing {
  QByteArray svg;   // empty when there is no picture
  QString message;  // why not, or what to know about the picture
};

std::vector<draw::TracedWord> tracedWords(const std::vector<WitnessWord>& witnesses) {
  std::vector<draw::TracedWord> words;
  for (const WitnessWord& w : witnesses) words.push_back({w.word, w.caption});
  return words;
}

// Runs on the worker thread; everything it touches is its own.
Drawing drawAutomaton(const RequestRecord& request, const std::vector<draw::TracedWord>& words, bool trimmed) {
  try {
    auto read = language_automaton(request);
    if (const auto* refusal = std::get_if<ResultRecord>(&read)) {
      return {{}, QString::fromStdString(refusal->text(field::error_message).value_or(REQUEST_FAILED))};
    }
    std::shared_ptr<orvex::FA> automaton = std::get<std::shared_ptr<orvex::FA>>(read);
    if (trimmed) automaton = draw::trimmedCopy(*automaton);
    const draw::DotText dot = draw::diagramDot(*automaton, words);
    if (dot.dot.empty()) return {{}, QString::fromStdString(dot.message)};
    return {QByteArray::fromStdString(draw::renderSvg(dot.dot)), {}};
  } catch (const orvex::Interrupted&) {
    return {{}, {}};  // the window is closing or drawing again
  } catch (const std::exception& failure) {
    return {{}, QString::fromStdString(error_for_failure(failure).text(field::error_message).value_or(""))};
  }
}

QString chooseSvgFileWithDialog(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Diagram as SVG"), QStringLiteral("diagram.svg"),
                                      QStringLiteral("SVG pictures (*.svg)"));
}

}  // namespace

DiagramView::DiagramView(QWidget* parent) : QGraphicsView(parent), renderer_(new QSvgRenderer(this)) {
  setScene(new QGraphicsScene(this));
  setDragMode(QGraphicsView::ScrollHandDrag);
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  setBackgroundBrush(Qt::white);
}

bool DiagramView::showSvg(const QByteArray& svg) {
  scene()->clear();
  resetTransform();
  if (!renderer_->load(svg)) return false;
  auto* item = new QGraphicsSvgItem();
  item->setSharedRenderer(renderer_);
  scene()->addItem(item);
  scene()->setSceneRect(item->boundingRect());
  return true;
}

void DiagramView::wheelEvent(QWheelEvent* event) {
  // One notch (120 units) zooms by 15%; the scale stays within sight.
  const double factor = std::pow(1.15, event->angleDelta().y() / 120.0);
  const double current = transform().m11();
  if (current * factor < 0.05 || current * factor > 40) return;
  scale(factor, factor);
  event->accept();
}

DiagramWindow::DiagramWindow(RequestRecord request, std::vector<WitnessWord> witnesses, QWidget* parent)
    : QWidget(parent, Qt::Window),
      request_(std::move(request)),
      witnesses_(std::move(witnesses)),
      chooseFile_(chooseSvgFileWithDialog),
      trimmed_(new QCheckBox(QStringLiteral("&Trimmed (only states on a path to a final state)"), this)),
      save_(new QPushButton(QStringLiteral("&Save as SVG…"), this)),
      message_(new QLabel(this)),
      view_(new DiagramView(this)) {
  setWindowTitle(QStringLiteral("Vandrel Diagram"));
  resize(800, 600);
  trimmed_->setChecked(true);
  save_->setEnabled(false);
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  auto* bar = new QHBoxLayout();
  bar->addWidget(trimmed_);
  bar->addStretch(1);
  bar->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(message_);
  layout->addWidget(view_, 1);
  connect(trimmed_, &QCheckBox::toggled, this, &DiagramWindow::redraw);
  connect(save_, &QPushButton::clicked, this, &DiagramWindow::saveAsSvg);
  redraw();
}

DiagramWindow::~DiagramWindow() { stopWorker(); }

void DiagramWindow::stopWorker() {
  if (!worker_.joinable()) return;
  stop_->store(true);
  worker_.join();
}

void DiagramWindow::redraw() {
  stopWorker();
  finished_ = false;
  svg_.clear();
  save_->setEnabled(false);
  message_->setText(QStringLiteral("Drawing…"));
  message_->setVisible(true);
  stop_ = orvex::makeInterruptFlag();
  worker_ = std::thread([this, request = request_, words = tracedWords(witnesses_), trimmed = trimmed_->isChecked(),
                         stop = stop_] {
    const orvex::InterruptScope interruptible(stop);
    const orvex::MemoryBudgetScope budget(std::make_shared<orvex::MemoryBudget>(default_memory_limit()));
    const Drawing drawing = drawAutomaton(request, words, trimmed);
    if (stop->load()) return;
    // Queued to the window's thread; dropped when the window is gone.
    QMetaObject::invokeMethod(this, [this, drawing] { showDrawing(drawing.svg, drawing.message); },
                              Qt::QueuedConnection);
  });
}

void DiagramWindow::showDrawing(const QByteArray& svg, const QString& message) {
  finished_ = true;
  message_->setText(message);
  message_->setVisible(!message.isEmpty());
  if (svg.isEmpty()) {
    view_->scene()->clear();
    return;
  }
  if (!view_->showSvg(svg)) {
    message_->setText(QStringLiteral("The diagram could not be shown."));
    message_->setVisible(true);
    return;
  }
  svg_ = svg;
  save_->setEnabled(true);
  view_->fitInView(view_->sceneRect(), Qt::KeepAspectRatio);
}

void DiagramWindow::saveAsSvg() {
  if (svg_.isEmpty()) return;
  const QString path = chooseFile_(this);
  if (path.isEmpty()) return;
  if (!writeWholeFile(path, QString::fromUtf8(svg_))) {
    message_->setText(QStringLiteral("The diagram could not be written to ") + path + QStringLiteral("."));
    message_->setVisible(true);
  }
}

}  // namespace vandrel::gui
