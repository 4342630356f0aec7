// Live validation of the window's text areas, usable without a window: the
// validation patterns, the comment removal that runs before them, and the look
// a text earns. Qt Core only.
// Tested by tests/app/validation_test.cpp.
#pragma once

#include <QString>
#include <QStringList>

namespace vandrel::gui {

// Shown in a text area whose loaded file is not text.
inline const QString BAD_FILE_ERROR = QStringLiteral("Error: Not a text file.");

// The accepted forms, tried at the start of the text, letter case ignored.
inline const QString REGEX_PATTERN = QStringLiteral(R"(^(?:[0-9A-Za-z()+*^]|@epsilon)+$)");
inline const QString GRAIL_PATTERN = QStringLiteral(
    R"(^(?:\(START\) +\|- +\d+)|(?:(?:\r?\n\d+ +(?:[0-9A-Za-z]|@epsilon) +\d)|(?:\r?\n\d+ +-\| +\(FINAL\)))+$)");
inline const QString ORVEX_PATTERN =
    QStringLiteral(R"(^@[ND]FA(?: +(\d+|\*))+(?:\r?\n\d+ +(?:[0-9A-Za-z]|@epsilon) +\d+)+$)");
inline const QString TRANS_PATTERN = QStringLiteral(
    R"(^(?:(@InputAltering|@ErrorDetecting|@ErrorCorrecting)\r?\n)?@Transducer(?: \d+|\*)+(?:\r?\n\d+ +(?:[0-9A-Za-z]|@epsilon) +(?:@epsilon|[0-9A-Za-z]) +\d+)+$)");
inline const QString TRAJ_PATTERN = QStringLiteral(R"(^[01*+)( ]+$)");
inline const QString THETA_PATTERN = QStringLiteral(R"(^@Theta\r?(?:\n[A-Za-z0-9]\s+[A-Za-z0-9])+$)");

// The patterns of each text area, in the order they are tried.
inline const QStringList AUTOMATON_PATTERNS{REGEX_PATTERN, GRAIL_PATTERN, ORVEX_PATTERN};
inline const QStringList TRANSDUCER_PATTERNS{TRANS_PATTERN, TRAJ_PATTERN};
inline const QStringList THETA_PATTERNS{THETA_PATTERN};

// The look of a text area after validation.
enum class TextLook { Plain, Valid, Bad };

// Carriage returns go, comment lines and "#" remarks go, then surrounding
// blanks and line breaks.
QString removeCommentsForValidation(const QString& text);

// Whether the pattern matches at the start of the text (case ignored; "$" also
// before a final line break). A match the engine gives up on counts as none.
bool matchesAtStart(const QString& pattern, const QString& text);

// The look of a text area holding `text`: Bad for the bad-file text, Valid when
// a pattern accepts the text without its comments, Plain otherwise.
TextLook validateText(const QString& text, const QStringList& patterns);

}  // namespace vandrel::gui
