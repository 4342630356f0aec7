// vandrel-gui: builds the window, shows the Home page and runs the event loop
// until the window is closed. Nothing else is set up: no configuration, no
// files. Closing the window stops a running computation and ends the program.
// --help and --version print and exit before anything of Qt starts.
// Covered by tests/app/window_test.cpp (the window) and scripts/screenshots.sh.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/main_application.h"
#include "app/screenshot.h"
#include "requests/handlers.h"

int main(int argc, char* argv[]) {
  if (const auto output = vandrel::gui::printOnlyOutput(argc, argv)) {
    std::fputs(output->c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  QApplication app(argc, argv);
  // Both match the installed desktop entry (its file name on Wayland, its
  // StartupWMClass on X11), so desktops pair the window with its launcher.
  QGuiApplication::setDesktopFileName(QStringLiteral("vandrel"));
  QCoreApplication::setApplicationName(QStringLiteral("vandrel-gui"));
  vandrel::gui::MainApplication window;
  if (const auto grab = vandrel::gui::grabRequestFrom(QApplication::arguments())) {
    if (vandrel::gui::grabWindow(window, *grab)) return 0;
    std::fprintf(stderr, "vandrel-gui: could not save a picture of page %s\n", qPrintable(grab->page));
    return 1;
  }
  window.show();
  const int status = QApplication::exec();
  // A stopped computation ends within moments of its interruption; one that
  // does not must not run while static objects are destroyed.
  window.stopComputation();
  if (!window.waitForComputation(2.0) || !vandrel::wait_for_abandoned_computations(2.0)) std::quick_exit(status);
  return status;
}
