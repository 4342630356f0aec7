// The catalogue of requests/catalogue.h as JSON, for the page: questions,
// property kinds and fixed kinds with their numbers, words, captions and
// panels, and the starting values. The page spells none of these itself.
// Tested by tests/server/server_test.cpp.
#pragma once

#include <string>

namespace vandrel::server {

std::string catalogueJson();

}  // namespace vandrel::server
