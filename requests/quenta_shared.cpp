// Shared handler helpers: number reading for request values, the filter of
// failures that are no fault of the input, and the alphabet check between a
// language and a property.
// Tested by tests/requests/quenta_shared_test.cpp.
#include "requests/quenta_shared.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>

#include "common/interrupt.h"
#include "requests/util.h"

namespace vandrel {
namespace detail {
namespace {

// Reads the whole stripped text as a number. std::from_chars accepts no "+",
// so one leading "+" not followed by another sign is dropped first.
template <typename Number, typename... Format>
std::optional<Number> readNumber(std::string_view text, Format... format) {
  const std::string stripped = strip_blanks(text);
  std::string_view body(stripped);
  if (body.size() > 1 && body.front() == '+' && body[1] != '+' && body[1] != '-') body.remove_prefix(1);
  if (body.empty()) return std::nullopt;
  Number number{};
  const char* end = body.data() + body.size();
  const auto [ptr, error] = std::from_chars(body.data(), end, number, format...);
  if (error != std::errc() || ptr != end) return std::nullopt;
  return number;
}

}  // namespace

std::optional<std::int64_t> readWholeNumber(std::string_view text) { return readNumber<std::int64_t>(text); }

// Only finite values: "inf" and "nan" are no error bound or parameter.
std::optional<double> readReal(std::string_view text) {
  const std::optional<double> number = readNumber<double>(text, std::chars_format::general);
  if (number && !std::isfinite(*number)) return std::nullopt;
  return number;
}

}  // namespace detail

void rethrow_if_not_input_fault() {
  try {
    throw;
  } catch (const orvex::Interrupted&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // The input's fault: the caller answers with its refusal.
  }
}

bool is_subset(const std::set<std::string>& automatonSigma, const std::set<std::string>& propertySigma,
               bool plainTrajectoryProperty) {
  if (plainTrajectoryProperty) return true;
  return std::includes(propertySigma.begin(), propertySigma.end(), automatonSigma.begin(), automatonSigma.end());
}

}  // namespace vandrel
