// Validation of the window's texts and numbers without a window: comment
// removal, the six patterns, number entries, the text files, and the colour
// every example of the documents earns when pasted.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "app/entry_numbers.h"
#include "app/text_file.h"
#include "app/validation.h"

using namespace vandrel::gui;

// Every slot calls free functions only and builds no widget, which is why the file ends with
// QTEST_APPLESS_MAIN.
class ValidationTest : public QObject {
  Q_OBJECT

 private slots:
  void commentRemoval_data();
  void commentRemoval();
  void patterns_data();
  void patterns();
  void dollarAlsoMatchesBeforeAFinalLineBreak();
  void looks_data();
  void looks();
  void largeTextsAreJudgedInFull();
  void theWebServerJudgesTextsAlike();
  void wholeNumbers();
  void reals();
  void entryRules();
  void timeLimit();
  void loadingTextFiles();
  void writingWholeFiles();
  void documentExamples_data();
  void documentExamples();
};

// Rows trace removeCommentsForValidation. CRLF becomes LF. A line starting with # disappears with
// its line break. Text from a later # to the line end is cut, but the blank before it stays: "0 a
// 1 # note" gives "0 a 1 ". Blank lines at both ends are trimmed. Two consecutive comment lines
// between x and y leave one empty line, "x\n\ny", while a single one leaves none.
void ValidationTest::commentRemoval_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("cleaned");
  QTest::newRow("carriage returns") << "@NFA 1\r\n0 a 1\r\n" << "@NFA 1\n0 a 1";
  QTest::newRow("comment line") << "@NFA 1\n# start\n0 a 1" << "@NFA 1\n0 a 1";
  QTest::newRow("remark after data") << "0 a 1 # note\n1 b 1" << "0 a 1 \n1 b 1";
  QTest::newRow("lone # ending a line") << "0 a 1 #\n1 b 1" << "0 a 1 \n1 b 1";
  QTest::newRow("two comment lines") << "x\n#a\n#b\ny" << "x\n\ny";
  QTest::newRow("leading comment") << "# head\n@NFA 1\n0 a 1" << "@NFA 1\n0 a 1";
  QTest::newRow("blanks around") << "  \n(0+1)*\n\n " << "(0+1)*";
}

void ValidationTest::commentRemoval() {
  QFETCH(QString, text);
  QFETCH(QString, cleaned);
  QCOMPARE(removeCommentsForValidation(text), cleaned);
}

// Each row runs one pattern through matchesAtStart. The Grail rows show only the first line is
// checked, and it must be the start line: junk after it passes, but a transition before it fails.
// ORVEX_PATTERN needs numeric states, one-character symbols or @epsilon, and nothing after a
// transition. TRANS_PATTERN needs the star right after a state and a blank after the star.
// THETA_PATTERN needs the heading alone on its line with no empty line following.
void ValidationTest::patterns_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("matches");
  QTest::newRow("regex") << REGEX_PATTERN << "(0+1)*0^2" << true;
  QTest::newRow("regex epsilon any case") << REGEX_PATTERN << "a+@EPSILON" << true;
  QTest::newRow("regex with blank") << REGEX_PATTERN << "a + b" << false;
  QTest::newRow("regex empty") << REGEX_PATTERN << "" << false;
  QTest::newRow("grail") << GRAIL_PATTERN << "(START) |- 1\n1 a 2\n2 -| (FINAL)" << true;
  QTest::newRow("grail start then junk") << GRAIL_PATTERN << "(START) |- 0\nthis is not grail" << true;
  QTest::newRow("grail lower case") << GRAIL_PATTERN << "(start) |- 1" << true;
  QTest::newRow("grail no state") << GRAIL_PATTERN << "(START) |- x" << false;
  QTest::newRow("grail later start") << GRAIL_PATTERN << "1 a 2\n(START) |- 1" << false;
  QTest::newRow("orvex") << ORVEX_PATTERN << "@NFA 2 * 1\n1 a 2\n2 b 2" << true;
  QTest::newRow("orvex lower case") << ORVEX_PATTERN << "@nfa 2 * 1\n1 a 2" << true;
  QTest::newRow("orvex dfa epsilon") << ORVEX_PATTERN << "@DFA 1\n0 @epsilon 1" << true;
  QTest::newRow("orvex no transition") << ORVEX_PATTERN << "@NFA 1" << false;
  QTest::newRow("orvex long symbol") << ORVEX_PATTERN << "@NFA 1\n0 ab 1" << false;
  QTest::newRow("orvex junk after") << ORVEX_PATTERN << "@NFA 1\n0 a 1 junk" << false;
  QTest::newRow("orvex named states") << ORVEX_PATTERN << "@NFA q1\nq0 a q1" << false;
  QTest::newRow("transducer") << TRANS_PATTERN << "@Transducer 2 3\n1 a @epsilon 2\n2 a a 3" << true;
  QTest::newRow("transducer star after state") << TRANS_PATTERN << "@Transducer 0* 1\n0 a b 1" << true;
  QTest::newRow("transducer blank before star") << TRANS_PATTERN << "@Transducer 0 * 1\n0 a b 1" << false;
  QTest::newRow("transducer state after star") << TRANS_PATTERN << "@Transducer 0*1\n0 a b 1" << false;
  QTest::newRow("transducer type line") << TRANS_PATTERN << "@ErrorDetecting\n@Transducer 1\n0 a @epsilon 1" << true;
  QTest::newRow("transducer three fields") << TRANS_PATTERN << "@Transducer 1\n0 a 1" << false;
  QTest::newRow("trajectory") << TRAJ_PATTERN << "(1*0*) + (0*1*)" << true;
  QTest::newRow("trajectory other digit") << TRAJ_PATTERN << "1*2*" << false;
  QTest::newRow("theta") << THETA_PATTERN << "@Theta\na t\ng c" << true;
  QTest::newRow("theta lower case, two blanks") << THETA_PATTERN << "@theta\na  t" << true;
  QTest::newRow("theta one line") << THETA_PATTERN << "@Theta a t" << false;
  QTest::newRow("theta empty line") << THETA_PATTERN << "@Theta\n\na t" << false;
}

void ValidationTest::patterns() {
  QFETCH(QString, pattern);
  QFETCH(QString, text);
  QFETCH(bool, matches);
  // The pattern arrives as a QString column, so the same slot tests every pattern constant.
  QCOMPARE(matchesAtStart(pattern, text), matches);
}

// A single final line break still lets the pattern match to the end of the text, while two do not.
void ValidationTest::dollarAlsoMatchesBeforeAFinalLineBreak() {
  QVERIFY(matchesAtStart(TRAJ_PATTERN, "10\n"));
  QVERIFY(!matchesAtStart(TRAJ_PATTERN, "10\n\n"));
  QVERIFY(!matchesAtStart(TRAJ_PATTERN, "x10"));  // the match starts at the start
}

// validateText returns Plain, Valid or Bad; the column holds the enum cast to int. BAD_FILE_ERROR
// is Bad in any area. Comment lines and CRLF are removed before matching, so a text full of them
// can still be Valid.
void ValidationTest::looks_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("patterns");
  QTest::addColumn<int>("look");
  const int plain = int(TextLook::Plain), valid = int(TextLook::Valid), bad = int(TextLook::Bad);
  QTest::newRow("empty") << "" << AUTOMATON_PATTERNS << plain;
  QTest::newRow("bad file text") << BAD_FILE_ERROR << AUTOMATON_PATTERNS << bad;
  QTest::newRow("bad file text, transducer") << BAD_FILE_ERROR << TRANSDUCER_PATTERNS << bad;
  QTest::newRow("comment inside automaton") << "@NFA 2\n1 a 2\n# loop\n2 b 2" << AUTOMATON_PATTERNS << valid;
  QTest::newRow("comment lines everywhere") << "# a*b\n@NFA 2\r\n1 a 2\n# loop\n2 b 2\n# end"
                                            << AUTOMATON_PATTERNS << valid;
  // The blank before a remark stays, and the pattern allows none at a line end.
  QTest::newRow("remark after data line") << "@NFA 2\n1 a 2 # first\n2 b 2" << AUTOMATON_PATTERNS << plain;
  // A trajectory alone is valid in the transducer area, while an automaton pasted there stays
  // plain. Each area is judged only against its own pattern list.
  QTest::newRow("trajectory in transducer area") << "1*0*" << TRANSDUCER_PATTERNS << valid;
  QTest::newRow("automaton in transducer area") << "@NFA 2\n1 a 2" << TRANSDUCER_PATTERNS << plain;
}

void ValidationTest::looks() {
  QFETCH(QString, text);
  QFETCH(QStringList, patterns);
  QFETCH(int, look);
  QCOMPARE(int(validateText(text, patterns)), look);
}

// A loaded automaton of a hundred thousand transitions must not exhaust the
// matcher's limits: a limit hit would show a valid text as white.
// The server judges UTF-8 texts with requests/text_forms; the window its own
// texts. Around a text, every character of the Basic Multilingual Plane
// (where every blank is) is trimmed by both or kept by both, and a few texts
// with blanks inside or around get the same verdict.
void ValidationTest::theWebServerJudgesTextsAlike() {
  // Every code point from U+0001 to U+FFFF is tried, except the surrogate range, which holds no
  // characters of its own. Each one is placed twice in front of and once behind a short text with
  // a remark. Both removers must then give the same UTF-8 string.
  for (char32_t point = 1; point <= 0xFFFF; ++point) {
    if (point >= 0xD800 && point <= 0xDFFF) continue;
    const QString c = QString::fromUcs4(&point, 1);
    const QString text = c + c + "0+1 # remark\n" + c;
    const std::string window = removeCommentsForValidation(text).toStdString();
    const std::string server = vandrel::text_forms::withoutComments(text.toStdString());
    // The message shows the code point in hexadecimal.
    if (window != server) QFAIL(qPrintable(QString("U+%1 is trimmed by one side only").arg(uint(point), 4, 16)));
  }
  using vandrel::text_forms::Area;
  // Texts with unusual blanks around or inside them, each paired with the server's area for it.
  const std::pair<QString, Area> texts[] = {
      {"\u00A0\u20030+10+110\u3000\n", Area::Automaton}, {"0+\u00A010", Area::Automaton},
      {"\u2028@NFA 1 * 0\n0 a 1\u2029", Area::Automaton}, {"@NFA 1 * 0\n0 a\u00A01", Area::Automaton},
      {"\u0085@Transducer 0* 1\n0 a b 1", Area::Transducer}, {"\u00A0@Theta\na\u00A0t", Area::Theta},
      {"@Theta\na\u0085t\u205F", Area::Theta},
  };
  for (const auto& [text, area] : texts) {
    // Maps the server's area to the window's pattern list, so the same text is judged by both
    // sides for the same area.
    const QStringList& patterns = area == Area::Automaton    ? AUTOMATON_PATTERNS
                                  : area == Area::Transducer ? TRANSDUCER_PATTERNS
                                                             : THETA_PATTERNS;
    // acceptedForm's verdict must equal whether the window would show the text as Valid; Plain and
    // Bad both count as not accepted.
    QCOMPARE(vandrel::text_forms::acceptedForm(area, text.toStdString()),
             validateText(text, patterns) == TextLook::Valid);
  }
}

void ValidationTest::largeTextsAreJudgedInFull() {
  QString automaton = "@NFA 1 * 0";
  // Builds "@NFA 1 * 0" followed by 100000 lines "i a i+1": "\n0 a 1", "\n1 a 2" and so on up to
  // "\n99999 a 100000".
  for (int i = 0; i < 100000; ++i) automaton += QString("\n%1 a %2").arg(i).arg(i + 1);
  QCOMPARE(validateText(automaton, AUTOMATON_PATTERNS), TextLook::Valid);
  // One broken line at the very end turns the text plain, so the matcher reads the whole text
  // rather than accepting a valid prefix.
  QCOMPARE(validateText(automaton + "\n1 a", AUTOMATON_PATTERNS), TextLook::Plain);
  // 200000 copies of "(0+1)*" make 1,200,000 characters; a trailing " 1" must again turn the whole
  // expression plain.
  const QString expression = QString("(0+1)*").repeated(200000);
  QCOMPARE(validateText(expression, AUTOMATON_PATTERNS), TextLook::Valid);
  QCOMPARE(validateText(expression + " 1", AUTOMATON_PATTERNS), TextLook::Plain);
}

void ValidationTest::wholeNumbers() {
  // readWholeNumber trims blanks and accepts one sign.
  QCOMPARE(readWholeNumber(" 12 "), std::optional<std::int64_t>(12));
  QCOMPARE(readWholeNumber("+3"), std::optional<std::int64_t>(3));
  QCOMPARE(readWholeNumber("-1"), std::optional<std::int64_t>(-1));
  // Magnitudes beyond the 64-bit range are clamped to the type's maximum or minimum rather than
  // refused.
  QCOMPARE(readWholeNumber("99999999999999999999999"), std::optional<std::int64_t>(std::numeric_limits<std::int64_t>::max()));
  QCOMPARE(readWholeNumber("-99999999999999999999999"), std::optional<std::int64_t>(std::numeric_limits<std::int64_t>::min()));
  // Empty and blank texts, decimals, words, inner blanks, doubled signs, hex and exponents all
  // give no value.
  for (const char* text : {"", " ", "1.0", "abc", "1 2", "+-1", "0x10", "1e3"}) {
    QVERIFY2(!readWholeNumber(text).has_value(), text);
  }
}

void ValidationTest::reals() {
  // readReal accepts a leading dot, a sign, exponents, "inf" and "nan". Overflow gives infinity,
  // and an underflowing negative gives -0.0.
  QCOMPARE(readReal("0.01"), std::optional<double>(0.01));
  QCOMPARE(readReal(" .5 "), std::optional<double>(0.5));
  QCOMPARE(readReal("+1e-3"), std::optional<double>(0.001));
  QCOMPARE(readReal("7"), std::optional<double>(7.0));
  QCOMPARE(readReal("inf"), std::optional<double>(std::numeric_limits<double>::infinity()));
  QCOMPARE(readReal("1e999"), std::optional<double>(std::numeric_limits<double>::infinity()));
  QCOMPARE(readReal("-1e-999"), std::optional<double>(-0.0));
  // value() is taken before std::isnan, so the result must hold a value as well as be NaN.
  QVERIFY(std::isnan(readReal("nan").value()));
  // A decimal comma, a second dot, a doubled sign and a hexadecimal float are all refused.
  for (const char* text : {"", "1,5", "abc", "1.2.3", "--1", "0x1p3"}) QVERIFY2(!readReal(text).has_value(), text);
}

void ValidationTest::entryRules() {
  // The alphabet size accepts whole numbers in the checked range 2 to 10 but not "2.0". A positive
  // whole number refuses 0, while the displacement allows 0 but not -1.
  QVERIFY(validAlphabetSize("10"));
  QVERIFY(validAlphabetSize("2"));
  QVERIFY(!validAlphabetSize("11"));
  QVERIFY(!validAlphabetSize("1"));
  QVERIFY(!validAlphabetSize("2.0"));
  QVERIFY(validPositiveWhole("1"));
  QVERIFY(!validPositiveWhole("0"));
  QVERIFY(validDisplacement("0"));
  QVERIFY(!validDisplacement("-1"));
  // Epsilon accepts 0.01 and refuses 1, 0 and nan. The Dirichlet parameter accepts 2.001 and
  // refuses 1.
  QVERIFY(validEpsilon("0.01"));
  QVERIFY(!validEpsilon("1"));
  QVERIFY(!validEpsilon("0"));
  QVERIFY(!validEpsilon("nan"));
  QVERIFY(validDirichletT("2.001"));
  QVERIFY(!validDirichletT("1"));
}

void ValidationTest::timeLimit() {
  // Unlike readReal, readTimeLimit also refuses zero, negatives, the empty text and nan. Blanks
  // around a valid number are trimmed.
  for (const char* text : {"abc", "0", "-5", "", "nan"}) QVERIFY2(!readTimeLimit(text).has_value(), text);
  QCOMPARE(readTimeLimit("0.5"), std::optional<double>(0.5));
  QCOMPARE(readTimeLimit(" 60 "), std::optional<double>(60.0));
}

namespace {

// This file's own copy of the helper: it returns the written file's path, or an empty string when
// opening or writing falls short.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return file.fileName();
}

}  // namespace

void ValidationTest::loadingTextFiles() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // A CRLF file is returned exactly as read, carriage returns included, with ok set. Line ends are
  // normalised later by removeCommentsForValidation.
  const LoadedText text = readTextFile(writeBytes(dir, "nfa.txt", "@NFA 2 * 1\r\n1 a 2 # \xc3\xa4\n"));
  QVERIFY(text.ok);
  QCOMPARE(text.text, QString::fromUtf8("@NFA 2 * 1\r\n1 a 2 # \xc3\xa4\n"));
  // The three leading bytes written to bom.txt are not part of the returned text.
  const LoadedText bom = readTextFile(writeBytes(dir, "bom.txt", "\xef\xbb\xbf(0+1)*"));
  QCOMPARE(bom.text, QString("(0+1)*"));

  // Byte strings that are refused as text; the first ends in a NUL kept by the explicit length 13.
  // Each one must give ok false with BAD_FILE_ERROR as the text.
  const QByteArray notText[] = {QByteArray("@NFA 1\n0 a 1\0", 13), QByteArray("\xc3\x28 invalid"),
                                QByteArray("\x89PNG\r\n\x1a\n\xff\xfe")};
  for (const QByteArray& bytes : notText) {
    const LoadedText loaded = readTextFile(writeBytes(dir, "binary", bytes));
    QVERIFY(!loaded.ok);
    QCOMPARE(loaded.text, BAD_FILE_ERROR);
  }
  // A missing path gives UNREADABLE_FILE_ERROR rather than BAD_FILE_ERROR, and so does a folder.
  const LoadedText missing = readTextFile(dir.filePath("missing"));
  QVERIFY(!missing.ok);
  QCOMPARE(missing.text, UNREADABLE_FILE_ERROR);
  QCOMPARE(readTextFile(dir.path()).text, UNREADABLE_FILE_ERROR);  // a folder is no file
}

void ValidationTest::writingWholeFiles() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // resultFileName puts a slash before the name, so it is appended straight to a folder path, as
  // in the next line.
  QCOMPARE(resultFileName(1700000000), QString("/Vandrel-Result-1700000000"));

  const QString path = dir.path() + resultFileName(42);
  const QString words = QString::fromUtf8("000\n100\n\xc3\xa4\n");
  // The string is stored as UTF-8, byte for byte as toUtf8 gives it.
  QVERIFY(writeWholeFile(path, words));
  QFile written(path);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(written.readAll(), words.toUtf8());

  // A write into a missing folder fails and creates no folder on the way.
  QVERIFY(!writeWholeFile(dir.filePath("no-such-folder/result"), words));
  QVERIFY(!QFile::exists(dir.filePath("no-such-folder")));
  QVERIFY(!writeWholeFile(dir.path(), words));  // a folder cannot be replaced
  // After the failed writes, the folder holds only the one file written for 42.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Vandrel-Result-42"});
}

namespace {

// Reads a document from the docs folder under VANDREL_SOURCE_DIR as UTF-8. It returns an empty
// string when the file cannot be opened, which documentExamples_data reports as a failure.
QString documentText(const QString& name) {
  QFile file(QStringLiteral(VANDREL_SOURCE_DIR "/docs/") + name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The patterns of the area a fenced block's kind is pasted into.
QStringList patternsFor(const QString& kind) {
  // Only the start of the kind is tested, so "automaton-white" maps to the same list as
  // "automaton".
  if (kind.startsWith("automaton")) return AUTOMATON_PATTERNS;
  if (kind.startsWith("transducer")) return TRANSDUCER_PATTERNS;
  if (kind.startsWith("theta")) return THETA_PATTERNS;
  // Any other kind gives an empty list, which documentExamples reports as a block without a known
  // kind.
  return {};
}

}  // namespace

// Every fenced block of the documents says what it is: an example for an area
// (which must turn green), a form the documents say stays white ("-white"), or
// plain text. Inline expressions and trajectories must turn green too.
void ValidationTest::documentExamples_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("text");
  // Multiline and dot-all. It captures the fence's indentation, the info string after the opening
  // backticks, and the body up to the first line holding only a closing fence.
  static const QRegularExpression fenced(R"((?ms)^([ \t]*)```([^\n]*)\n(.*?)^[ \t]*```[ \t]*$)");
  static const QRegularExpression inlineCode(R"(`([^`\n]+)`)");
  // An inline expression is letters, digits, parentheses, +, * and ^, with at least one letter or
  // digit.
  static const QRegularExpression expression(R"(^[0-9A-Za-z()+*^]*[0-9A-Za-z][0-9A-Za-z()+*^]*$)");
  // An inline trajectory uses only 0, 1, parentheses, *, + and blanks, with at least one 0 or 1
  // and at least one * or +. Expressions are tried first, so "1*0*" goes to the automaton area.
  // "(1*0*) + (0*1*)" has blanks, fails the expression pattern and goes to the transducer area.
  static const QRegularExpression trajectory(R"(^(?=.*[01])[01()*+ ]*[*+][01()*+ ]*$)");
  for (const QString name : {"manual.md", "orvex-format.md"}) {
    QString text = documentText(name);
    QVERIFY2(!text.isEmpty(), qPrintable(name));
    int blocks = 0;
    for (const QRegularExpressionMatch& m : fenced.globalMatch(text)) {
      QString body = m.captured(3);
      // Removes the fence's own indentation from each body line, so a block indented inside a list
      // is judged as it would be pasted.
      body.replace(QRegularExpression("(?m)^" + QRegularExpression::escape(m.captured(1))), QString());
      QTest::addRow("%s block %d (%s)", qPrintable(name), ++blocks, qPrintable(m.captured(2))) << m.captured(2) << body;
    }
    // At least one fenced block must be found in each document.
    QVERIFY(blocks > 0);
    // Fenced blocks are removed before inline code is searched, so backticks inside them are not
    // taken as inline code.
    text.remove(fenced);
    for (const QRegularExpressionMatch& m : inlineCode.globalMatch(text)) {
      const QString code = m.captured(1);
      if (expression.match(code).hasMatch()) {
        QTest::addRow("%s: %s", qPrintable(name), qPrintable(code)) << "automaton" << code;
      } else if (trajectory.match(code).hasMatch()) {
        QTest::addRow("%s: %s", qPrintable(name), qPrintable(code)) << "transducer" << code;
      }
    }
  }
}

void ValidationTest::documentExamples() {
  QFETCH(QString, kind);
  QFETCH(QString, text);
  // Blocks marked "text" hold answers or outputs and are left unjudged.
  if (kind == "text") return;  // an answer or an output, not an input
  const QStringList patterns = patternsFor(kind);
  QVERIFY2(!patterns.isEmpty(), qPrintable("a block must say what it is, not \"" + kind + "\""));
  // A kind ending in "-white" must stay plain; every other known kind must turn valid.
  const TextLook expected = kind.endsWith("-white") ? TextLook::Plain : TextLook::Valid;
  QCOMPARE(validateText(text, patterns), expected);
}

QTEST_APPLESS_MAIN(ValidationTest)
#include "validation_test.moc"
