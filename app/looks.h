// The looks shared by the window's panels: the two signal colours, the solid
// panel frame, and painting a widget's background.
// Covered by tests/app/panels_test.cpp.
#pragma once

#include <QColor>
#include <QFrame>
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

}  // namespace vandrel::gui
