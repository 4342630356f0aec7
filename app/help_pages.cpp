// Help pages: the shared texts of requests/help_texts.h laid out on a grid.
// Prose wraps across both columns; example labels keep their line breaks and
// use the fixed-width font, as they are meant to be typed.
// Tested by tests/app/window_test.cpp.
#include "app/help_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>

namespace vandrel::gui {

namespace {

// Pixel width of every wrapped prose label, so where its lines break does not follow the window's
// width.
constexpr int kWrapWidth = 777;

// Plain text, so a '<' in the help shows as typed and is never read as markup; selectable so
// examples can be copied.
QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

// The copy beside the program comes first, then the source tree's, and the first that is a file
// returns as a clean absolute path: a program in /opt/v/bin gives
// /opt/v/share/doc/vandrel/docs/orvex-format.md. If neither exists, the system path returns
// unchecked.
QString orvexFormatDocument(const QString& programFolder, const QString& sourceFolder) {
  const QString name = QStringLiteral("docs/orvex-format.md");
  const QStringList candidates{
      QDir(programFolder).filePath(QStringLiteral("../share/doc/vandrel/") + name),
      QDir(sourceFolder).filePath(name),
  };
  for (const QString& candidate : candidates) {
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
  }
  return QStringLiteral("/usr/share/doc/vandrel/") + name;
}

// The program folder needs a QCoreApplication to exist already; the source folder is fixed at
// build time.
QString orvexFormatDocument() {
  return orvexFormatDocument(QCoreApplication::applicationDirPath(), QStringLiteral(VANDREL_SOURCE_FOLDER));
}

// The page number selects the texts. The main text takes row 0, and each label goes to the row
// (and, for examples, the column) the page gives it.
InstructionFrame::InstructionFrame(int page, QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(2);
  auto* grid = new QGridLayout(this);
  grid->setColumnStretch(0, 1);
  grid->setAlignment(Qt::AlignTop);
  const help::Page texts = help::page(page, orvexFormatDocument().toStdString());
  mainText_ = addWrappedRow(0, QString::fromStdString(texts.mainText));
  for (const help::Label& label : texts.labels) {
    const QString text = QString::fromStdString(label.text);
    if (!label.example) {
      addWrappedRow(label.row, text);
    } else {
      addExample(label.row, label.column, text, label.centred ? Qt::AlignHCenter : Qt::AlignLeft);
    }
  }
}

// Relies on the layout being the grid made in the constructor; spanning columns 0 and 1 lets prose
// run above examples.
QLabel* InstructionFrame::addWrappedRow(int row, const QString& text) {
  QLabel* label = plainLabel(text, this);
  label->setWordWrap(true);
  label->setFixedWidth(kWrapWidth);
  static_cast<QGridLayout*>(layout())->addWidget(label, row, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// The alignment places text inside the label; the label itself sits left and top in its one cell.
QLabel* InstructionFrame::addExample(int row, int column, const QString& text, Qt::Alignment alignment) {
  QLabel* label = plainLabel(text, this);
  label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  label->setAlignment(alignment | Qt::AlignTop);
  static_cast<QGridLayout*>(layout())->addWidget(label, row, column, Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// Columns 0 to 5 stretch equally, so the examples of a row share the width evenly.
AutomataFormatFrame::AutomataFormatFrame(QWidget* parent) : InstructionFrame(2, parent) {
  auto* grid = static_cast<QGridLayout*>(layout());
  for (int column = 0; column <= 5; ++column) grid->setColumnStretch(column, 1);
}

TransducerFormatFrame::TransducerFormatFrame(QWidget* parent) : InstructionFrame(3, parent) {}

TrajectoryFormatFrame::TrajectoryFormatFrame(QWidget* parent) : InstructionFrame(4, parent) {}

AntimorphismFormatFrame::AntimorphismFormatFrame(QWidget* parent) : InstructionFrame(5, parent) {}

TechNoteFrame::TechNoteFrame(QWidget* parent) : InstructionFrame(6, parent) {}

CreditsFrame::CreditsFrame(QWidget* parent) : InstructionFrame(7, parent) {}

}  // namespace vandrel::gui
