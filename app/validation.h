// Live validation of the window's text areas, usable without a window: the
// validation patterns, the comment removal that runs before them, and the look
// a text earns. Qt Core only.
// Tested by tests/app/validation_test.cpp.
#pragma once

#include <QString>
#include <QStringList>

#include "requests/text_forms.h"

namespace vandrel::gui {

// Shown in a text area whose loaded file is not text.
inline const QString BAD_FILE_ERROR = QStringLiteral("Error: Not a text file.");

// The accepted forms, tried at the start of the text, letter case ignored;
// every front end shares them.
inline const QString REGEX_PATTERN = QString::fromUtf8(text_forms::kRegexPattern);
inline const QString GRAIL_PATTERN = QString::fromUtf8(text_forms::kGrailPattern);
inline const QString ORVEX_PATTERN = QString::fromUtf8(text_forms::kOrvexPattern);
inline const QString TRANS_PATTERN = QString::fromUtf8(text_forms::kTransducerPattern);
inline const QString TRAJ_PATTERN = QString::fromUtf8(text_forms::kTrajectoryPattern);
inline const QString THETA_PATTERN = QString::fromUtf8(text_forms::kThetaPattern);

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
