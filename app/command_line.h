// The options vandrel-gui answers without opening its window: --help and
// --version print and exit, so they work without a display too. Every other
// argument is left to Qt (-platform, -style) and to the screenshot mode.
// Tested by tests/app/CMakeLists.txt (the program run with each option).
#pragma once

#include <optional>
#include <string>

namespace vandrel::gui {

// What to print for an option that prints and exits; none when the window
// should open.
std::optional<std::string> printOnlyOutput(int argc, const char* const argv[]);

}  // namespace vandrel::gui
