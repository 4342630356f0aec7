// Fuzz target: the command line's option parser.
//
// The input is split at line breaks into arguments. Any arguments either make
// a command line or are refused with UnusableInput. A request built from
// options holds every request field, in the window's order, its texts
// trimmed; a memory limit is positive. Inputs naming an existing file are
// skipped: text options would read it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "cli/text_input.h"
#include "cli/unusable_input.h"
#include "fuzz_support.h"

namespace {

constexpr std::string_view kWindowOrder[] = {
    "question",   "automata_text", "epsilon",    "displacement",    "dirichletT",
    "property_type", "s_int",      "n_int",      "l_int",           "fixed_type",
    "theta_text", "transducer_text", "time_limit",
};

bool namesExistingPath(const std::string& text) {
  std::error_code failure;
  return !text.empty() && std::filesystem::exists(text, failure);
}

bool touchesFiles(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (namesExistingPath(arg)) return true;
    if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
      if (namesExistingPath(arg.substr(equals + 1))) return true;
    }
  }
  return false;
}

void checkRequest(const vandrel::RequestRecord& request) {
  const auto& fields = request.fields();
  fuzz::check(fields.size() == std::size(kWindowOrder), "a request from options lacks or adds fields");
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fuzz::check(fields[i].first == kWindowOrder[i], "request field " + fields[i].first + " out of the window's order");
    if (const auto* text = std::get_if<std::string>(&fields[i].second)) {
      fuzz::check(vandrel::cli::trimmed(*text) == *text, "text of " + fields[i].first + " is not trimmed");
      fuzz::check(vandrel::cli::isText(*text), "text of " + fields[i].first + " is not UTF-8 text");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (touchesFiles(args)) return 0;
  vandrel::cli::CommandLine line;
  try {
    line = vandrel::cli::parseCommandLine(args);
  } catch (const vandrel::cli::UnusableInput&) {
    return 0;
  }
  if (line.mode == vandrel::cli::Mode::Options) checkRequest(line.request);
  if (line.memoryLimit) fuzz::check(*line.memoryLimit > 0, "a memory limit of 0 was accepted");
  return 0;
}
