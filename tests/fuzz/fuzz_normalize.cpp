// Fuzz target: the cleaning of typed texts (comment removal, Grail
// conversion, exponent carets, the automaton-area and property-area paths).
//
// Each function either answers or refuses with its own failure kind and one of
// its documented sentences. No answer is longer than its cap: caret expansion
// stays within MAX_EXPANDED_LENGTH, and the other steps only ever shorten the
// text (the Grail heading excepted, by a few characters). Expanded text holds
// no caret, cleaned text no carriage return.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "fuzz_support.h"
#include "requests/expand_carets.h"
#include "requests/util.h"

namespace {

using vandrel::CaretError;
using vandrel::MAX_EXPANDED_LENGTH;

// "@NFA " and " * " and the line break after the heading.
constexpr std::size_t kGrailHeading = 16;

const std::set<std::string> kGrailMessages = {
    "Please enter the transducer in its own input area.",
    "The Grail string has an improper start state.",
    "The Grail string has an improper final state.",
    "The start state of the Grail string was not specified.",
    "The final state of the Grail string was not specified.",
};

void checkCaretMessage(const CaretError& failure) {
  const std::string message = failure.what();
  static const std::set<std::string> known = {
      "There was no matching left bracket.",
      "Could not find the number of repititions.",
      "There is nothing before the caret to repeat.",
      "The expanded text would be longer than " + std::to_string(MAX_EXPANDED_LENGTH) + " characters.",
  };
  fuzz::check(known.count(message) == 1, "undocumented caret failure: " + message);
}

void checkFormatMessage(const vandrel::util::IncorrectFormat& failure) {
  fuzz::check(kGrailMessages.count(failure.what()) == 1, std::string("undocumented format failure: ") + failure.what());
}

std::size_t capFor(std::size_t inputSize) { return std::max(inputSize + kGrailHeading, MAX_EXPANDED_LENGTH); }

void checkCarets(std::string_view text) {
  try {
    const std::string expanded = vandrel::expand_carets(text);
    fuzz::check(expanded.size() <= std::max(text.size(), MAX_EXPANDED_LENGTH), "caret expansion passed its cap");
    fuzz::check(expanded.find('^') == std::string::npos, "caret left after expansion: " + expanded.substr(0, 200));
  } catch (const CaretError& failure) {
    checkCaretMessage(failure);
  }
}

void checkComments(std::string_view text) {
  const std::string cleaned = vandrel::remove_comments(text);
  fuzz::check(cleaned.size() <= text.size(), "comment removal lengthened the text");
  fuzz::check(cleaned.find('\r') == std::string::npos, "carriage return left after comment removal");
}

void checkGrail(std::string_view text) {
  try {
    const std::string converted = vandrel::convertGrailToOrvex(text);
    fuzz::check(converted.size() <= text.size() + kGrailHeading, "Grail conversion lengthened the text too much");
    fuzz::check(converted.rfind("@NFA", 0) == 0, "Grail conversion without an @NFA heading");
  } catch (const vandrel::util::IncorrectFormat& failure) {
    checkFormatMessage(failure);
  }
}

void checkAutomatonArea(std::string_view text) {
  try {
    const std::string normalized = vandrel::parse_aut_str(text);
    fuzz::check(normalized.size() <= capFor(text.size()), "automaton text normalization passed its cap");
  } catch (const CaretError& failure) {
    checkCaretMessage(failure);
  } catch (const vandrel::util::IncorrectFormat& failure) {
    checkFormatMessage(failure);
  }
}

void checkPropertyArea(std::string_view text) {
  try {
    const auto normalized = vandrel::parse_transducer_string(std::string(text));
    fuzz::check(normalized.has_value(), "a given property text normalized to nothing");
    fuzz::check(normalized->t_str.size() <= std::max(text.size(), MAX_EXPANDED_LENGTH),
                "property text normalization passed its cap");
  } catch (const CaretError& failure) {
    checkCaretMessage(failure);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  try {
    fuzz::BoundedRun run(std::chrono::milliseconds(2000));
    checkComments(text);
    checkCarets(text);
    checkGrail(text);
    checkAutomatonArea(text);
    checkPropertyArea(text);
  } catch (const orvex::Interrupted&) {
  }
  return 0;
}
