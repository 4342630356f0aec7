// The input panels on their own: live colouring of the text areas, loading a
// file, the number entries and their values, selectors and the time limit.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "app/large_entry_frame.h"
#include "app/number_frames.h"
#include "app/selector_frames.h"
#include "app/submission_frame.h"
#include "app/text_file.h"

using namespace vandrel::gui;

namespace {

// Reads the Base colour of the text area's palette. The tests compare it with LIGHTGREEN, LIGHTRED
// or white, so they check the colour the frame actually set on the widget, not only its TextLook
// value.
QColor areaColour(const LargeEntryFrame& frame) { return frame.area()->palette().color(QPalette::Base); }

// Writes the bytes into a new file of the temporary folder and returns the file's full path. On an
// open failure or a short write it returns an empty string, which the file chooser stubs below
// hand back as a cancelled choice.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return file.fileName();
}

}  // namespace

class PanelsTest : public QObject {
  Q_OBJECT

 private slots:
  void textAreaColours_data();
  void textAreaColours();
  void typingTheBadFileTextTurnsRed();
  void typedTextIsTrimmedAndCleared();
  void loadingFiles();
  void constructionEntries();
  void approximationEntries();
  void selectorsAndTimeLimit();
};

// Each row gives the panel as an index into the frames array of textAreaColours, a text and the
// expected Base colour. Several rows pair near-identical forms to pin the pattern edges. For
// example, "@Transducer 0 * 1" stays white while "@Transducer 0* 1" turns green. A Grail start
// line followed by junk still turns green.
void PanelsTest::textAreaColours_data() {
  QTest::addColumn<int>("panel");  // 0 automaton, 1 transducer, 2 theta
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("colour");
  // The colour column is a QString, so white is spelled as a hex string; textAreaColours turns it
  // into a QColor when comparing.
  const QString green = LIGHTGREEN, white = "#ffffff";
  QTest::newRow("empty") << 0 << "" << white;
  QTest::newRow("lower-case heading") << 0 << "@nfa 2 * 1\n1 a 2\n2 b 2" << green;
  QTest::newRow("grail start then junk") << 0 << "(START) |- 0\nnot a grail line at all" << green;
  QTest::newRow("comment line inside automaton") << 0 << "@NFA 2 * 1\n1 a 2\n# then loop\n2 b 2" << green;
  QTest::newRow("regular expression") << 0 << "(0+1)*0^2" << green;
  QTest::newRow("malformed automaton") << 0 << "@NFA 2 * 1\n1 a" << white;
  QTest::newRow("blank before star") << 1 << "@Transducer 0 * 1\n0 a b 1" << white;
  QTest::newRow("star after state") << 1 << "@Transducer 0* 1\n0 a b 1" << green;
  QTest::newRow("trajectory") << 1 << "1*0*" << green;
  QTest::newRow("theta") << 2 << "@Theta\na t\ng c" << green;
  QTest::newRow("theta on one line") << 2 << "@Theta a t" << white;
}

void PanelsTest::textAreaColours() {
  QFETCH(int, panel);
  QFETCH(QString, text);
  QFETCH(QString, colour);
  // All three frames are built on every row and only the one picked by the panel index is edited.
  // This keeps each row independent of the others.
  AutomatonFrame automaton;
  TransducerFrame transducer;
  ThetaFrame theta;
  LargeEntryFrame* frames[] = {&automaton, &transducer, &theta};
  LargeEntryFrame& frame = *frames[panel];
  frame.setText("(0+1)*");  // start from another look, so the change shows
  frame.setText(text);
  QCOMPARE(areaColour(frame), QColor(colour));
}

// The error text is typed key by key into an automaton area and gives the Bad look and red, the
// same as a failed load. A single Backspace makes the text differ from BAD_FILE_ERROR and the
// colour returns to white. So red follows the exact text, not how it arrived.
void PanelsTest::typingTheBadFileTextTurnsRed() {
  AutomatonFrame frame;
  QTest::keyClicks(frame.area(), BAD_FILE_ERROR);
  QCOMPARE(frame.area()->toPlainText(), BAD_FILE_ERROR);
  QCOMPARE(frame.look(), TextLook::Bad);
  QCOMPARE(areaColour(frame), QColor(LIGHTRED));
  QTest::keyClick(frame.area(), Qt::Key_Backspace);
  QCOMPARE(areaColour(frame), QColor(Qt::white));
}

// Blanks typed around the trajectory are dropped by get_data. The trimmed "1*0*" matches a
// transducer-area pattern, so the area turns green. clear() then empties the text and resets the
// colour to white.
void PanelsTest::typedTextIsTrimmedAndCleared() {
  TransducerFrame frame;
  QTest::keyClicks(frame.area(), "  1*0*  ");
  QCOMPARE(frame.get_data(), QString("1*0*"));
  QCOMPARE(areaColour(frame), QColor(LIGHTGREEN));
  frame.clear();
  QCOMPARE(frame.get_data(), QString());
  QCOMPARE(areaColour(frame), QColor(Qt::white));
}

// The dialog is replaced by a lambda that records the requested title and returns whatever path
// `chosen` holds. A click on the file button therefore runs the real load path with no window
// opening.
void PanelsTest::loadingFiles() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  AutomatonFrame frame;
  QString chosen;
  QString askedTitle;
  frame.setFileChooser([&](QWidget*, const QString& title) {
    askedTitle = title;
    return chosen;
  });

  chosen = writeBytes(dir, "nfa.txt", "# a*b\n@NFA 2 * 1\n1 a 2\n2 b 2\n");
  // Other text is put in first, so the comparison after the click proves the file's contents
  // replaced the area rather than being appended to it.
  frame.setText("old text");
  QTest::mouseClick(frame.fileButton(), Qt::LeftButton);
  QCOMPARE(askedTitle, QString("Select File..."));
  QCOMPARE(frame.area()->toPlainText(), QString("# a*b\n@NFA 2 * 1\n1 a 2\n2 b 2\n"));
  QCOMPARE(areaColour(frame), QColor(LIGHTGREEN));

  chosen.clear();  // cancelled: nothing changes
  QTest::mouseClick(frame.fileButton(), Qt::LeftButton);
  QCOMPARE(frame.area()->toPlainText(), QString("# a*b\n@NFA 2 * 1\n1 a 2\n2 b 2\n"));

  // Two byte strings that are refused as text. The first ends in a NUL byte; the explicit length
  // 13 keeps it, since a plain literal would stop before it. After each load the area holds
  // BAD_FILE_ERROR in red.
  for (const QByteArray& bytes : {QByteArray("@NFA 1\n0 a 1\0", 13), QByteArray("\xff\xfe\xfd")}) {
    // The same file name is reused, so the second pass overwrites the first file. `chosen` keeps
    // pointing at it.
    chosen = writeBytes(dir, "binary", bytes);
    QTest::mouseClick(frame.fileButton(), Qt::LeftButton);
    QCOMPARE(frame.area()->toPlainText(), BAD_FILE_ERROR);
    QCOMPARE(areaColour(frame), QColor(LIGHTRED));
  }

  // loadFile is called directly with a path that was never created. The area shows
  // UNREADABLE_FILE_ERROR, a separate message from BAD_FILE_ERROR, also in red.
  frame.loadFile(dir.filePath("missing"));
  QCOMPARE(frame.area()->toPlainText(), UNREADABLE_FILE_ERROR);
  QCOMPARE(areaColour(frame), QColor(LIGHTRED));
}

// The rows of the construction panel show no verdict until some entry changes.
void PanelsTest::constructionEntries() {
  ConstructionFrame frame;
  for (int row = 0; row < 3; ++row) QVERIFY(!frame.looksValid(row));  // plain until the first change
  QCOMPARE(frame.entry(0)->text(), QString());

  struct Case {
    const char* s;
    const char* n;
    const char* l;
    bool sValid, nValid, lValid;
  };
  // Rows give the texts for entries 0, 1 and 2 and the verdict expected for each. "11" fails the
  // alphabet size rule, "0" and "-2" are not positive, "x" is no number and the empty text is
  // refused. "1" and "2" pass in entry 2, and "10" and "2" pass in entry 0.
  const Case cases[] = {{"10", "3", "1", true, true, true},
                        {"11", "0", "x", false, false, false},
                        {"1", "-2", "2", false, false, true},
                        {"2", "1", "", true, true, false}};
  for (const Case& c : cases) {
    frame.entry(0)->setText(c.s);
    frame.entry(1)->setText(c.n);
    frame.entry(2)->setText(c.l);
    QCOMPARE(frame.looksValid(0), c.sValid);
    QCOMPARE(frame.looksValid(1), c.nValid);
    QCOMPARE(frame.looksValid(2), c.lValid);
  }
  // Any change re-evaluates the whole panel.
  frame.entry(0)->clear();
  // Only entry 2 is typed into, yet cleared entry 0 now shows invalid rather than plain. This
  // proves the keystroke re-judged every row.
  QTest::keyClicks(frame.entry(2), "7");
  QVERIFY(frame.looksValid(2));
  QVERIFY(!frame.looksValid(0));

  frame.entry(0)->setText("3");
  frame.entry(1)->setText("abc");
  // Each entry is read as a whole number: "abc" gives an empty optional instead of an error. The
  // "7" typed earlier is still read from entry 2.
  const ConstructionValues values = frame.getConstructionValues();
  QCOMPARE(values.s_int, std::optional<std::int64_t>(3));
  QCOMPARE(values.n_int, std::optional<std::int64_t>());
  QCOMPARE(values.l_int, std::optional<std::int64_t>(7));
}

// The approximation panel is built with its defaults already filled in and judged, so all three
// rows show valid before any edit.
void PanelsTest::approximationEntries() {
  ApproximationFrame frame;
  QCOMPARE(frame.entry(0)->text(), QString("0.01"));
  QCOMPARE(frame.entry(1)->text(), QString("2.001"));
  QCOMPARE(frame.entry(2)->text(), QString("1"));
  for (int row = 0; row < 3; ++row) QVERIFY(frame.looksValid(row));  // evaluated once when built

  ApproximationValues values = frame.getApproximationValues();
  QCOMPARE(values.epsilon, std::optional<double>(0.01));
  QCOMPARE(values.dirichletT, std::optional<double>(2.001));
  QCOMPARE(values.displacement, std::optional<std::int64_t>(1));

  // Entry 2 accepts 0 but refuses -1. Entries 0 and 1 both refuse "1", following validEpsilon and
  // validDirichletT in ValidationTest.
  frame.entry(2)->setText("0");
  QVERIFY(frame.looksValid(2));
  frame.entry(2)->setText("-1");
  QVERIFY(!frame.looksValid(2));
  frame.entry(0)->setText("1");
  QVERIFY(!frame.looksValid(0));
  frame.entry(1)->setText("1");
  QVERIFY(!frame.looksValid(1));

  // The empty entry 0 and "1.5" in the whole-number entry 2 both read as empty optionals. Entry 1
  // still holds "1", which shows invalid yet reads as 1.0. getApproximationValues therefore parses
  // the texts without applying the validity rules.
  frame.entry(0)->setText("");
  frame.entry(2)->setText("1.5");
  values = frame.getApproximationValues();
  QCOMPARE(values.epsilon, std::optional<double>());
  QCOMPARE(values.displacement, std::optional<std::int64_t>());
  QCOMPARE(values.dirichletT, std::optional<double>(1.0));
}

// The fixed-type list starts at "Prefix", which getFixedType reports as 1. Index 6, "HyperCode",
// gives 7.
void PanelsTest::selectorsAndTimeLimit() {
  FixedTypeSelectorFrame fixed;
  QCOMPARE(fixed.list()->currentText(), QString("Prefix"));
  QCOMPARE(fixed.getFixedType(), 1);
  fixed.list()->setCurrentIndex(6);
  QCOMPARE(fixed.list()->currentText(), QString("HyperCode"));
  QCOMPARE(fixed.getFixedType(), 7);

  SubmissionFrame submission;
  // The time limit starts at 60 seconds, and the Submit button is the default push button.
  QCOMPARE(submission.get_time_limit(), std::optional<double>(60.0));
  QVERIFY(submission.submitButton()->isDefault());
  // A non-number, zero and a negative number all give no value; a positive real such as 0.5 is
  // returned as it is.
  for (const char* text : {"abc", "0", "-5"}) {
    submission.timeLimitEntry()->setText(text);
    QVERIFY2(!submission.get_time_limit().has_value(), text);
  }
  submission.timeLimitEntry()->setText("0.5");
  QCOMPARE(submission.get_time_limit(), std::optional<double>(0.5));
}

QTEST_MAIN(PanelsTest)
#include "panels_test.moc"
