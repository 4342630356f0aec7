// The note under an answer about an empty language. A satisfaction answer of
// "YES" is true of every property when the language holds no word, which a
// user who mistyped a final state would not guess; the note says so.
// Tested by tests/app/window_test.cpp.
#pragma once

#include <QString>

#include "requests/records.h"

namespace vandrel::gui {

inline const QString EMPTY_LANGUAGE_NOTE =
    QStringLiteral("Note: the language is empty; the automaton accepts no word.");

// Whether the answer is a result (not a refusal) of a question about the
// request's language: satisfaction, maximality or approximate maximality.
bool answersAboutTheLanguage(const RequestRecord& request, const ResultRecord& answer);

// Whether the request's automaton text reads, as the handlers read it, as an
// automaton that accepts no word. False when it does not read at all or
// reading it runs out of memory. Interruptible; run it off the window's thread.
bool languageIsEmpty(const RequestRecord& request);

}  // namespace vandrel::gui
