// The options of `vandrel serve`: where to listen, how many computations run
// at once and wait, and the caps every request runs under.
// Tested by tests/server/serve_options_test.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vandrel::server {

struct ServeOptions {
  std::string host = "127.0.0.1";  // loopback unless another address is asked for
  int port = 8080;                 // 0: any free port (tests)
  std::size_t workers = 1;         // computations at once; set to the cores by parseServeOptions
  std::size_t queue = 64;          // computations waiting for a worker; past it 503
  double maxTimeSeconds = 60;      // cap on every request's time limit, and the limit of one without
  std::optional<std::size_t> memoryLimit;   // bytes per computation; none: the CLI's default share
  std::size_t maxBody = std::size_t{16} * 1024 * 1024;  // largest request body
  std::optional<std::string> allowOrigin;   // the one origin allowed cross-origin access
  bool help = false;                        // --help: print the options and stop
};

// Reads the arguments after "serve". Throws cli::UnusableInput for an
// unknown option or a malformed value.
ServeOptions parseServeOptions(const std::vector<std::string>& args);

// The text of `vandrel serve --help`, ending with a line break.
std::string serveHelpText();

}  // namespace vandrel::server
