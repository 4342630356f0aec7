// The page's files, built into the program (generated from server/page/ by
// embed_page.cmake), so the server reads no file at run time.
#pragma once

#include <string_view>

namespace vandrel::server {

struct PageAsset {
  std::string_view path;         // as requested: "/", "/app.js"
  std::string_view contentType;  // with charset for texts
  std::string_view body;
};

// The asset served at `path`, or null.
const PageAsset* findPageAsset(std::string_view path);

}  // namespace vandrel::server
