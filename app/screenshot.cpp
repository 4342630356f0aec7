// Screenshots of the window through Qt itself (QWidget::grab), so no screen
// capture tool is needed: the window is shown, its events are processed until
// it is laid out and painted, and the picture is saved.
// Covered by scripts/screenshots.sh.
#include "app/screenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QThread>

#include "app/main_application.h"
#include "requests/catalogue.h"

namespace vandrel::gui {

namespace {

void settle() {
  for (int pass = 0; pass < 5; ++pass) QApplication::processEvents();
}

void submitAndWait(MainApplication& window) {
  window.collect_data();
  QElapsedTimer clock;
  clock.start();
  while (window.isComputing() && clock.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// List positions are the catalogue's request numbers.
void choose(MainApplication& window, catalogue::Question question, catalogue::Property property) {
  window.questionFrame()->list()->setCurrentIndex(int(catalogue::number(question)));
  window.propertySelectorFrame()->setProperty(int(catalogue::number(property)));
}

// A satisfaction question on the automaton of the Automata Format page.
void submitSampleRequest(MainApplication& window) {
  choose(window, catalogue::Question::Satisfaction, catalogue::Property::Fixed);
  window.automatonFrame()->setText(QStringLiteral("@NFA 2 * 1\n1 a 2\n2 b 2"));
  submitAndWait(window);
}

// The tallest set of panels, satisfaction of a theta-transducer property,
// with its two-line answer.
void submitThetaRequest(MainApplication& window) {
  choose(window, catalogue::Question::Satisfaction, catalogue::Property::Theta);
  window.automatonFrame()->setText(QStringLiteral("acgt"));
  window.transducerFrame()->setText(QStringLiteral("@Transducer 0\n0 a a 0\n0 c c 0\n0 g g 0\n0 t t 0"));
  window.thetaFrame()->setText(QStringLiteral("@Theta\na t\ng c"));
  submitAndWait(window);
}

// The diagram window of the sample request, with its witness words, once drawn.
bool grabDiagram(MainApplication& window, const QString& file) {
  submitSampleRequest(window);
  DiagramWindow* diagram = window.showDiagram();
  QElapsedTimer waited;
  waited.start();
  while (!diagram->finished() && waited.elapsed() < 30000) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  settle();
  return diagram->finished() && diagram->grab().save(file, "PNG");
}

}  // namespace

std::optional<GrabRequest> grabRequestFrom(const QStringList& arguments) {
  const qsizetype at = arguments.indexOf(QStringLiteral("--grab"));
  if (at < 0 || at + 2 >= arguments.size()) return std::nullopt;
  return GrabRequest{arguments.at(at + 1), arguments.at(at + 2)};
}

bool grabWindow(MainApplication& window, const GrabRequest& request) {
  window.show();
  settle();
  if (request.page == QStringLiteral("diagram")) return grabDiagram(window, request.file);
  if (request.page == QStringLiteral("home")) {
    window.frame_show(1);
    submitSampleRequest(window);
  } else if (request.page == QStringLiteral("theta")) {
    window.frame_show(1);
    submitThetaRequest(window);
  } else {
    bool ok = false;
    const int page = request.page.toInt(&ok);
    if (!ok || page < 1 || page > 7) return false;
    window.frame_show(page);
  }
  settle();
  return window.grab().save(request.file, "PNG");
}

}  // namespace vandrel::gui
