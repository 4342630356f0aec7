// Shared looks of the window's panels. Covered by tests/app/panels_test.cpp.
#include "app/looks.h"

namespace vandrel::gui {

PanelFrame::PanelFrame(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(2);
}

void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
  // The Window role is only painted when the widget fills its background, so filling is switched
  // on for that role alone.
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

void setColours(QWidget* widget, QPalette::ColorRole backgroundRole, const QColor& background,
                QPalette::ColorRole textRole, const QColor& text) {
  // The text role goes in first; setBackground then reads this palette back, so the two settings
  // are kept together.
  QPalette palette = widget->palette();
  palette.setColor(textRole, text);
  widget->setPalette(palette);
  setBackground(widget, backgroundRole, background);
}

void tighten(QLayout* layout) {
  // The margins are 6 pixels at the sides and 3 at the top and bottom, with 3 pixels between
  // items.
  layout->setContentsMargins(6, 3, 6, 3);
  layout->setSpacing(3);
}

}  // namespace vandrel::gui
