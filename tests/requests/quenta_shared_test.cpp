// Shared handler helpers: the two distinct IncorrectFormat kinds, tolerant
// value conversion and the alphabet check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "common/budget.h"
#include "common/interrupt.h"
#include "requests/expand_carets.h"
#include "requests/quenta_shared.h"
#include "requests/util.h"

namespace vandrel {
namespace {

// Neither IncorrectFormat type derives from the other or from std::invalid_argument. So a handler
// for one kind never catches the other, and an invalid_argument handler catches neither.
static_assert(!std::is_base_of_v<util::IncorrectFormat, quenta_shared::IncorrectFormat>);
static_assert(!std::is_base_of_v<quenta_shared::IncorrectFormat, util::IncorrectFormat>);
static_assert(!std::is_base_of_v<std::invalid_argument, util::IncorrectFormat>);
static_assert(!std::is_base_of_v<std::invalid_argument, quenta_shared::IncorrectFormat>);

// A util::IncorrectFormat passes through a handler for quenta_shared::IncorrectFormat, which shows
// the two kinds are kept apart at run time too.
TEST(IncorrectFormat, CatchingOneKindLetsTheOtherThrough) {
  const auto throwUtil = [] {
    try {
      throw util::IncorrectFormat("Please enter the transducer in its own input area.");
    } catch (const quenta_shared::IncorrectFormat&) {
      ADD_FAILURE() << "caught by the other kind";
    }
  };
  EXPECT_THROW(throwUtil(), util::IncorrectFormat);
  // A default-built quenta_shared::IncorrectFormat carries an empty message.
  EXPECT_STREQ(quenta_shared::IncorrectFormat().what(), "");
  EXPECT_STREQ(quenta_shared::IncorrectFormat("could not build automaton").what(), "could not build automaton");
}

// The kind of value a request field may hold.
using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// refusalFor imitates a handler's catch-all: each caught exception first goes to
// rethrow_if_not_input_fault. Input faults such as invalid_argument and IncorrectFormat come back
// as a refusal. Interrupted, MemoryBudgetExceeded and bad_alloc escape to the caller.
TEST(RethrowIfNotInputFault, LetsInterruptionAndMemoryThrough) {
  // What a handler's "cannot read this" catch does with each failure.
  const auto refusalFor = [](const std::function<void()>& fail) -> std::string {
    try {
      fail();
    } catch (const std::exception&) {
      rethrow_if_not_input_fault();
      return "refused";
    }
    return "no failure";
  };
  EXPECT_EQ(refusalFor([] { throw std::invalid_argument("bad text"); }), "refused");
  EXPECT_EQ(refusalFor([] { throw quenta_shared::IncorrectFormat("could not build automaton"); }), "refused");
  EXPECT_THROW(refusalFor([] { throw orvex::Interrupted(); }), orvex::Interrupted);
  EXPECT_THROW(refusalFor([] { throw orvex::MemoryBudgetExceeded(); }), orvex::MemoryBudgetExceeded);
  EXPECT_THROW(refusalFor([] { throw std::bad_alloc(); }), std::bad_alloc);
}

// The fallback's type sets the target type. With an int fallback, a string must be one signed
// whole number with only surrounding blanks, so " +7 \n" gives 7. An empty string, "12.5", "1 2",
// "++3" or a value too large for the target gives the fallback.
TEST(ConvertToCorrectType, WholeNumbersFallBackOnWrongForms) {
  EXPECT_EQ(convertToCorrectType(std::optional<std::string>(), -1), -1);
  EXPECT_EQ(convertToCorrectType(std::string("x"), -1), -1);
  EXPECT_EQ(convertToCorrectType(std::string(""), -1), -1);
  EXPECT_EQ(convertToCorrectType(std::string("12.5"), -1), -1);
  EXPECT_EQ(convertToCorrectType(std::string("1 2"), -1), -1);
  EXPECT_EQ(convertToCorrectType(std::string("++3"), -1), -1);
  EXPECT_EQ(convertToCorrectType(std::string("99999999999999999999"), std::int64_t{-1}), -1);
  EXPECT_EQ(convertToCorrectType(std::string("12"), -1), 12);
  EXPECT_EQ(convertToCorrectType(std::string(" +7 \n"), -1), 7);
  EXPECT_EQ(convertToCorrectType(std::string("-4"), -1), -4);
  EXPECT_EQ(convertToCorrectType("5", -1), 5);
}

// Reals are truncated toward zero, so 3.9 gives 3 and -3.9 gives -3. NaN, infinity and values
// outside the target range, such as 1e30 or 2^40 for an int, give the fallback. true converts to
// 1.
TEST(ConvertToCorrectType, RealsTruncateTowardZeroWhenWholeNumbersAreWanted) {
  EXPECT_EQ(convertToCorrectType(3.9, -1), 3);
  EXPECT_EQ(convertToCorrectType(-3.9, 0), -3);
  EXPECT_EQ(convertToCorrectType(std::nan(""), -1), -1);
  EXPECT_EQ(convertToCorrectType(1e30, std::int64_t{-1}), -1);
  EXPECT_EQ(convertToCorrectType(std::numeric_limits<double>::infinity(), -1), -1);
  EXPECT_EQ(convertToCorrectType(std::int64_t{1} << 40, -1), -1);  // does not fit an int
  EXPECT_EQ(convertToCorrectType(true, -1), 1);
}

// With a double fallback, a leading dot, a sign, an exponent and whole-number strings are all
// read. A comma is not a decimal separator, so "1,5" gives the fallback. The spellings of infinity
// and NaN are refused.
TEST(ConvertToCorrectType, RealTarget) {
  EXPECT_DOUBLE_EQ(convertToCorrectType(std::string("0.01"), -1.0), 0.01);
  EXPECT_DOUBLE_EQ(convertToCorrectType(std::string(" .5"), -1.0), 0.5);
  EXPECT_DOUBLE_EQ(convertToCorrectType(std::string("+2e-3"), -1.0), 0.002);
  EXPECT_DOUBLE_EQ(convertToCorrectType(std::string("12"), -1.0), 12.0);
  EXPECT_DOUBLE_EQ(convertToCorrectType(std::int64_t{3}, -1.0), 3.0);
  EXPECT_DOUBLE_EQ(convertToCorrectType(std::string("1,5"), -1.0), -1.0);
  for (const char* notFinite : {"inf", "-inf", "nan", "infinity"}) {
    EXPECT_DOUBLE_EQ(convertToCorrectType(std::string(notFinite), -1.0), -1.0) << notFinite;
  }
  EXPECT_DOUBLE_EQ(convertToCorrectType(std::nullopt, 2.0), 2.0);
}

// A field variant converts as its held alternative would on its own, so 4.7 gives 4 and "nine"
// gives the fallback. An empty variant or an empty optional also gives the fallback.
TEST(ConvertToCorrectType, RequestFieldVariants) {
  EXPECT_EQ(convertToCorrectType(FieldValue{}, -1), -1);
  EXPECT_EQ(convertToCorrectType(FieldValue{std::int64_t{4}}, -1), 4);
  EXPECT_EQ(convertToCorrectType(FieldValue{4.7}, -1), 4);
  EXPECT_EQ(convertToCorrectType(FieldValue{std::string("9")}, -1), 9);
  EXPECT_EQ(convertToCorrectType(FieldValue{std::string("nine")}, -1), -1);
  EXPECT_EQ(convertToCorrectType(std::optional<FieldValue>{}, -1), -1);
  EXPECT_DOUBLE_EQ(convertToCorrectType(std::optional<FieldValue>{FieldValue{std::int64_t{2}}}, 0.0), 2.0);
}

// With the flag false, the result is true exactly when the first set lies within the second. So an
// empty first set always fits, and a non-empty set never fits into an empty one.
TEST(IsSubset, AutomatonAlphabetMustLieInThePropertyAlphabet) {
  const std::set<std::string> a{"a"};
  const std::set<std::string> ab{"a", "b"};
  EXPECT_FALSE(is_subset(ab, a, false));
  EXPECT_TRUE(is_subset(a, ab, false));
  EXPECT_TRUE(is_subset(ab, ab, false));
  EXPECT_TRUE(is_subset({}, a, false));
  EXPECT_FALSE(is_subset(a, {}, false));
}

// With the flag true, the sets are not compared at all: even {"x"} fits into the empty set.
TEST(IsSubset, PlainTrajectoryPropertyAlwaysFits) {
  EXPECT_TRUE(is_subset({"a", "b"}, {"a"}, true));
  EXPECT_TRUE(is_subset({"x"}, {}, true));
}

}  // namespace
}  // namespace vandrel
