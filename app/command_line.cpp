// Print-only options of vandrel-gui. Tested by tests/app/CMakeLists.txt.
#include "app/command_line.h"

#include <string_view>

namespace vandrel::gui {

namespace {

// Returned whole for --help and -h, ending in a newline like the version line.
constexpr std::string_view kHelp =
    "Usage: vandrel-gui [--help | --version]\n"
    "Opens the window \"Vandrel Local Version\", which decides code properties of\n"
    "regular languages: satisfaction, maximality, construction and approximate\n"
    "maximality. Everything is chosen in the window.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "The manual is /usr/share/doc/vandrel/docs/manual.md; vandrel(1) answers the\n"
    "same requests on the command line.\n";

}  // namespace

// Scans from argv[1], since argv[0] is the program. The first print-only option wins and other
// arguments are skipped, so "-style fusion --version -h" prints the version.
std::optional<std::string> printOnlyOutput(int argc, const char* const argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") return std::string(kHelp);
    if (option == "--version") return std::string("vandrel-gui ") + VANDREL_VERSION + "\n";
  }
  // No print-only option among the arguments, including when argc is 1.
  return std::nullopt;
}

}  // namespace vandrel::gui
