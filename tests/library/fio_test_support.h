// Shared helper of the text-format suites: reading a text that must hold
// exactly one object.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <variant>

#include "fio/fio.h"

namespace orvex::fio_testing {

// The one object of the text; a test failure and null when the text holds
// another number of objects.
inline std::shared_ptr<FA> readSingle(std::string_view text) {
  ReadResult result = readOneFromString(text);
  if (!std::holds_alternative<std::shared_ptr<FA>>(result)) {
    ADD_FAILURE() << "expected one object from:\n" << text;
    return nullptr;
  }
  return std::get<std::shared_ptr<FA>>(result);
}

}  // namespace orvex::fio_testing
