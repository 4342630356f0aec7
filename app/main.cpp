// vandrel-gui: builds the window, shows the Home page and runs the event loop
// until the window is closed. Nothing else is set up: no configuration, no
// files. Closing the window ends the program; an abandoned computation ends
// with it.
#include <QApplication>
#include <cstdio>

#include "app/main_application.h"
#include "app/screenshot.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  vandrel::gui::MainApplication window;
  if (const auto grab = vandrel::gui::grabRequestFrom(QApplication::arguments())) {
    if (vandrel::gui::grabWindow(window, *grab)) return 0;
    std::fprintf(stderr, "vandrel-gui: could not save a picture of page %s\n", qPrintable(grab->page));
    return 1;
  }
  window.show();
  return QApplication::exec();
}
