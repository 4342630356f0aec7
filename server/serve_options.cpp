// Reading `vandrel serve`'s options; sizes are read as --memory-limit reads them.
// Tested by tests/server/serve_options_test.cpp.
#include "server/serve_options.h"

#include <charconv>
#include <cmath>
#include <thread>

#include "cli/options.h"
#include "cli/unusable_input.h"

namespace vandrel::server {

namespace {

// Appended to every error message here; its leading space lets it follow the sentence's full stop.
const std::string kSeeHelp = " See vandrel serve --help.";

// More than any machine's cores or any sensible backlog: a typing slip.
constexpr std::size_t kMostAtOnce = 4096;

// Reads the whole value as an unsigned decimal count. from_chars takes no sign, space or '+', so
// "-1" and " 4" fail, and trailing text leaves end short: "8x" stops at 'x' and throws. Range is
// checked after parsing: "0" for --workers (least 1) throws, while "0" for --queue is allowed.
std::size_t countOf(const std::string& option, const std::string& value, std::size_t least) {
  std::size_t count = 0;
  const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), count);
  if (failure != std::errc() || end != value.data() + value.size() || count < least || count > kMostAtOnce) {
    throw cli::UnusableInput(option + " takes a whole number from " + std::to_string(least) + " to " +
                             std::to_string(kMostAtOnce) + "." + kSeeHelp);
  }
  return count;
}

// from_chars accepts "inf" and "nan", which isfinite rejects; "1e400" fails as out of range, and
// "0" or "-2" fail the > 0 test, while "0.5" passes.
double secondsOf(const std::string& option, const std::string& value) {
  double seconds = 0;
  const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (failure != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) || seconds <= 0) {
    throw cli::UnusableInput(option + " takes a number of seconds greater than 0." + kSeeHelp);
  }
  return seconds;
}

// "ADDR:PORT"; an IPv6 address goes in brackets: "[::1]:8080".
void readListen(const std::string& value, ServeOptions& options) {
  // The last colon splits host from port, so the colons inside an IPv6 address stay in the host:
  // "[::1]:8080" gives host "[::1]", then "::1" once the brackets are stripped, and port "8080".
  const std::size_t colon = value.rfind(':');
  std::string host = colon == std::string::npos ? "" : value.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string port = colon == std::string::npos ? "" : value.substr(colon + 1);
  // Port 0 passes, asking for any free port; an empty port fails from_chars and throws.
  int number = -1;
  const auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (host.empty() || failure != std::errc() || end != port.data() + port.size() || number < 0 || number > 65535) {
    throw cli::UnusableInput("--listen takes ADDRESS:PORT, as in 127.0.0.1:8080." + kSeeHelp);
  }
  options.host = host;
  options.port = number;
}

// Every option other than --help takes a value; the check comes before the value is read, so a
// misspelt option is named as unknown rather than as missing its value.
bool isValueOption(const std::string& option) {
  for (const char* known : {"--listen", "--workers", "--queue", "--max-time", "--memory-limit", "--max-body",
                            "--allow-origin"}) {
    if (option == known) return true;
  }
  return false;
}

}  // namespace

ServeOptions parseServeOptions(const std::vector<std::string>& args) {
  ServeOptions options;
  // hardware_concurrency may return 0 when the count is unknown, so at least one worker is kept; a
  // later --workers replaces this default.
  options.workers = std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::optional<std::string> value;
    // "--queue=8" splits into option and value; a value after '=' is used even when empty, so
    // "--allow-origin=" reaches its own error.
    if (const std::size_t equals = option.find('='); equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.resize(equals);
    }
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (!isValueOption(option)) throw cli::UnusableInput("Unknown option \"" + option + "\" for serve." + kSeeHelp);
    if (!value) {
      // Otherwise the next argument is taken as the value whatever it looks like: in "--queue
      // --workers", "--workers" becomes the queue's value and countOf throws.
      if (i + 1 >= args.size()) throw cli::UnusableInput(option + " needs a value." + kSeeHelp);
      value = args[++i];
    }
    // Each option overwrites its field, so when one is repeated the last occurrence wins.
    if (option == "--listen") {
      readListen(*value, options);
    } else if (option == "--workers") {
      options.workers = countOf(option, *value, 1);
    } else if (option == "--queue") {
      options.queue = countOf(option, *value, 0);
    } else if (option == "--max-time") {
      options.maxTimeSeconds = secondsOf(option, *value);
    } else if (option == "--memory-limit") {
      options.memoryLimit = cli::memorySize(option, *value);
    } else if (option == "--max-body") {
      options.maxBody = cli::memorySize(option, *value);
    } else if (option == "--allow-origin") {
      // The origin is echoed back as a response header, where a line break would end the header
      // early.
      if (value->empty() || value->find_first_of("\r\n") != std::string::npos) {
        throw cli::UnusableInput("--allow-origin takes one origin, as in https://example.org." + kSeeHelp);
      }
      options.allowOrigin = *value;
    }
  }
  return options;
}

// The defaults stated here match ServeOptions' initializers; a change to one needs the other.
std::string serveHelpText() {
  return R"(Usage: vandrel serve [options]

Answers requests over HTTP: the page at /, and the JSON API under /api/.
  --listen ADDR:PORT    where to listen (default 127.0.0.1:8080; any other
                        address, such as 0.0.0.0:8080, must be asked for).
  --workers N           computations at once (default: one per core).
  --queue N             computations waiting for a worker (default 64); past
                        it a request is answered 503 with Retry-After.
  --max-time S          cap on every request's time limit in seconds, and the
                        limit of a request without one (default 60).
  --memory-limit SIZE   memory each computation may hold (default: half the
                        machine's memory shared out among the workers).
  --max-body SIZE       largest request body (default 16M); larger is 413.
  --allow-origin ORIGIN the one origin whose pages may call the API.
  --help                this text.
)";
}

}  // namespace vandrel::server
