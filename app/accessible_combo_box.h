// What assistive technology sees of the window's drop-down lists. Qt's own
// description of a read-only list on Linux gives the current entry as its
// name, so a screen reader announced "-Please Select-" rather than the
// question the list asks; this one gives the list's accessible name (its
// caption) as the name and the current entry as the value, and keeps the
// list's popup and its actions.
// Tested by tests/app/window_test.cpp.
#pragma once

namespace vandrel::gui {

// Makes Qt describe every CenteredComboBox this way; safe to call repeatedly.
void describeDropDownListsByCaption();

}  // namespace vandrel::gui
