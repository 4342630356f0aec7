// UTF-8 aware splitting of texts into symbols.
// Tested by tests/library/common_test.cpp.
#include "common/symbols.h"

namespace orvex {

std::size_t symbolLengthAt(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 1;
  // Lead bytes F0–F4 announce four bytes, E0–EF three and C2–DF two; anything else counts as one
  // byte. For example, é is C3 A9, length 2.
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = lead <= 0xEF ? 3 : 1;
  } else if (lead >= 0xC2) {
    length = 2;
  }
  // A sequence cut off by the end of the text, or with a non-continuation byte inside, counts as
  // one byte. pos must lie inside text.
  if (pos + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

std::vector<std::string> symbolsOf(std::string_view text) {
  std::vector<std::string> symbols;
  symbols.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = symbolLengthAt(text, pos);
    symbols.emplace_back(text.substr(pos, length));
    pos += length;
  }
  return symbols;
}

}  // namespace orvex
