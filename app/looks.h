// The looks shared by the window's panels: the two signal colours, the solid
// panel frame, painting a widget's background and text, and tight margins.
// Covered by tests/app/panels_test.cpp.
#pragma once

#include <QColor>
#include <QFrame>
#include <QLayout>
#include <QPalette>

namespace vandrel::gui {

inline constexpr const char* LIGHTGREEN = "#d5fc99";  // valid input
inline constexpr const char* LIGHTRED = "#ff7979";    // bad input, error results

// A panel of the window: solid relief, border width 2.
class PanelFrame : public QFrame {
 public:
  explicit PanelFrame(QWidget* parent = nullptr);
};

// Sets one background role of a widget, filling it when the role is the window's.
void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
// Sets a background role and the text role drawn on it together, so that a
// desktop theme's own text colour never lands on a colour set here.
void setColours(QWidget* widget, QPalette::ColorRole backgroundRole, const QColor& background,
                QPalette::ColorRole textRole, const QColor& text);

// Tight margins and spacing for a panel's layout, so that every combination
// of panels fits a laptop screen.
void tighten(QLayout* layout);

}  // namespace vandrel::gui
