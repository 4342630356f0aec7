// The diagram window opened from the submission bar: the witness words of the
// last answer traced on the picture, the SVG it shows and saves, the size
// bound, and when the button is enabled.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "app/main_application.h"
#include "requests/handlers.h"

using namespace vandrel;
using namespace vandrel::gui;

namespace {

// The window's first help example: a b*, where 'a' is a prefix of 'ab'.
const QString kExample = QStringLiteral("@NFA 2 * 1\n1 a 2\n2 b 2");

// Prefix-code satisfaction of the automaton text.
void askPrefixSatisfaction(MainApplication& w, const QString& automaton) {
  w.questionFrame()->list()->setCurrentIndex(1);
  w.propertySelectorFrame()->setProperty(1);
  w.fixedTypeSelectorFrame()->list()->setCurrentIndex(0);  // Prefix
  w.automatonFrame()->setText(automaton);
}

// The texts of the SVG's <text> elements; fails the test on malformed XML.
QStringList svgTexts(const QByteArray& svg) {
  QStringList texts;
  QXmlStreamReader reader(svg);
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == QStringLiteral("text")) texts << reader.readElementText();
  }
  if (reader.hasError()) texts << QStringLiteral("XML error: ") + reader.errorString();
  return texts;
}

}  // namespace

class DiagramWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanupTestCase() { QVERIFY(wait_for_abandoned_computations(30)); }

  void tracesTheWitnessWordsOfTheAnswerAndSaves() {
    MainApplication w;
    askPrefixSatisfaction(w, kExample);
    QVERIFY(w.submissionFrame()->diagramButton()->isEnabled());
    w.collect_data();  // the answer may arrive later, from a worker thread
    QTRY_VERIFY2_WITH_TIMEOUT(w.resultFrame()->text().contains("'ab' and 'a'"), qPrintable(w.resultFrame()->text()),
                              30000);

    DiagramWindow* diagram = w.showDiagram();
    QTRY_VERIFY_WITH_TIMEOUT(diagram->finished(), 30000);
    QVERIFY(diagram->isWindow());
    const QStringList texts = svgTexts(diagram->svg());
    QVERIFY2(texts.contains("1") && texts.contains("2"), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains("━━ 'ab' violates with 'a'") && texts.contains("━━ 'a' violates with 'ab'"),
             qPrintable(texts.join('|')));
    QVERIFY(!diagram->view()->scene()->items().isEmpty());

    const QTemporaryDir folder;
    const QString path = folder.filePath("diagram.svg");
    diagram->setSaveChooser([&path](QWidget*) { return path; });
    QVERIFY(diagram->saveButton()->isEnabled());
    diagram->saveButton()->click();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), diagram->svg());

    // Once the panels differ from the answered request, no word is traced.
    w.automatonFrame()->setText(kExample + "\n2 c 2");
    DiagramWindow* plain = w.showDiagram();
    QTRY_VERIFY_WITH_TIMEOUT(plain->finished(), 30000);
    QVERIFY(!svgTexts(plain->svg()).join('|').contains("violates"));
  }

  void tooLargeAutomataAreNotDrawn() {
    MainApplication w;
    askPrefixSatisfaction(w, QString(400, QChar('0')));
    DiagramWindow* diagram = w.showDiagram();
    QTRY_VERIFY_WITH_TIMEOUT(diagram->finished(), 30000);
    QCOMPARE(diagram->messageLabel()->text(),
             QStringLiteral("The automaton has 401 states; diagrams are drawn for at most 300."));
    QVERIFY(diagram->svg().isEmpty());
    QVERIFY(!diagram->saveButton()->isEnabled());
    diagram->close();  // deletes itself; the worker is already done
  }

  void trimmedBoxDrawsTheAutomatonAsRead() {
    DiagramWindow diagram(RequestRecord{{"automata_text", std::string("@NFA 2 * 1\n1 a 2\n2 b 2\n3 a 1")}}, {});
    QTRY_VERIFY_WITH_TIMEOUT(diagram.finished(), 30000);
    QVERIFY(!svgTexts(diagram.svg()).contains("3"));  // unreachable: trimmed away
    diagram.trimmedBox()->setChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(diagram.finished(), 30000);
    QVERIFY(svgTexts(diagram.svg()).contains("3"));
  }

  void buttonFollowsTheAutomatonArea() {
    MainApplication w;
    askPrefixSatisfaction(w, QString());
    QVERIFY(!w.submissionFrame()->diagramButton()->isEnabled());
    w.automatonFrame()->setText("@NFA");
    QVERIFY(!w.submissionFrame()->diagramButton()->isEnabled());
    w.automatonFrame()->setText(kExample);
    QVERIFY(w.submissionFrame()->diagramButton()->isEnabled());
    w.clear_data();
    QVERIFY(!w.submissionFrame()->diagramButton()->isEnabled());
  }

  void closingWhileDrawingStopsTheWorker() {
    auto* diagram = new DiagramWindow(RequestRecord{{"automata_text", std::string("(0+1)*0(0+1)^12")}}, {});
    delete diagram;  // joins the worker; nothing arrives afterwards
    QTest::qWait(50);
  }
};

QTEST_MAIN(DiagramWindowTest)
#include "diagram_window_test.moc"
