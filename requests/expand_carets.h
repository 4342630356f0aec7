// Expansion of exponent carets in typed expressions: (0+1)^3 becomes
// (0+1)(0+1)(0+1).
//
// A caret repeats the unit just before it, a single character or the bracket
// group closed by a ")" there, as often as the whole number after it says.
// Tested by tests/requests/expand_carets_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vandrel {

// A caret that cannot be expanded. It is an invalid-value failure, the kind a
// failed number conversion raises, so handlers catch it as std::invalid_argument.
class CaretError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The longest text a caret expansion may produce: a larger one fails before it
// is built, instead of exhausting memory on a count such as a^999999999.
inline constexpr std::size_t MAX_EXPANDED_LENGTH = 1'000'000;

// The text with every caret expanded, leftmost first. Throws CaretError.
std::string expand_carets(std::string_view aut_str);

// A repetition count read after a caret.
struct RepetitionCount {
  std::int64_t count;  // the number read; magnitudes beyond int64 saturate
  std::size_t end;     // position just after the count and its trailing blanks
};

// Reads the count starting at `start`: optional blanks, an optional sign,
// decimal digits, optional blanks, as long a run as reads as a number.
// Throws CaretError when no number is there or when `start` is negative.
RepetitionCount find_repetition_count(std::string_view text, std::ptrdiff_t start);

}  // namespace vandrel
