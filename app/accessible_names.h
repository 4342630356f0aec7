// Names inputs after the captions a sighted user reads beside them, so a
// screen reader announces "Time Limit in Seconds" rather than "60", and a
// drop-down list by its question rather than by its current entry.
// Tested by tests/app/window_test.cpp.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace vandrel::gui {

// The caption's text as a name: mnemonic marks and a closing colon left out.
QString nameFromCaption(const QString& caption);

// Gives the input the caption's name and makes the caption its buddy.
void nameAfterCaption(QWidget* input, QLabel* caption);

}  // namespace vandrel::gui
