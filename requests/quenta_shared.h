// Helpers shared by the question handlers: the failure raised when no
// automaton or property can be built, tolerant conversion of request values,
// and the alphabet check between a language and a property.
// Tested by tests/requests/quenta_shared_test.cpp.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace vandrel {

namespace quenta_shared {
// No automaton or trajectory could be built from a normalized text. Distinct
// from util::IncorrectFormat: catching one does not catch the other.
class IncorrectFormat : public std::runtime_error {
 public:
  explicit IncorrectFormat(const std::string& message = {}) : std::runtime_error(message) {}
};
}  // namespace quenta_shared

// Call inside a handler of std::exception: rethrows the failure being handled
// when it is no fault of the input (an interruption, or memory that ran out),
// so that a "cannot read this" refusal never hides it.
void rethrow_if_not_input_fault();

namespace detail {
// The whole number a text spells (blanks around it allowed), if it spells one
// that fits.
std::optional<std::int64_t> readWholeNumber(std::string_view text);
// The real a text spells (blanks around it allowed), if it spells one.
std::optional<double> readReal(std::string_view text);

template <typename T>
inline constexpr bool isOptional = false;
template <typename T>
inline constexpr bool isOptional<std::optional<T>> = true;
template <typename T>
inline constexpr bool isVariant = false;
template <typename... T>
inline constexpr bool isVariant<std::variant<T...>> = true;
}  // namespace detail

// The value converted to the type of `fallback` (use a real fallback for
// reals, a whole-number one for whole numbers), or `fallback` when the value
// is missing or has the wrong form. A real becomes a whole number by
// truncation toward zero; a text must read as a number of the target type.
// Accepts numbers, truth values, texts, and optionals and variants of them.
template <typename Target, typename Value>
  requires std::is_arithmetic_v<Target> && (!std::same_as<Target, bool>)
Target convertToCorrectType(const Value& value, Target fallback) {
  using V = std::remove_cvref_t<Value>;
  if constexpr (std::same_as<V, std::nullopt_t> || std::same_as<V, std::monostate>) {
    return fallback;
  } else if constexpr (detail::isOptional<V>) {
    return value ? convertToCorrectType(*value, fallback) : fallback;
  } else if constexpr (detail::isVariant<V>) {
    return std::visit([&](const auto& held) { return convertToCorrectType(held, fallback); }, value);
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    const std::string_view text(value);
    if constexpr (std::is_integral_v<Target>) {
      const auto number = detail::readWholeNumber(text);
      return number ? convertToCorrectType(*number, fallback) : fallback;
    } else {
      const auto number = detail::readReal(text);
      return number ? static_cast<Target>(*number) : fallback;
    }
  } else if constexpr (std::same_as<V, bool>) {
    return static_cast<Target>(value ? 1 : 0);
  } else if constexpr (std::is_integral_v<V>) {
    if constexpr (std::is_integral_v<Target>) {
      return std::in_range<Target>(value) ? static_cast<Target>(value) : fallback;
    } else {
      return static_cast<Target>(value);
    }
  } else if constexpr (std::is_floating_point_v<V>) {
    if constexpr (std::is_integral_v<Target>) {
      // Range-check before converting, since an out-of-range conversion is
      // undefined; NaN fails both comparisons. The cast truncates toward zero.
      if (!(value >= static_cast<V>(std::numeric_limits<std::int64_t>::min()) &&
            value < static_cast<V>(std::numeric_limits<std::int64_t>::max()))) {
        return fallback;
      }
      return convertToCorrectType(static_cast<std::int64_t>(value), fallback);
    } else {
      return static_cast<Target>(value);
    }
  } else {
    static_assert(!sizeof(V), "convertToCorrectType: unsupported value type");
  }
}

// Whether a language over `automatonSigma` fits a property over
// `propertySigma`: always for a plain trajectory property (its transducer is
// built over the language's alphabet), otherwise when the first alphabet is
// contained in the second.
bool is_subset(const std::set<std::string>& automatonSigma, const std::set<std::string>& propertySigma,
               bool plainTrajectoryProperty);

}  // namespace vandrel
