// The hidden "--grab PAGE FILE" mode of vandrel-gui, used by
// scripts/screenshots.sh: it sets up a page, saves a picture of the window as
// PNG and quits. Page "home" submits a sample satisfaction request first,
// page "theta" a satisfaction request with the tallest set of panels.
// Covered by scripts/screenshots.sh.
#pragma once

#include <QStringList>
#include <optional>

namespace vandrel::gui {

class MainApplication;

struct GrabRequest {
  QString page;  // "home", "theta", "diagram" (the sample answer's diagram window) or a page number 1 to 7
  QString file;  // where the PNG goes
};

// The grab request in the arguments, if any.
std::optional<GrabRequest> grabRequestFrom(const QStringList& arguments);

// Sets the window up for the page and saves its picture; false on failure.
bool grabWindow(MainApplication& window, const GrabRequest& request);

}  // namespace vandrel::gui
