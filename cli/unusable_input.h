// The one failure of the command line's own making: input it cannot turn into
// a request (not JSON, not an object, not text, too large, too deep, a bad
// option). main reports it on standard error with exit status 2; a batch turns
// it into an error record for the offending line.
// Tested by tests/cli/program_test.cpp and tests/cli/json_request_test.cpp.
#pragma once

#include <stdexcept>
#include <string>

namespace vandrel::cli {

class UnusableInput : public std::runtime_error {
 public:
  // `message` is one sentence without the "Error: " prefix the reporters add.
  explicit UnusableInput(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vandrel::cli
