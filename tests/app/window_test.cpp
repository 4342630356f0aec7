// The window's question flow: which panels show for each question and
// property, the narrowing resets, page switching, the submission with test
// responders, the result looks, and the result file with a stand-in folder
// dialog; the marks and notes under an answer, the keyboard, accessible names
// and the window's icon.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "app/empty_language.h"
#include "app/main_application.h"
#include "common/budget.h"
#include "common/interrupt.h"
#include "requests/catalogue.h"
#include "requests/handlers.h"

using namespace vandrel;
using namespace vandrel::gui;

namespace {

// Panels of the Home page in grid order, rows 2 to 10.
enum Panel { Question, Automaton, Construction, Approximation, Property, FixedType, Transducer, Theta, Submission };

// The array must follow the order of the Panel enum, because visibility indexes its expected array
// with the same values.
QWidget* panel(const MainApplication& w, Panel p) {
  QWidget* panels[] = {w.questionFrame(),    w.automatonFrame(),        w.constructionFrame(),
                       w.approximationFrame(), w.propertySelectorFrame(), w.fixedTypeSelectorFrame(),
                       w.transducerFrame(),  w.thetaFrame(),             w.submissionFrame()};
  return panels[p];
}

// Uses isHidden rather than isVisible, so a panel's own state can be read even in a window that
// was never shown.
bool shown(const QWidget* widget) { return !widget->isHidden(); }

void choose(MainApplication& w, int question, int property) {
  // The question is set before the property, because the question decides which properties the
  // list offers, and a property outside that range is reset.
  w.questionFrame()->list()->setCurrentIndex(question);
  w.propertySelectorFrame()->setProperty(property);
}

// Words "w0\n" ... as a construction answer.
std::string wordList(int count) {
  // For example, 3 gives "w0\nw1\nw2\n". The construction tests use 40 words, which go to a file,
  // and 39, which are shown.
  std::string words;
  for (int i = 0; i < count; ++i) words += "w" + std::to_string(i) + "\n";
  return words;
}

MainApplication::Responder answerWith(ResultRecord record) {
  // The record is copied into the lambda, so every request gets the same answer whatever it
  // contains.
  return [record](const RequestRecord&) { return record; };
}

// Submits with the button, or directly when the button is not shown, and
// waits for the answer.
bool submit(MainApplication& w) {
  if (w.isVisible()) {
    QTest::mouseClick(w.submissionFrame()->submitButton(), Qt::LeftButton);
  } else {
    w.collect_data();
  }
  // Events keep being processed while waiting, so the answer can reach the window. It returns
  // false if the request has not ended after 30000 ms.
  return QTest::qWaitFor([&] { return !w.isComputing(); }, 30000);
}

}  // namespace

// Most slots build their own MainApplication around a responder lambda, so each test decides the
// answer. Windows built without one use the real dispatcher and handlers.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after the last slot and waits, with 30 as the limit, for computations left behind by
  // stopped or closed windows, so none is still running when the binary exits.
  void cleanupTestCase() { QVERIFY(wait_for_abandoned_computations(30)); }
  void startsOnHomeWithOnlyTheQuestion();
  void visibility_data();
  void visibility();
  void narrowingResetsTheProperty();
  void heightFollowsTheVisiblePanels();
  void pageSwitching();
  void submissionSendsEveryPanelAndShowsTheAnswer();
  void answerLooks_data();
  void answerLooks();
  void missingPropertyIsRefusedInTheErrorLook();
  void realSatisfactionRequestShowsItsAnswer();
  void constructionOf40WordsGoesToAFile();
  void constructionOf39WordsIsShown();
  void constructionErrorIsNeverWrittenToAFile();
  void cancelledOrFailedFolderShowsTheError();
  void clearDataEmptiesOnlyTheTextAreas();
  void helpPageThreePointsToAnExistingDocument();
  void fitsALaptopScreen_data();
  void fitsALaptopScreen();
  void scrollsOnAShorterScreen();
  void keepsTenLinesWhereTheScreenAllows();
  void textAreasLineUpAndLongAnswersKeepTheWidth();
  void darkPaletteStaysReadable();
  void stopEndsALongRequest_data();
  void stopEndsALongRequest();
  void closingStopsTheComputation();
  void progressLineShowsWorkOnlyWhenReported();
  void helpTexts_data();
  void helpTexts();
  void helpTextsAroundTheirFreeParts();
  void staleAnswerIsMarkedUntilSubmitted_data();
  void staleAnswerIsMarkedUntilSubmitted();
  void emptyLanguageGetsANote_data();
  void emptyLanguageGetsANote();
  void keyboardSubmitsAndStops();
  void mnemonicsAreUnique();
  void tabFollowsTheLayout();
  void inputsAreNamedByTheirCaptions();
  void windowHasItsIcon();
  void everyCatalogueEntryReachesTheRequest();
};

// The window's minimum and maximum sizes are equal, so it cannot be resized. Only the question
// panel shows at start. The question list holds five entries: the placeholder at index 0 and the
// four questions that visibility numbers 1 to 4.
void WindowTest::startsOnHomeWithOnlyTheQuestion() {
  MainApplication w(answerWith({}));
  w.show();
  QCOMPARE(w.windowTitle(), QString("Vandrel Local Version"));
  QVERIFY(w.width() >= 800 && w.height() >= 200);
  QCOMPARE(w.minimumSize(), w.maximumSize());  // not resizable
  QVERIFY(shown(w.questionFrame()));
  for (int p = Automaton; p <= Submission; ++p) QVERIFY(!shown(panel(w, Panel(p))));
  QVERIFY(!shown(w.resultFrame()));
  for (int page = 2; page <= 7; ++page) QVERIFY(!shown(w.helpPage(page)));
  QCOMPARE(w.questionFrame()->list()->currentText(), QString("-Please Select-"));
  QCOMPARE(w.questionFrame()->list()->count(), 5);
}

void WindowTest::visibility_data() {
  QTest::addColumn<int>("question");
  QTest::addColumn<int>("property");
  // The highest property index each question offers: up to 5 for questions 0 and 1, 4 for
  // questions 2 and 4, and 3 for question 3. Only properties the question keeps are generated.
  const int lastProperty[] = {5, 5, 4, 3, 4};
  for (int q = 0; q <= 4; ++q) {
    for (int p = 0; p <= lastProperty[q]; ++p) {
      QTest::addRow("question %d property %d", q, p) << q << p;
    }
  }
}

void WindowTest::visibility() {
  QFETCH(int, question);
  QFETCH(int, property);
  MainApplication w(answerWith({}));
  // Under question 1 every property is offered, so any index can be set before switching to the
  // question under test. The next check proves the switch kept the property.
  choose(w, 1, property);  // every property is offered under question 1
  w.questionFrame()->list()->setCurrentIndex(question);
  QCOMPARE(w.propertySelectorFrame()->getProperty(), property);

  const bool asked = question != 0;
  // Indexed by Panel. The automaton shows for questions 1, 2 and 4, construction only for 3 and
  // approximation only for 4. Fixed type shows for property 1, transducer for properties 2 and up,
  // and theta only for 5. For example, question 3 with property 2 shows the question,
  // construction, property, transducer and submission panels.
  const bool expected[] = {
      true,
      question == 1 || question == 2 || question == 4,
      question == 3,
      question == 4,
      asked,
      asked && property == 1,
      asked && property >= 2,
      asked && property == 5,
      asked,
  };
  for (int p = Question; p <= Submission; ++p) {
    QVERIFY2(shown(panel(w, Panel(p))) == expected[p], qPrintable(QString("panel row %1").arg(p + 2)));
  }
  QVERIFY(!shown(w.resultFrame()));
  // A diagram only where the page shows an automaton.
  QCOMPARE(shown(w.submissionFrame()->diagramButton()), expected[Automaton]);
}

// Each case picks a property under question 1 and then switches the question; kept is the property
// afterwards and offered is the list length. In {5,2,0,5}, property 5 lies outside question 2's
// five entries, so it resets to 0 and the transducer panel hides. In {3,3,3,4}, property 3 is
// among question 3's four entries and is kept.
void WindowTest::narrowingResetsTheProperty() {
  struct Case {
    int property, question, kept, offered;
  };
  const Case cases[] = {{5, 2, 0, 5}, {5, 4, 0, 5}, {4, 3, 0, 4}, {5, 3, 0, 4}, {3, 3, 3, 4}, {4, 2, 4, 5}};
  for (const Case& c : cases) {
    MainApplication w(answerWith({}));
    choose(w, 1, c.property);
    QCOMPARE(w.propertySelectorFrame()->list()->count(), 6);
    w.questionFrame()->list()->setCurrentIndex(c.question);
    QCOMPARE(w.propertySelectorFrame()->getProperty(), c.kept);
    QCOMPARE(w.propertySelectorFrame()->list()->count(), c.offered);
    QCOMPARE(shown(w.transducerFrame()), c.kept >= 2);
    QVERIFY(!shown(w.thetaFrame()));
    // The offered entries are the leading part of the full list.
    for (int i = 0; i < c.offered; ++i) {
      QCOMPARE(w.propertySelectorFrame()->list()->itemText(i), PropertySelectorFrame::allEntries().at(i));
    }
    // Back to Satisfaction: every entry is offered again, the selection stays.
    w.questionFrame()->list()->setCurrentIndex(1);
    QCOMPARE(w.propertySelectorFrame()->list()->count(), 6);
    QCOMPARE(w.propertySelectorFrame()->getProperty(), c.kept);
  }
}

// The fixed size is recomputed as panels appear and disappear. Showing question 1's panels with
// property 5 makes the window taller, and returning to question 0 restores exactly the bare
// height.
void WindowTest::heightFollowsTheVisiblePanels() {
  MainApplication w(answerWith({}));
  w.show();
  const int bare = w.height();
  choose(w, 1, 5);
  const int full = w.height();
  QVERIFY(full > bare);
  QCOMPARE(w.minimumSize(), w.maximumSize());
  w.questionFrame()->list()->setCurrentIndex(0);
  QCOMPARE(w.height(), bare);
}

// An answer is shown first, so the later checks can prove that leaving the Home page takes the
// result away.
void WindowTest::pageSwitching() {
  MainApplication w(answerWith({{"result", "YES, the language satisfies the property"}, {"proof", ""}}));
  w.show();
  choose(w, 1, 5);
  QVERIFY(submit(w));
  QVERIFY(shown(w.resultFrame()));

  QTest::mouseClick(w.pageButton(4), Qt::LeftButton);
  QVERIFY(!shown(w.resultFrame()));
  for (int p = Question; p <= Submission; ++p) QVERIFY(!shown(panel(w, Panel(p))));
  // Help pages 2 to 7 show one at a time: only the one whose button was clicked.
  for (int page = 2; page <= 7; ++page) QCOMPARE(shown(w.helpPage(page)), page == 4);

  QTest::mouseClick(w.pageButton(2), Qt::LeftButton);
  for (int page = 2; page <= 7; ++page) QCOMPARE(shown(w.helpPage(page)), page == 2);

  // Page 1 brings back the panels for the question and property still selected, but not the
  // earlier result.
  QTest::mouseClick(w.pageButton(1), Qt::LeftButton);
  for (int page = 2; page <= 7; ++page) QVERIFY(!shown(w.helpPage(page)));
  QVERIFY(!shown(w.resultFrame()));  // the last result is gone
  for (Panel p : {Question, Automaton, Property, Transducer, Theta, Submission}) QVERIFY(shown(panel(w, p)));
  for (Panel p : {Construction, Approximation, FixedType}) QVERIFY(!shown(panel(w, p)));
  QCOMPARE(w.propertySelectorFrame()->getProperty(), 5);
}

void WindowTest::submissionSendsEveryPanelAndShowsTheAnswer() {
  RequestRecord sent;
  std::atomic<bool> entered = false;
  std::atomic<bool> release = false;
  // The responder spins until release is set. The click below returns while it is still spinning,
  // so the responder runs away from the GUI thread. sent is written before entered is stored, so
  // it is complete once entered reads true.
  MainApplication w([&](const RequestRecord& data) {
    sent = data;
    entered = true;
    while (!release) QThread::msleep(1);
    return ResultRecord{{"result", "NO, the language does not satisfy the property"},
                        {"proof", "Witness: The words 'ab' and 'abb' violate the property"},
                        {"isSatisfied", false}};
  });
  w.show();
  choose(w, 4, 2);
  // Inputs chosen to show how the request is cleaned. The texts are trimmed and lose blank lines
  // at both ends, and "abc" in epsilon becomes no value. Fixed-type index 2 is sent as 3, and a
  // time limit of -5 is sent as no value.
  w.automatonFrame()->setText("  @NFA 2 * 1\n1 a 2\n2 b 2\n\n");
  w.transducerFrame()->setText("1*0*\n");
  w.thetaFrame()->setText(" @Theta\na t ");
  w.approximationFrame()->entry(0)->setText("abc");
  w.constructionFrame()->entry(0)->setText("3");  // hidden panels contribute too
  w.fixedTypeSelectorFrame()->list()->setCurrentIndex(2);
  w.submissionFrame()->timeLimitEntry()->setText("-5");
  QTest::mouseClick(w.submissionFrame()->submitButton(), Qt::LeftButton);

  // While it runs: the window answers, the inputs are locked under the busy
  // cursor, and Stop is offered.
  QTRY_VERIFY(entered);
  QVERIFY(w.isComputing());
  QVERIFY(shown(w.resultFrame()));
  QCOMPARE(w.resultFrame()->text(), QString("Calculating... this may take a while"));
  QTRY_VERIFY(w.resultFrame()->progressText().startsWith("Elapsed "));
  QVERIFY(w.resultFrame()->showsProgress());
  QVERIFY(w.resultFrame()->stopButton()->isEnabled());
  QCOMPARE(w.resultFrame()->stopButton()->cursor().shape(), Qt::ArrowCursor);
  // Every Home panel and every page button is disabled while the request runs, and the panels'
  // parent shows the wait cursor. The Stop button keeps the arrow cursor.
  for (int p = Question; p <= Submission; ++p) QVERIFY(!panel(w, Panel(p))->isEnabled());
  for (int page = 1; page <= 7; ++page) QVERIFY(!w.pageButton(page)->isEnabled());
  QCOMPARE(w.automatonFrame()->parentWidget()->cursor().shape(), Qt::WaitCursor);
  QTest::mouseClick(w.submissionFrame()->submitButton(), Qt::LeftButton);  // locked: no second request
  release = true;
  QTRY_VERIFY(!w.isComputing());

  QVERIFY(!w.resultFrame()->showsProgress());
  for (int p = Question; p <= Submission; ++p) QVERIFY(panel(w, Panel(p))->isEnabled());
  QCOMPARE(w.automatonFrame()->parentWidget()->cursor().shape(), Qt::ArrowCursor);
  // The request's fields must come in exactly this order, thirteen in all. The loop checks the
  // names by position before the values are compared.
  const std::vector<std::string> order{"question", "automata_text", "epsilon", "displacement", "dirichletT",
                                       "property_type", "s_int", "n_int", "l_int", "fixed_type",
                                       "theta_text", "transducer_text", "time_limit"};
  QCOMPARE(sent.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) QCOMPARE(sent.fields()[i].first, order[i]);
  // Displacement 1 and dirichletT 2.001 are the approximation panel's defaults. n_int and l_int
  // come from empty entries. The construction "3" is sent although its panel is hidden under
  // question 4.
  const RequestRecord expected{{"question", 4},
                               {"automata_text", "@NFA 2 * 1\n1 a 2\n2 b 2"},
                               {"epsilon", std::monostate{}},
                               {"displacement", 1},
                               {"dirichletT", 2.001},
                               {"property_type", 2},
                               {"s_int", 3},
                               {"n_int", std::monostate{}},
                               {"l_int", std::monostate{}},
                               {"fixed_type", 3},
                               {"theta_text", "@Theta\na t"},
                               {"transducer_text", "1*0*"},
                               {"time_limit", std::monostate{}}};
  QVERIFY(sent == expected);

  QVERIFY(shown(w.resultFrame()));
  QVERIFY(!w.resultFrame()->isErrorLook());
  // The result and the proof are joined by one line break.
  QCOMPARE(w.resultFrame()->text(), QString("NO, the language does not satisfy the property\n"
                                            "Witness: The words 'ab' and 'abb' violate the property"));

  // Once the entry holds a valid value, the time limit is sent as a real.
  w.submissionFrame()->timeLimitEntry()->setText("0.5");
  QVERIFY(submit(w));
  QCOMPARE(sent.real("time_limit"), std::optional<double>(0.5));
}

void WindowTest::answerLooks_data() {
  // Kind picks the responder's behaviour in answerLooks. Every kind except the plain answer must
  // end in the error look. The empty proof adds nothing after the result line.
  QTest::addColumn<int>("kind");  // 0 answer, 1 error record, 2 failure raised, 3 time-out, 4 and 5 without a message
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("errorLook");
  QTest::newRow("empty proof") << 0 << "YES, the language satisfies the property" << false;
  QTest::newRow("error record") << 1 << "The automaton or regular expression appears to be invalid." << true;
  QTest::newRow("failure") << 2 << "Please enter the transducer in its own input area." << true;
  QTest::newRow("timed out") << 3 << "The function timed out." << true;
  // Never left on "Calculating...".
  QTest::newRow("failure without a message") << 4 << "The request failed." << true;
  QTest::newRow("error record without a message") << 5 << "The request failed." << true;
}

void WindowTest::answerLooks() {
  QFETCH(int, kind);
  QFETCH(QString, text);
  QFETCH(bool, errorLook);
  // Kind 3 falls to the default branch: the real get_response with a handler that only checks for
  // interruption. The 0.2 s limit set below ends it with the time-out message.
  MainApplication w([kind](const RequestRecord& data) -> ResultRecord {
    switch (kind) {
      case 0:
        return {{"result", "YES, the language satisfies the property"}, {"proof", ""}, {"isSatisfied", true}};
      case 1:
        return error(AUTOMATON_INCORRECT_FORMAT);
      case 2:
        throw std::runtime_error("Please enter the transducer in its own input area.");
      case 4:
        // An empty message, whether thrown or carried by an error record, is shown as "The request
        // failed.".
        throw std::runtime_error("");
      case 5:
        return error("");
      default: {
        // A real dispatch with a handler that never ends on its own.
        const Handler endless = [](const RequestRecord&) -> ResultRecord {
          for (;;) orvex::checkInterrupt();
        };
        // Both handler slots get the endless handler, so whichever one get_response picks never
        // returns on its own.
        return get_response(data, {endless, endless});
      }
    }
  });
  choose(w, 1, 1);
  w.submissionFrame()->timeLimitEntry()->setText("0.2");
  QVERIFY(submit(w));
  QCOMPARE(w.resultFrame()->text(), text);
  QCOMPARE(w.resultFrame()->isErrorLook(), errorLook);
  // In the error look the frame's Window colour is LIGHTRED; in the normal look it is some other
  // colour.
  QCOMPARE(w.resultFrame()->palette().color(QPalette::Window) == QColor(LIGHTRED), errorLook);
}

void WindowTest::missingPropertyIsRefusedInTheErrorLook() {
  MainApplication w;  // the real dispatcher refuses before any handler runs
  // Question 3 with property 0, the placeholder. The real dispatcher refuses it with "Please
  // select a property type." in the error look.
  choose(w, 3, 0);
  QVERIFY(submit(w));
  QCOMPARE(w.resultFrame()->text(), QString("Please select a property type."));
  QVERIFY(w.resultFrame()->isErrorLook());
}

void WindowTest::realSatisfactionRequestShowsItsAnswer() {
  MainApplication w;  // the real handlers answer
  choose(w, 1, 1);
  // "a+ab" with fixed type index 0, prefix: "a" is a prefix of "ab", so the real handlers answer
  // NO with that pair as the witness.
  w.automatonFrame()->setText("a+ab\n");
  w.fixedTypeSelectorFrame()->list()->setCurrentIndex(0);  // prefix
  QVERIFY(submit(w));
  QVERIFY(!w.resultFrame()->isErrorLook());
  QCOMPARE(w.resultFrame()->text(), QString("NO, the language does not satisfy the property\n"
                                            "Witness: The words 'ab' and 'a' violate the property"));
}

void WindowTest::constructionOf40WordsGoesToAFile() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string words = wordList(40);
  MainApplication w(answerWith({{"result", words}}));
  QString askedTitle;
  // The folder dialog is replaced by a lambda that records its title and returns the temporary
  // folder.
  w.setFolderChooser([&](QWidget*, const QString& title) {
    askedTitle = title;
    return dir.path();
  });
  choose(w, 3, 1);
  QVERIFY(submit(w));

  QCOMPARE(askedTitle, QString("Select Folder for Result:"));
  // Exactly one file is created, named by the result-file pattern with digits at the end, and it
  // holds the 40 words byte for byte.
  const QStringList files = QDir(dir.path()).entryList(QDir::Files);
  QCOMPARE(files.size(), 1);
  QVERIFY(QRegularExpression("^Vandrel-Result-\\d+$").match(files.first()).hasMatch());
  QFile file(dir.filePath(files.first()));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll().toStdString(), words);
  // The whole path, not a name that reads as a file in the root folder.
  QCOMPARE(w.resultFrame()->text(), "Result has been written to " + QDir::toNativeSeparators(dir.filePath(files.first())));
  QVERIFY(!w.resultFrame()->isErrorLook());
}

// With 39 words the folder chooser is never asked, and the words are shown as the answer itself.
void WindowTest::constructionOf39WordsIsShown() {
  MainApplication w(answerWith({{"result", wordList(39)}}));
  bool asked = false;
  w.setFolderChooser([&](QWidget*, const QString&) {
    asked = true;
    return QString();
  });
  choose(w, 3, 1);
  QVERIFY(submit(w));
  QVERIFY(!asked);
  QCOMPARE(w.resultFrame()->text(), QString::fromStdString(wordList(39)));
  QVERIFY(!w.resultFrame()->isErrorLook());
}

// An error record for a construction is shown in the error look, and the folder chooser is never
// asked.
void WindowTest::constructionErrorIsNeverWrittenToAFile() {
  MainApplication w(answerWith(error("Please enter three positive integers S, N, L.")));
  bool asked = false;
  w.setFolderChooser([&](QWidget*, const QString&) {
    asked = true;
    return QString();
  });
  choose(w, 3, 1);
  QVERIFY(submit(w));
  QVERIFY(!asked);
  QCOMPARE(w.resultFrame()->text(), QString("Please enter three positive integers S, N, L."));
  QVERIFY(w.resultFrame()->isErrorLook());
}

void WindowTest::cancelledOrFailedFolderShowsTheError() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // An empty choice, as from a cancelled dialog, and a folder that does not exist both end with
  // the same error in the error look.
  for (const QString& folder : {QString(), dir.filePath("no-such-folder")}) {
    MainApplication w(answerWith({{"result", wordList(45)}}));
    w.setFolderChooser([&](QWidget*, const QString&) { return folder; });
    choose(w, 3, 1);
    QVERIFY(submit(w));
    QCOMPARE(w.resultFrame()->text(), QString("File could not be written to."));
    QVERIFY(w.resultFrame()->isErrorLook());
  }
  // Neither attempt leaves a file or a folder behind.
  QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void WindowTest::clearDataEmptiesOnlyTheTextAreas() {
  MainApplication w(answerWith({}));
  choose(w, 1, 5);
  w.automatonFrame()->setText("(0+1)*");
  w.transducerFrame()->setText("1*0*");
  w.thetaFrame()->setText("@Theta\na t");
  w.constructionFrame()->entry(1)->setText("4");
  w.submissionFrame()->timeLimitEntry()->setText("5");
  // Clear Data empties the three text areas only. The number entry, the time limit and the
  // selected property keep their values.
  QTest::mouseClick(w.submissionFrame()->clearButton(), Qt::LeftButton);
  QCOMPARE(w.automatonFrame()->get_data(), QString());
  QCOMPARE(w.transducerFrame()->get_data(), QString());
  QCOMPARE(w.thetaFrame()->get_data(), QString());
  QCOMPARE(w.constructionFrame()->entry(1)->text(), QString("4"));
  QCOMPARE(w.submissionFrame()->timeLimitEntry()->text(), QString("5"));
  QCOMPARE(w.propertySelectorFrame()->getProperty(), 5);
}

void WindowTest::helpPageThreePointsToAnExistingDocument() {
  MainApplication w(answerWith({}));
  // Run from the build folder, page 3's text names the source tree's copy of the document by its
  // cleaned full path.
  const QString text = w.helpPage(3)->mainText()->text();
  // Run from the build folder: the copy in the source folder, by its whole path.
  const QString document = QDir::cleanPath(QString(VANDREL_SOURCE_DIR) + "/docs/orvex-format.md");
  QVERIFY(text.contains("Complete details are available at " + document + ", below"));
  // Installed: the copy beside the program; elsewhere, where the package puts it.
  QTemporaryDir prefix;
  // An empty file is enough, since only its existence is checked.
  QVERIFY(QDir(prefix.path()).mkpath("bin") && QDir(prefix.path()).mkpath("share/doc/vandrel/docs"));
  QFile installed(prefix.filePath("share/doc/vandrel/docs/orvex-format.md"));
  QVERIFY(installed.open(QIODevice::WriteOnly));
  installed.close();
  // A copy under share next to bin is preferred even when the source folder exists. With neither
  // that copy nor the source folder, the fixed path under /usr/share is returned.
  QCOMPARE(orvexFormatDocument(prefix.filePath("bin"), VANDREL_SOURCE_DIR), installed.fileName());
  QCOMPARE(orvexFormatDocument(prefix.filePath("bin"), prefix.filePath("no-source")),
           installed.fileName());
  QCOMPARE(orvexFormatDocument(prefix.filePath("elsewhere"), prefix.filePath("no-source")),
           QString("/usr/share/doc/vandrel/docs/orvex-format.md"));
  // Every help page's main text wraps at the same fixed width.
  for (int page = 2; page <= 7; ++page) {
    QVERIFY(w.helpPage(page)->mainText()->wordWrap());
    QCOMPARE(w.helpPage(page)->mainText()->width(), 777);
  }
}

namespace {

// Satisfaction + theta, the tallest panel set, and its two-line answer.
const ResultRecord kTwoLineAnswer{{"result", "NO, the language does not satisfy the property"},
                                  {"proof", "Witness: The words 'ab' and 'abb' violate the property"}};

// Whether the widget lies wholly inside the window's visible client area.
bool visibleInWindow(const MainApplication& w, const QWidget* widget) {
  // Maps the widget's origin into window coordinates and requires its whole rectangle inside the
  // window's rect, so a widget cut off at an edge fails.
  return w.rect().contains(QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size()));
}

// The scroll bar is only visible when the page's panels are taller than the room the window gives
// them.
bool pageScrolls(const MainApplication& w) { return w.pageArea()->verticalScrollBar()->isVisible(); }

// WCAG contrast ratio of two colours (1 to 21); 4.5 reads as normal text.
double contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    // Each sRGB channel is linearised before weighting. For example, black on white gives (1 +
    // 0.05) / (0 + 0.05) = 21.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

void WindowTest::fitsALaptopScreen_data() {
  QTest::addColumn<int>("question");
  QTest::addColumn<int>("property");
  QTest::addColumn<int>("answerLines");
  // The last property index offered by each question; index 0 is unused, since the loop starts at
  // question 1.
  const int lastProperty[] = {0, 5, 4, 3, 4};
  for (int q = 1; q <= 4; ++q) {
    for (int p = 0; p <= lastProperty[q]; ++p) {
      // A construction answer of 39 words is the longest one shown.
      for (int lines : {0, q == 3 ? 39 : 2}) QTest::addRow("question %d property %d answer %d", q, p, lines) << q << p << lines;
    }
  }
}

// Within the available height the window must fit without scrolling, keep Submit wholly visible
// and stay non-resizable.
void WindowTest::fitsALaptopScreen() {
  QFETCH(int, question);
  QFETCH(int, property);
  QFETCH(int, answerLines);
  const ResultRecord answer = answerLines == 39 ? ResultRecord{{"result", wordList(39)}} : kTwoLineAnswer;
  MainApplication w(answerWith(answer));
  w.setAvailableHeight(700);  // 1366 by 768, less the task bar and the title
  w.show();
  choose(w, question, property);
  if (answerLines > 0) QVERIFY(submit(w));
  // Lets the layout settle after the answer before the height is read.
  QApplication::processEvents();
  QVERIFY2(w.height() <= 700, qPrintable(QString::number(w.height())));
  QVERIFY(!pageScrolls(w));
  QVERIFY(visibleInWindow(w, w.submissionFrame()->submitButton()));
  QCOMPARE(w.minimumSize(), w.maximumSize());
}

// At 450 pixels the tallest panel set with an answer cannot fit. The window stays within the
// height and the page scrolls instead, and Submit can be scrolled into view.
void WindowTest::scrollsOnAShorterScreen() {
  MainApplication w(answerWith(kTwoLineAnswer));
  w.setAvailableHeight(450);
  w.show();
  choose(w, 1, 5);
  QVERIFY(submit(w));
  QApplication::processEvents();
  QVERIFY(w.height() <= 450);
  QVERIFY(pageScrolls(w));
  w.pageArea()->ensureWidgetVisible(w.submissionFrame()->submitButton());
  QApplication::processEvents();
  QVERIFY(visibleInWindow(w, w.submissionFrame()->submitButton()));
}

void WindowTest::keepsTenLinesWhereTheScreenAllows() {
  // A frame outside any window keeps its area at full height, which serves as the ten-line
  // reference.
  const int tenLines = AutomatonFrame().area()->height();
  MainApplication w(answerWith(kTwoLineAnswer));
  w.setAvailableHeight(1000);
  w.show();
  choose(w, 1, 5);
  QVERIFY(submit(w));
  QApplication::processEvents();
  for (LargeEntryFrame* frame : {static_cast<LargeEntryFrame*>(w.automatonFrame()),
                                 static_cast<LargeEntryFrame*>(w.transducerFrame()),
                                 static_cast<LargeEntryFrame*>(w.thetaFrame())}) {
    QCOMPARE(frame->area()->height(), tenLines);
  }
  QVERIFY(!pageScrolls(w));
  QVERIFY(w.height() < 1000);  // the height its panels need, not the screen's
  // The same window on a laptop gives the areas fewer lines, never fewer than five.
  w.setAvailableHeight(700);
  // After the window is given less room, the same areas shrink below the reference but keep at
  // least half of it.
  QVERIFY(w.automatonFrame()->area()->height() < tenLines);
  QVERIFY(w.automatonFrame()->area()->height() >= tenLines / 2);
}

void WindowTest::textAreasLineUpAndLongAnswersKeepTheWidth() {
  std::string longAnswer;
  for (int i = 0; i < 80; ++i) longAnswer += "line\n";
  // Read by the responder by reference and changed only between submissions, after submit has
  // waited for the previous answer to end.
  bool useLong = false;
  MainApplication w([&](const RequestRecord&) { return useLong ? ResultRecord{{"result", longAnswer}} : kTwoLineAnswer; });
  w.setAvailableHeight(1000);
  w.show();
  choose(w, 1, 5);
  QApplication::processEvents();
  const int widthBeforeAnswers = w.width();
  // The automaton, transducer and theta areas must start at the same x in window coordinates.
  const int x = w.automatonFrame()->area()->mapTo(&w, QPoint(0, 0)).x();
  QCOMPARE(w.transducerFrame()->area()->mapTo(&w, QPoint(0, 0)).x(), x);
  QCOMPARE(w.thetaFrame()->area()->mapTo(&w, QPoint(0, 0)).x(), x);

  QVERIFY(submit(w));
  const int width = w.width();
  QCOMPARE(width, widthBeforeAnswers);  // an answer appearing does not widen the window
  useLong = true;
  QVERIFY(submit(w));
  // The 80-line answer scrolls inside the result view, while the window keeps the width it had
  // before any answer.
  QVERIFY(w.resultFrame()->view()->verticalScrollBar()->isVisible());  // the long answer scrolls
  QCOMPARE(w.width(), width);
}

void WindowTest::darkPaletteStaysReadable() {
  // The original palette is saved so it can be restored. The inner block destroys the window
  // before the restore, so no widget outlives the dark palette.
  const QPalette original = QApplication::palette();
  QPalette dark;
  for (auto [role, colour] : {std::pair{QPalette::Window, QColor("#202124")}, {QPalette::WindowText, QColor("#e8eaed")},
                              {QPalette::Base, QColor("#2a2b2e")}, {QPalette::Text, QColor("#f1f3f4")},
                              {QPalette::Button, QColor("#303134")}, {QPalette::ButtonText, QColor("#e8eaed")}}) {
    dark.setColor(role, colour);
  }
  QApplication::setPalette(dark);
  {
    MainApplication w(answerWith(error("The function timed out.")));
    // Question 4 with property 4. The construction entries are checked too, although their panel
    // is hidden under this question.
    choose(w, 4, 5 - 1);
    struct Colours {
      QString what;
      QWidget* widget;
      QPalette::ColorRole background, text;
    };
    std::vector<Colours> coloured;
    // Text areas: green, red and plain.
    w.automatonFrame()->setText("ab*");
    w.transducerFrame()->setText(BAD_FILE_ERROR);
    coloured.push_back({"green area", w.automatonFrame()->area(), QPalette::Base, QPalette::Text});
    coloured.push_back({"red area", w.transducerFrame()->area(), QPalette::Base, QPalette::Text});
    coloured.push_back({"plain area", w.thetaFrame()->area(), QPalette::Base, QPalette::Text});
    // Number entries: green and white.
    w.constructionFrame()->entry(0)->setText("11");
    w.constructionFrame()->entry(1)->setText("4");
    for (int row = 0; row < 3; ++row) {
      coloured.push_back({QString("construction %1").arg(row), w.constructionFrame()->entry(row), QPalette::Base,
                          QPalette::Text});
      coloured.push_back({QString("approximation %1").arg(row), w.approximationFrame()->entry(row), QPalette::Base,
                          QPalette::Text});
    }
    // The responder's time-out error puts the result frame into the error look, whose panel and
    // text colours are measured next.
    QVERIFY(submit(w));
    QVERIFY(w.resultFrame()->isErrorLook());
    coloured.push_back({"error panel", w.resultFrame(), QPalette::Window, QPalette::WindowText});
    coloured.push_back({"error text", w.resultFrame()->view(), QPalette::Base, QPalette::Text});
    for (const Colours& c : coloured) {
      const QPalette& palette = c.widget->palette();
      // Each surface's background role is compared with its text role; 4.5 is the threshold for
      // normal text.
      const double ratio = contrast(palette.color(c.background), palette.color(c.text));
      QVERIFY2(ratio >= 4.5, qPrintable(c.what + QString(": contrast %1").arg(ratio)));
    }
    // Back to the normal look: the theme's own colours again.
    w.resultFrame()->setResult(QStringLiteral("YES"));
    QVERIFY(contrast(w.resultFrame()->view()->palette().color(QPalette::Base),
                     w.resultFrame()->view()->palette().color(QPalette::Text)) >= 4.5);
  }
  QApplication::setPalette(original);
}

void WindowTest::stopEndsALongRequest_data() {
  QTest::addColumn<QString>("limit");
  QTest::newRow("no time limit") << "0";
  QTest::newRow("under a time limit") << "600";
}

void WindowTest::stopEndsALongRequest() {
  QFETCH(QString, limit);
  // A real dispatch whose first request only ends when interrupted and
  // reports its work as it goes; the next one answers at once.
  auto requests = std::make_shared<std::atomic<int>>(0);
  // Shared pointers keep the counter and the flag alive for a handler that may still be running
  // after the window is gone.
  auto interrupted = std::make_shared<std::atomic<bool>>(false);
  const Handler handler = [requests, interrupted](const RequestRecord&) -> ResultRecord {
    // fetch_add returns the earlier count, so only the first call, which sees 0, enters the
    // endless loop.
    if (requests->fetch_add(1) > 0) return {{"result", "YES, the language satisfies the property"}, {"proof", ""}};
    orvex::WorkTicker ticker;
    try {
      // Each tick reports work, which is what the progress line shows as steps.
      for (;;) ticker.tick();
    } catch (const orvex::Interrupted&) {
      interrupted->store(true);
      // Rethrown after being recorded, so the interruption still reaches get_response.
      throw;
    }
  };
  // Both handler slots get the same handler, so whichever one get_response picks behaves the same.
  MainApplication w([handler](const RequestRecord& data) { return get_response(data, {handler, handler}); });
  w.show();
  choose(w, 1, 1);
  // "0" and "600" both leave the request running long enough for Stop to end it.
  w.submissionFrame()->timeLimitEntry()->setText(limit);
  QTest::mouseClick(w.submissionFrame()->submitButton(), Qt::LeftButton);
  // Waits until the progress line reports work, which proves the handler is inside its loop before
  // Stop is pressed.
  QTRY_VERIFY(w.resultFrame()->progressText().contains("work done: "));
  QVERIFY(w.isComputing());

  QTest::mouseClick(w.resultFrame()->stopButton(), Qt::LeftButton);
  // Far more than the moment it takes, so a loaded machine cannot fail it.
  QTRY_VERIFY_WITH_TIMEOUT(!w.isComputing(), 5000);
  QCOMPARE(w.resultFrame()->text(), QString("The computation was stopped."));
  QVERIFY(w.resultFrame()->isErrorLook());
  QVERIFY(!w.resultFrame()->showsProgress());
  QVERIFY(w.submissionFrame()->isEnabled());
  // The window stops computing before the abandoned handler has finished, so the flag is only read
  // after waiting for it.
  QVERIFY(wait_for_abandoned_computations(30));
  QVERIFY(interrupted->load());

  // The second request shows the window accepts new work after a stop; the counter makes the
  // handler answer at once.
  QVERIFY(submit(w));
  QCOMPARE(w.resultFrame()->text(), QString("YES, the language satisfies the property"));
  QVERIFY(!w.resultFrame()->isErrorLook());
}

void WindowTest::closingStopsTheComputation() {
  auto interrupted = std::make_shared<std::atomic<bool>>(false);
  MainApplication w([interrupted](const RequestRecord&) -> ResultRecord {
    try {
      for (;;) {
        // The loop checks for interruption every millisecond, which is how closing the window can
        // end it.
        orvex::checkInterrupt();
        QThread::msleep(1);
      }
    } catch (const orvex::Interrupted&) {
      interrupted->store(true);
      throw;
    }
  });
  w.show();
  choose(w, 1, 1);
  // Starts the request directly, without clicking Submit.
  w.collect_data();
  QVERIFY(w.isComputing());
  w.close();
  // Closing the window must interrupt the handler. waitForComputation, given 30, waits for it to
  // end so the flag can be read.
  QVERIFY(w.waitForComputation(30));
  QVERIFY(interrupted->load());
}

void WindowTest::progressLineShowsWorkOnlyWhenReported() {
  // Steps appear only when the count is above zero, and a limit adds "of the N s limit". Counts
  // are grouped by thousands, so 1234567 reads "1,234,567".
  QCOMPARE(progressLine(0, std::nullopt, 0), QString("Elapsed 0 s"));
  QCOMPARE(progressLine(8, 15.0, 0), QString("Elapsed 8 s of the 15 s limit"));
  QCOMPARE(progressLine(75, 0.5, 1234567), QString("Elapsed 75 s of the 0.5 s limit, work done: 1,234,567 steps"));
  QCOMPARE(progressLine(3, std::nullopt, 42), QString("Elapsed 3 s, work done: 42 steps"));
  // The word pair is drawn and total: {1200, 4750} becomes "1,200 of 4,750 words drawn". With {0,
  // 0} and no steps nothing follows the elapsed time.
  QCOMPARE(progressLine(4, 60.0, 9000, {1200, 4750}),
           QString("Elapsed 4 s of the 60 s limit, work done: 9,000 steps, 1,200 of 4,750 words drawn"));
  QCOMPARE(progressLine(4, std::nullopt, 0, {0, 0}), QString("Elapsed 4 s"));
}

namespace {

// The text of the label at a grid cell of a help page; empty when none.
QString labelAt(const InstructionFrame* page, int row, int column) {
  auto* grid = static_cast<QGridLayout*>(page->layout());
  // itemAtPosition returns null for an empty cell, and qobject_cast gives null for a widget that
  // is not a label. Both lead to the empty string.
  QLayoutItem* item = grid->itemAtPosition(row, column);
  auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
  return label != nullptr ? label->text() : QString();
}

// Rows built with a final "" end in a line break, since join adds one before the empty last line.
QString joined(const QStringList& lines) { return lines.join('\n'); }

}  // namespace

void WindowTest::helpTexts_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("row");  // 0 is the main text
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("text");
  // Row 0 is the page's main text and example blocks sit in the rows below. On page 2, column 0
  // holds the Orvex form and column 1 the Grail form.
  QTest::addRow("automata main") << 2 << 0 << 0
      << ("You can use either the Grail or Orvex formats for nondeterministic finite automata. Some points to take "
          "into account when writing files in either format:\n\n"
          "1. '#' begins a single-line comment\n"
          "2. Transitions are written one per line and consist of three space-separated fields: (start state) "
          "(symbol) (next state).\n\n"
          "How to write files in the Orvex format:\n"
          "1. '@NFA' or '@DFA' starts an automaton and determines its type. It must be followed by a "
          "space-separated list of final states on the same line. \n"
          "2. The initial state of the automaton is the start state of the first transition. Alternately, you may "
          "specify the initial states by putting a *, then listing the start states.\n");
  QTest::addRow("automata row 1") << 2 << 1 << 0 << "Automaton accepting an a followed by 0 or more b's (a*b):";
  QTest::addRow("automata row 2 orvex") << 2 << 2 << 0 << joined({"Orvex:", "@NFA 2 * 1", "1 a 2", "2 b 2"});
  QTest::addRow("automata row 2 grail") << 2 << 2 << 1
      << joined({"Grail:", "(START) |- 1", "1 a 2", "2 b 2", "2 -| (FINAL)"});
  QTest::addRow("automata row 3") << 2 << 3 << 0
      << "Automaton accepting 0 or more a's followed by one or two nines (a*(9+(99))):";
  QTest::addRow("automata row 4 orvex") << 2 << 4 << 0
      << joined({"Orvex:", "@NFA 2 3", "1 a 1", "1 9 2", "2 9 3", "2 a 4", "3 a 4", "3 9 4"});
  QTest::addRow("automata row 4 grail") << 2 << 4 << 1
      << joined({"Grail:", "(START) |- 1", "2 -| (FINAL)", "3 -| (FINAL)", "1 a 1", "1 9 2", "2 9 3", "2 a 4",
                 "3 a 4", "3 9 4"});
  QTest::addRow("automata row 5") << 2 << 5 << 0 << "For more examples, please see the instruction manual.";
  QTest::addRow("transducer row 1") << 3 << 1 << 0
      << ("The below example shows a transducer for the suffix code property over the alphabet {a,b}; this "
          "transducer outputs all proper suffixes of a given word.");
  QTest::addRow("transducer row 2") << 3 << 2 << 0
      << joined({"@Transducer 2 3", "1 a @epsilon 2", "1 b @epsilon 2", "2 a @epsilon 2", "2 b @epsilon 2",
                 "2 a a 3", "2 b b 3", "3 a a 3", "3 b b 3", ""});
  QTest::addRow("transducer row 3") << 3 << 3 << 0
      << ("Here is a transducer for the 1-sid-detecting property over the alphabet {a,b}: This transducer outputs "
          "all words obtained by performing at most one substitution, insertion, or deletion on the input word. "
          "Notice the use of '@epsilon', which represents the empty symbol.");
  QTest::addRow("transducer row 4") << 3 << 4 << 0
      << joined({"@Transducer 0 1", "0 a a 0", "0 b b 0", "0 a b 1", "0 b a 1", "0 a @epsilon 1", "0 b @epsilon 1",
                 "0 @epsilon a 1", "0 @epsilon b 1", "1 a a 1", "1 b b 1", ""});
  QTest::addRow("transducer row 5") << 3 << 5 << 0 << "For more examples, please see the instruction manual.";
  QTest::addRow("trajectory main") << 4 << 0 << 0
      << ("Trajectories are provided using regular expressions over the alphabet {1,0}, where 0 indicates \"keep "
          "the symbol in this place\" and 1 indicates \"delete the symbol in this place\".\n\n"
          "The regular expression 1*0* describes the suffix code property (i.e. delete 0 or more symbols, then keep "
          "the rest).\n\n"
          "The regular expression 1*0*1* describes the infix code property (i.e. delete some symbols, keep some "
          "symbols, delete the rest).\n\n"
          "The regular expression (1*0*) + (0*1*) describes the bifix code property (i.e. both the prefix and "
          "suffix code properties)");
  QTest::addRow("antimorphism main") << 5 << 0 << 0
      << ("Theta antimorphisms are used to answer questions about DNA properties. Below is an example of an "
          "antimorphism describing the DNA antimorphism over the DNA alphabet. The program will automatically add "
          "the inverses.");
  QTest::addRow("antimorphism row 1") << 5 << 1 << 0 << joined({"@Theta", "a t", "g c"});
  QTest::addRow("technical notes main") << 6 << 0 << 0
      << QString::fromUtf8(
             "The program accepts the description of a regular language via a finite automaton or regular "
             "expression, and the description of a language property, and answers yes or no questions regarding "
             "satisfaction or maximality of the given property. The maximality question can take exponential time "
             "(PSPACE-hard), so an option for approximate maximality is provided. Note that for simpler languages, "
             "maximality can be faster to decide than approximate maximality.\n\n"
             "There is also an option for Construction, where the program accepts a property description and three "
             "positive integers S, N, and K, where 2 \u2264 S \u2264 10 and S \u2264 L. In this case, it will "
             "return a list of up to N words of length K, using alphabet {0,1, ..., s-1}.\n\n"
             "For detailed description of the properties, see the other tabs or the instruction manual.");
}

void WindowTest::helpTexts() {
  QFETCH(int, page);
  QFETCH(int, row);
  QFETCH(int, column);
  QFETCH(QString, text);
  MainApplication w(answerWith({}));
  // The labels are read from the layout of a window that is never shown, so each page's texts
  // exist as soon as the window is built.
  QCOMPARE(labelAt(w.helpPage(page), row, column), text);
}

void WindowTest::helpTextsAroundTheirFreeParts() {
  MainApplication w(answerWith({}));
  // Only the parts of page 3's text around the document's path are checked, since that path
  // depends on where the program runs.
  const QString page3 = w.helpPage(3)->mainText()->text();
  // The transducer page's main text, around the location of the format's description.
  QVERIFY(page3.startsWith("The only transducer format accepted is the Orvex tarnsducer format. Complete details "
                           "are available at "));
  QVERIFY(page3.endsWith(
      ", below are concise formatting instructions.\n\n"
      "1. '#' begins a single-line comment.\n"
      "2. '@Transducer' begins the transducer, and this must be followed by a space-separated list of final "
      "states.\n"
      "3. Transitions are given one per line and must be in the form (start state) (input) (output) (next "
      "state).\n"
      "4. The initial state is the start state of the first transition.\n\n"));

  // Page 7 is checked by its line structure around the "Web version history: " line.
  const QStringList lines = w.helpPage(7)->mainText()->text().split('\n');
  const qsizetype history = lines.indexOf("Web version history: ");
  QVERIFY(history >= 3);  // initiator, library, this application
  // After the header come 12 lines for six entries, then three more: two empty lines and the last
  // one. For example, with the header at index 3 the text has 19 lines.
  QCOMPARE(lines.size(), history + 1 + 12 + 3);
  for (int entry = 0; entry < 6; ++entry) {
    // Entries are numbered downwards from 6 to 1, and each number line is followed by a line that
    // is not empty.
    QVERIFY(lines[history + 1 + 2 * entry].startsWith(QString::number(6 - entry) + ". "));
    QVERIFY(!lines[history + 2 + 2 * entry].isEmpty());
  }
  QVERIFY(lines[history + 13].isEmpty() && lines[history + 14].isEmpty());
  QVERIFY(lines.last().contains("warranty"));
}

namespace {

// The changes a user can make to the inputs of an answered request.
enum Change {
  // Each change is one edit a user could make, and makeChange applies it to a window that already
  // shows an answer.
  TypeAutomaton, TypeTransducer, TypeTheta, LoadAutomatonFile, ClearData, PickFixedType, TypeConstructionNumber,
  TypeApproximationNumber, TypeTimeLimit, PickQuestion, PickProperty
};

// Keyboard input is used where the frames react to typing, and setText or a list index elsewhere.
// For example, PickQuestion selects question 2.
void makeChange(MainApplication& w, Change change, const QString& file) {
  switch (change) {
    case TypeAutomaton:
      QTest::keyClicks(w.automatonFrame()->area(), "b");
      break;
    case TypeTransducer:
      QTest::keyClicks(w.transducerFrame()->area(), "1");
      break;
    case TypeTheta:
      w.thetaFrame()->setText("@Theta\ng c");
      break;
    case LoadAutomatonFile:
      w.automatonFrame()->loadFile(file);
      break;
    case ClearData:
      QTest::mouseClick(w.submissionFrame()->clearButton(), Qt::LeftButton);
      break;
    case PickFixedType:
      w.fixedTypeSelectorFrame()->list()->setCurrentIndex(3);
      break;
    case TypeConstructionNumber:
      QTest::keyClicks(w.constructionFrame()->entry(1), "0");
      break;
    case TypeApproximationNumber:
      w.approximationFrame()->entry(0)->setText("0.02");
      break;
    case TypeTimeLimit:
      w.submissionFrame()->timeLimitEntry()->setText("15");
      break;
    case PickQuestion:
      w.questionFrame()->list()->setCurrentIndex(2);
      break;
    case PickProperty:
      w.propertySelectorFrame()->setProperty(2);
      break;
  }
}

// The colour of the answer's text.
QColor answerColour(const MainApplication& w) { return w.resultFrame()->view()->palette().color(QPalette::Text); }

}  // namespace

void WindowTest::staleAnswerIsMarkedUntilSubmitted_data() {
  QTest::addColumn<int>("question");
  QTest::addColumn<int>("property");
  QTest::addColumn<int>("change");
  // True only for a new question or property, which hide the answer instead of marking it stale.
  QTest::addColumn<bool>("hidesTheAnswer");  // a new question or property takes the answer away instead
  // Each row picks a question and property under which the changed input is visible. For example,
  // the construction number is changed under question 3 with property 2.
  QTest::newRow("automaton typed") << 1 << 5 << int(TypeAutomaton) << false;
  QTest::newRow("transducer typed") << 1 << 5 << int(TypeTransducer) << false;
  QTest::newRow("theta typed") << 1 << 5 << int(TypeTheta) << false;
  QTest::newRow("file loaded") << 2 << 1 << int(LoadAutomatonFile) << false;
  QTest::newRow("clear data") << 1 << 5 << int(ClearData) << false;
  QTest::newRow("fixed type") << 1 << 1 << int(PickFixedType) << false;
  QTest::newRow("construction number") << 3 << 2 << int(TypeConstructionNumber) << false;
  QTest::newRow("approximation number") << 4 << 1 << int(TypeApproximationNumber) << false;
  QTest::newRow("time limit") << 1 << 1 << int(TypeTimeLimit) << false;
  QTest::newRow("question") << 1 << 1 << int(PickQuestion) << true;
  QTest::newRow("property") << 1 << 1 << int(PickProperty) << true;
}

void WindowTest::staleAnswerIsMarkedUntilSubmitted() {
  QFETCH(int, question);
  QFETCH(int, property);
  QFETCH(int, change);
  QFETCH(bool, hidesTheAnswer);
  QTemporaryDir dir;
  QFile file(dir.filePath("automaton.txt"));
  // The file's text differs from the automaton typed below, so loading it is a real change.
  QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a+ba\n") > 0);
  file.close();

  MainApplication w(answerWith(kTwoLineAnswer));
  w.show();
  choose(w, question, property);
  // Every input gets a value before the first submission, so any single change afterwards differs
  // from what was sent.
  w.automatonFrame()->setText("a+ab");
  w.transducerFrame()->setText("1*0*");
  w.thetaFrame()->setText("@Theta\na t");
  for (int row = 0; row < 3; ++row) w.constructionFrame()->entry(row)->setText("2");
  QVERIFY(submit(w));
  const QColor fresh = answerColour(w);
  QVERIFY(!w.resultFrame()->isStale());
  QVERIFY(!w.resultFrame()->staleLine()->isVisible());

  makeChange(w, Change(change), file.fileName());
  if (hidesTheAnswer) {
    QVERIFY(!shown(w.resultFrame()));
    return;
  }
  QVERIFY(shown(w.resultFrame()));
  QVERIFY(w.resultFrame()->isStale());
  QVERIFY(w.resultFrame()->staleLine()->isVisible());
  QCOMPARE(w.resultFrame()->staleLine()->text(), STALE_ANSWER_LINE);
  QVERIFY(answerColour(w) != fresh);  // greyed
  // The window grows to make room for the line: nothing goes out of sight.
  QApplication::processEvents();
  QVERIFY(visibleInWindow(w, w.resultFrame()->staleLine()));
  QVERIFY(visibleInWindow(w, w.submissionFrame()->submitButton()));
  // The stale answer keeps its text: the result and the proof joined by a line break.
  QCOMPARE(w.resultFrame()->text(), QString::fromStdString(*kTwoLineAnswer.text("result") + "\n" +
                                                           *kTwoLineAnswer.text("proof")));  // still readable

  // A new submission clears the stale mark, hides the line and restores exactly the fresh colour.
  QVERIFY(submit(w));
  QVERIFY(!w.resultFrame()->isStale());
  QVERIFY(!w.resultFrame()->staleLine()->isVisible());
  QCOMPARE(answerColour(w), fresh);
}

void WindowTest::emptyLanguageGetsANote_data() {
  QTest::addColumn<int>("question");
  QTest::addColumn<QString>("automaton");
  QTest::addColumn<bool>("note");
  // The final state 3 is no state of any transition: nothing is accepted.
  QTest::newRow("satisfaction, empty") << 1 << "@NFA 3 * 1\n1 a 2\n2 b 2" << true;
  QTest::newRow("maximality, empty") << 2 << "@NFA 3 * 1\n1 a 2\n2 b 2" << true;
  QTest::newRow("satisfaction, not empty") << 1 << "a+ab" << false;
  // An expression that cannot be read gets no note, since no language is known.
  QTest::newRow("unreadable automaton") << 1 << "a+(" << false;
}

void WindowTest::emptyLanguageGetsANote() {
  QFETCH(int, question);
  QFETCH(QString, automaton);
  QFETCH(bool, note);
  MainApplication w;  // the real handlers answer
  // Question 1 or 2 with property 1, answered by the real handlers, which attach the note only
  // when the automaton accepts nothing.
  choose(w, question, 1);
  w.automatonFrame()->setText(automaton);
  QVERIFY(submit(w));
  QCOMPARE(w.resultFrame()->note(), note ? EMPTY_LANGUAGE_NOTE : QString());
  // The next answer starts without the note.
  w.automatonFrame()->setText("a+ab");
  QVERIFY(submit(w));
  QCOMPARE(w.resultFrame()->note(), QString());
}

void WindowTest::keyboardSubmitsAndStops() {
  auto requests = std::make_shared<std::atomic<int>>(0);
  auto endless = std::make_shared<std::atomic<bool>>(false);
  // requests counts every call. While endless is set, a call spins on checkInterrupt, which gives
  // Escape a running request to stop.
  MainApplication w([requests, endless](const RequestRecord&) -> ResultRecord {
    requests->fetch_add(1);
    while (endless->load()) orvex::checkInterrupt();
    return {{"result", "YES, the language satisfies the property"}};
  });
  w.show();
  w.activateWindow();
  // Key events and mnemonics need the window to be active.
  QVERIFY(QTest::qWaitForWindowActive(&w));
  choose(w, 1, 1);
  // Waits up to 30 s for the current request to end, as submit does.
  auto finished = [&] { return QTest::qWaitFor([&] { return !w.isComputing(); }, 30000); };

  // Ctrl+Return inside the automaton area submits and adds no line.
  w.automatonFrame()->setText("a+ab");
  w.automatonFrame()->area()->setFocus();
  // Ctrl+Return in the area submits, and the area's text and focus stay as they were.
  QTest::keyClick(w.automatonFrame()->area(), Qt::Key_Return, Qt::ControlModifier);
  QVERIFY(finished());
  QCOMPARE(requests->load(), 1);
  QCOMPARE(w.automatonFrame()->area()->toPlainText(), QString("a+ab"));
  QCOMPARE(QApplication::focusWidget(), w.automatonFrame()->area());  // back where it was

  // Enter in a single-line entry; the keypad's Enter with Ctrl from a drop-down list.
  QTest::keyClick(w.submissionFrame()->timeLimitEntry(), Qt::Key_Return);
  QVERIFY(finished());
  QCOMPARE(requests->load(), 2);
  // Key_Enter with KeypadModifier is the keypad Enter, used with Ctrl on a drop-down list.
  QTest::keyClick(w.fixedTypeSelectorFrame()->list(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
  QVERIFY(finished());
  QCOMPARE(requests->load(), 3);

  // Alt+S, the mnemonic of "Submit Request".
  QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
  QTRY_COMPARE(requests->load(), 4);  // the button shows itself pressed for a moment first
  QVERIFY(finished());

  // Escape stops a running request.
  endless->store(true);
  // The fifth request enters the spin loop and only ends when Escape interrupts it.
  QTest::keyClick(w.automatonFrame()->area(), Qt::Key_Return, Qt::ControlModifier);
  QTRY_VERIFY(requests->load() == 5);
  QVERIFY(w.isComputing());
  QTest::keyClick(&w, Qt::Key_Escape);
  QVERIFY(finished());
  QCOMPARE(w.resultFrame()->text(), STOPPED_MESSAGE);
  // Cleared so any later request would return at once; the fifth has already been stopped.
  endless->store(false);

  // A help page offers no submission.
  QTest::mouseClick(w.pageButton(3), Qt::LeftButton);
  // On a help page, Ctrl+Return starts nothing, so the count stays at 5.
  QTest::keyClick(&w, Qt::Key_Return, Qt::ControlModifier);
  QVERIFY(!w.isComputing());
  QCOMPARE(requests->load(), 5);
}

void WindowTest::mnemonicsAreUnique() {
  MainApplication w(answerWith({}));
  QStringList taken;
  // Every push button must carry a & with a character after it. That character, lower-cased, is
  // the mnemonic and must not repeat.
  for (QPushButton* button : w.findChildren<QPushButton*>()) {
    const QString text = button->text();
    const qsizetype mark = text.indexOf('&');
    QVERIFY2(mark >= 0 && mark + 1 < text.size(), qPrintable(text + " has no mnemonic"));
    const QString key = text.mid(mark + 1, 1).toLower();
    QVERIFY2(!taken.contains(key), qPrintable(text + " shares its mnemonic"));
    taken << key;
  }
  // The 14 covers the page buttons, the file buttons, the submission bar and Stop.
  QVERIFY(taken.size() >= 14);  // page buttons, file buttons, submission bar, Stop
}

namespace {

// Whether `b` comes after `a` in reading order: a later panel, or in the same
// panel below it, or beside it to the right.
bool readsAfter(const MainApplication& w, const QWidget* a, const QWidget* b) {
  auto panelOf = [&](const QWidget* widget) {
    // Climbs parents until the next parent is the container holding the automaton frame, which
    // gives the Home panel the widget belongs to.
    while (widget->parentWidget() != nullptr && widget->parentWidget() != w.automatonFrame()->parentWidget()) {
      widget = widget->parentWidget();
    }
    return widget;
  };
  auto rect = [&](const QWidget* widget) { return QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size()); };
  const QRect ra = rect(a), rb = rect(b);
  // Widgets of different panels are ordered by their panels' tops.
  if (panelOf(a) != panelOf(b)) return rect(panelOf(a)).top() < rect(panelOf(b)).top();
  if (ra.bottom() < rb.top()) return true;
  // Within a panel, b reads after a when it starts below a, or when their rows overlap and b
  // starts further right. A file button left of its area and overlapping it vertically therefore
  // comes before the area.
  const bool besides = ra.top() <= rb.bottom() && rb.top() <= ra.bottom();
  return besides && ra.left() < rb.left();
}

}  // namespace

void WindowTest::tabFollowsTheLayout() {
  for (auto [question, property] : {std::pair{1, 5}, {3, 2}, {4, 1}}) {
    MainApplication w(answerWith({}));
    w.setAvailableHeight(1000);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    choose(w, question, property);
    QApplication::processEvents();
    w.pageButton(1)->setFocus();
    std::vector<QWidget*> chain{w.pageButton(1)};
    // Up to 60 Tab presses starting from page button 1; the loop stops when focus comes back to
    // it.
    for (int step = 0; step < 60; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QApplication::focusWidget() == w.pageButton(1)) break;
      chain.push_back(QApplication::focusWidget());
    }
    // If focus never returned within the cap, this comparison fails.
    QCOMPARE(QApplication::focusWidget(), w.pageButton(1));  // round the whole window
    for (std::size_t i = 1; i < chain.size(); ++i) {
      QVERIFY2(readsAfter(w, chain[i - 1], chain[i]),
               qPrintable(QString("question %1: %2 after %3")
                              .arg(question)
                              .arg(chain[i]->metaObject()->className(), chain[i - 1]->metaObject()->className())));
    }
    if (question == 1) {
      // The file button stands left of its area and comes first.
      const auto at = [&](QWidget* widget) { return std::find(chain.begin(), chain.end(), widget) - chain.begin(); };
      QCOMPARE(at(w.automatonFrame()->area()), at(w.automatonFrame()->fileButton()) + 1);
      QCOMPARE(at(w.thetaFrame()->area()), at(w.thetaFrame()->fileButton()) + 1);
    }
  }
}

void WindowTest::inputsAreNamedByTheirCaptions() {
  struct Named {
    QWidget* input;
    QString name;
  };
  // Each question and property pair shows a different set of inputs; the named ones are checked
  // under every pair.
  for (auto [question, property] : {std::pair{1, 5}, {1, 1}, {3, 2}, {4, 1}}) {
    MainApplication w(answerWith({}));
    w.show();
    choose(w, question, property);
    const std::vector<Named> expected{
        {w.questionFrame()->list(), "What question would you like to solve?"},
        {w.propertySelectorFrame()->list(), "Please Select a Property"},
        {w.fixedTypeSelectorFrame()->list(), "Please Select a Fixed Type"},
        {w.automatonFrame()->area(), "Or enter an automaton or regex in this text area."},
        {w.transducerFrame()->area(), "Or enter a transducer or trajectory in that text area."},
        {w.thetaFrame()->area(), "Or enter an antimorphism here"},
        {w.constructionFrame()->entry(0), "S (# of digits in the alphabet)"},
        {w.approximationFrame()->entry(1), "t (Dirichlet distribution parameter)"},
        {w.submissionFrame()->timeLimitEntry(), "Time Limit in Seconds"},
    };
    for (const Named& n : expected) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(n.input);
      QVERIFY(accessible != nullptr);
      // The accessible name must equal the caption shown for the input.
      QCOMPARE(accessible->text(QAccessible::Name), n.name);
    }
    // Every visible input has a name, and no list is named by its value.
    for (QWidget* input : w.findChildren<QWidget*>()) {
      // Only visible line edits, plain text edits and combo boxes are checked, and every one must
      // have a name.
      if (!input->isVisible()) continue;
      const bool isInput = qobject_cast<QLineEdit*>(input) || qobject_cast<QPlainTextEdit*>(input) ||
                           qobject_cast<QComboBox*>(input);
      if (!isInput) continue;
      const QString name = QAccessible::queryAccessibleInterface(input)->text(QAccessible::Name);
      QVERIFY2(!name.isEmpty(), input->metaObject()->className());
      // A combo box named by its current value would announce the selection instead of its
      // caption.
      if (auto* list = qobject_cast<QComboBox*>(input)) QVERIFY(name != list->currentText());
    }
  }
}

void WindowTest::windowHasItsIcon() {
  MainApplication w(answerWith({}));
  // Without the installed theme icon (as here), the built-in one.
  QVERIFY(QFile::exists(":/vandrel.svg"));
  QVERIFY(!w.windowIcon().isNull());
  // The icon must give a non-empty 32 by 32 pixmap, not only exist.
  QVERIFY(!w.windowIcon().pixmap(32, 32).isNull());
}

// Each caption of the catalogue, chosen in its list, sends its entry's number.
void WindowTest::everyCatalogueEntryReachesTheRequest() {
  using namespace vandrel::catalogue;
  // The responder copies each request into sent and answers with an empty record.
  RequestRecord sent;
  MainApplication w([&](const RequestRecord& data) {
    sent = data;
    return ResultRecord{};
  });
  // Picks a list entry by its catalogue caption; a caption missing from the list fails the check.
  const auto chooseCaption = [](SelectorFrame* frame, std::string_view caption) {
    const int position = frame->list()->findText(QString::fromUtf8(caption));
    QVERIFY2(position >= 0, caption.data());
    frame->list()->setCurrentIndex(position);
  };
  for (const QuestionEntry& question : kQuestions) {
    for (const PropertyEntry& property : kProperties) {
      chooseCaption(w.questionFrame(), question.caption);
      // A property the question does not offer must be absent from the list entirely.
      if (!offers(question.question, property.property)) {
        QCOMPARE(w.propertySelectorFrame()->list()->findText(QString::fromUtf8(property.caption)), -1);
        continue;
      }
      chooseCaption(w.propertySelectorFrame(), property.caption);
      QVERIFY(submit(w));
      // The request carries the catalogue's number for the chosen question and property, whatever
      // the entry's position in the list.
      QCOMPARE(sent.integer(field::question), number(question.question));
      QCOMPARE(sent.integer(field::property_type), number(property.property));
    }
  }
  // Fixed types are only offered under satisfaction with the fixed property, so these two are
  // chosen before each fixed kind is picked and submitted.
  chooseCaption(w.questionFrame(), entryOf(Question::Satisfaction).caption);
  chooseCaption(w.propertySelectorFrame(), entryOf(Property::Fixed).caption);
  for (const FixedEntry& fixed : kFixedKinds) {
    chooseCaption(w.fixedTypeSelectorFrame(), fixed.caption);
    QVERIFY(submit(w));
    QCOMPARE(sent.integer(field::fixed_type), number(fixed.fixed));
  }
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
