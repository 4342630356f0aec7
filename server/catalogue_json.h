// The catalogue of requests/catalogue.h as JSON, for the page: questions,
// property kinds and fixed kinds with their numbers, words, captions and
// panels, and the starting values; and the window's help pages. The page
// spells none of these itself.
// Tested by tests/server/server_test.cpp.
#pragma once

#include <string>
#include <string_view>

namespace vandrel::server {

std::string catalogueJson();

// The help pages of the window, in its order, with the shared texts;
// `formatDocument` is the address of the Orvex format's full description.
std::string helpJson(std::string_view formatDocument);

}  // namespace vandrel::server
