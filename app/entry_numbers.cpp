// Number entries. Parsing goes through std::from_chars, which ignores the
// process locale (Qt sets it from the environment, where the decimal point may
// be a comma), on the entry's text with surrounding blanks removed.
// Tested by tests/app/validation_test.cpp.
#include "app/entry_numbers.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace vandrel::gui {

namespace {

// The trimmed text as UTF-8 without a leading "+", or nullopt when a second
// sign follows the "+" (from_chars would take "+-1" as -1).
std::optional<std::string> numberChars(const QString& text) {
  std::string chars = text.trimmed().toStdString();
  if (!chars.empty() && chars.front() == '+') {
    chars.erase(0, 1);
    if (!chars.empty() && (chars.front() == '-' || chars.front() == '+')) return std::nullopt;
  }
  if (chars.empty()) return std::nullopt;
  return chars;
}

}  // namespace

std::optional<std::int64_t> readWholeNumber(const QString& text) {
  const std::optional<std::string> chars = numberChars(text);
  if (!chars) return std::nullopt;
  const char* begin = chars->data();
  const char* end = begin + chars->size();
  std::int64_t value = 0;
  const auto [stop, status] = std::from_chars(begin, end, value);
  if (stop != end) return std::nullopt;
  if (status == std::errc::result_out_of_range) {
    return chars->front() == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  if (status != std::errc()) return std::nullopt;
  return value;
}

std::optional<double> readReal(const QString& text) {
  const std::optional<std::string> chars = numberChars(text);
  if (!chars) return std::nullopt;
  const char* begin = chars->data();
  const char* end = begin + chars->size();
  double value = 0;
  const auto [stop, status] = std::from_chars(begin, end, value, std::chars_format::general);
  if (stop != end) return std::nullopt;
  // Out of range: from_chars leaves the value alone; the text is still a
  // number, an infinity when huge and a zero when tiny.
  if (status == std::errc::result_out_of_range) {
    const bool negative = chars->front() == '-';
    const std::size_t e = chars->find_first_of("eE");
    const bool tiny = e != std::string::npos && e + 1 < chars->size() && (*chars)[e + 1] == '-';
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
  }
  if (status != std::errc()) return std::nullopt;
  return value;
}

bool validAlphabetSize(const QString& text) {
  const auto s = readWholeNumber(text);
  return s && *s >= 2 && *s <= 10;
}

bool validPositiveWhole(const QString& text) {
  const auto n = readWholeNumber(text);
  return n && *n >= 1;
}

bool validEpsilon(const QString& text) {
  const auto e = readReal(text);
  return e && *e > 0 && *e < 1;
}

bool validDirichletT(const QString& text) {
  const auto t = readReal(text);
  return t && *t > 1;
}

bool validDisplacement(const QString& text) {
  const auto d = readWholeNumber(text);
  return d && *d >= 0;
}

std::optional<double> readTimeLimit(const QString& text) {
  const auto limit = readReal(text);
  if (limit && *limit > 0) return limit;
  return std::nullopt;
}

}  // namespace vandrel::gui
