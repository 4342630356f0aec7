// Live validation of the text areas. The patterns are compiled once each
// (PCRE2 through QRegularExpression) and tried anchored at offset 0, which is
// how a match "at the start of the text" reads for the Grail pattern's second,
// unanchored alternative too.
// Tested by tests/app/validation_test.cpp.
#include "app/validation.h"

#include <QHash>
#include <QRegularExpression>

namespace vandrel::gui {

namespace {

const QRegularExpression& compiled(const QString& pattern) {
  // The six patterns are fixed texts, so the cache stays tiny.
  thread_local QHash<QString, QRegularExpression> cache;
  auto it = cache.find(pattern);
  if (it == cache.end()) {
    it = cache.insert(pattern, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
  }
  return *it;
}

}  // namespace

QString removeCommentsForValidation(const QString& text) {
  static const QRegularExpression commentLine(QStringLiteral("\n#[^\n]+\n"));
  static const QRegularExpression remark(QStringLiteral("#[^\n]*"));
  QString cleaned = text;
  cleaned.remove(QChar('\r'));
  cleaned.replace(commentLine, QStringLiteral("\n"));
  cleaned.remove(remark);
  return cleaned.trimmed();
}

bool matchesAtStart(const QString& pattern, const QString& text) {
  const QRegularExpressionMatch match =
      compiled(pattern).match(text, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
  return match.hasMatch();
}

TextLook validateText(const QString& text, const QStringList& patterns) {
  if (text == BAD_FILE_ERROR) return TextLook::Bad;
  const QString cleaned = removeCommentsForValidation(text);
  for (const QString& pattern : patterns) {
    if (matchesAtStart(pattern, cleaned)) return TextLook::Valid;
  }
  return TextLook::Plain;
}

}  // namespace vandrel::gui
