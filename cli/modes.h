// The program's modes: one JSON request, a batch of JSON requests, one request
// built from options, help and version. Each writes its answers as JSON lines
// and gives the exit status.
// Tested by tests/cli/modes_test.cpp and tests/cli/program_test.cpp.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>

#include "cli/answer.h"
#include "cli/options.h"

namespace vandrel::cli {

struct Streams {
  std::istream& in;   // standard input, read for the source "-"
  std::ostream& out;  // answers, one JSON object per line
  std::ostream& err;  // warnings and the messages of unusable input
  bool errIsTerminal = false;  // `err` is a terminal: a batch shows its progress there
  bool outIsTerminal = false;  // `out` is a terminal: answers must not run into the progress line
};

// The requests a batch answers at once: --jobs, or one per core.
std::size_t batchJobs(const CommandLine& line);

// The memory each request may hold: --memory-limit, or the default limit,
// shared out among the jobs of a batch so that together they hold no more
// than one request alone may.
std::size_t memoryLimitPerRequest(const CommandLine& line, std::size_t defaultLimit);

// Runs the mode of the command line and gives the exit status. Throws
// UnusableInput when the request file cannot be used at all.
int runCommandLine(const CommandLine& line, const Responder& respond, Streams streams);

}  // namespace vandrel::cli
