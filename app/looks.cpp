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
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

}  // namespace vandrel::gui
