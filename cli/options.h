// The command line of `vandrel`: which mode it runs in (one JSON request, a
// batch of them, or one request built from options) and, for the options, the
// request record they describe, filled the way the window fills it.
// Tested by tests/cli/options_test.cpp and tests/cli/program_test.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "requests/records.h"

namespace vandrel::cli {

enum class Mode {
  Help,     // --help: print the help text
  Version,  // --version: print the version
  Single,   // FILE.json or -: one JSON request
  Batch,    // --batch FILE.jsonl or -: one JSON request per line
  Options,  // a request built from --question, --property and the rest
};

struct CommandLine {
  Mode mode = Mode::Help;
  std::string source;        // Single and Batch: the file name, "-" for standard input
  RequestRecord request;     // Options: every request field, in the window's order
  bool dumpRequest = false;  // print the request record instead of answering it
  std::optional<std::size_t> memoryLimit;  // bytes each request may hold; none: the default
  std::optional<std::size_t> maxInput;     // bytes a file, standard input or batch line may hold; none: see inputLimit
  std::optional<std::size_t> jobs;         // Batch: requests answered at once; none: one per core
  std::optional<std::string> drawFile;     // --draw: where the diagram of the request goes
};

// Reads the arguments (without the program name). Throws UnusableInput for an
// unknown option, a missing or malformed value, a file that cannot be read as
// text, or a combination of modes.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// A size in bytes as --memory-limit takes it: a positive whole number with
// an optional suffix K, M or G (any case; powers of 1024). Throws
// UnusableInput for anything else, a size of 0 and a size beyond the
// addressable range.
std::size_t memorySize(std::string_view option, std::string_view value);

// The most bytes one input (a file, standard input, a batch line) may hold:
// --max-input when given, else a quarter of the memory a request may hold
// (its text is copied and turned into automata within that budget), and never
// less than MAX_INPUT_BYTES.
std::size_t inputLimit(const CommandLine& line, std::size_t memoryPerRequest);

// Most requests --jobs lets a batch answer at once: each takes a thread (two
// under a time limit), so a count beyond any machine's cores is a typing slip.
inline constexpr std::size_t MAX_JOBS = 1024;

// The number of --jobs: a whole number from 1 to MAX_JOBS. Throws
// UnusableInput for anything else.
std::size_t jobCount(std::string_view option, std::string_view value);

// The text of --help and --version, each ending with a line break.
std::string helpText();
std::string versionText();

}  // namespace vandrel::cli
