// Automaton and property construction from normalized texts: the object-text
// reader first, the regular-expression route when the text is not an object
// text. Tested by tests/requests/quenta_shared_build_test.cpp.
#include "requests/quenta_shared_build.h"

#include <optional>
#include <cctype>

#include "common/text_errors.h"
#include "reex/reex.h"
#include "requests/catalogue.h"
#include "requests/quenta_shared.h"
#include "requests/util.h"
#include "transducers/transducers.h"

namespace vandrel {

namespace {

// The trimmed text as the reader gets it. The reader takes the end of the
// text as the end of its last line, exactly as a line break appended there,
// so the text, which may be megabytes long, is read in place without a copy.
orvex::ReadResult readObjectText(std::string_view text) {
  return orvex::readOneFromString(strip_blanks_view(text));
}

// A plain list of words takes the fast road, everything else the parser.
std::shared_ptr<orvex::FA> expressionAutomaton(std::string_view text) {
  const std::string_view trimmed = strip_blanks_view(text);
  if (auto list = orvex::wordListAutomaton(trimmed)) return list;
  return orvex::str2regexp(trimmed)->toNFA();
}

// The fixed kind a request field names: its number (3.0 from a JSON request
// too), the number as one digit of text, or the kind's upper-case name.
std::optional<catalogue::Fixed> fixedKind(const Value& fixed_type) {
  if (const auto* number = std::get_if<std::int64_t>(&fixed_type)) return catalogue::fixedOf(*number);
  if (const auto* real = std::get_if<double>(&fixed_type)) {
    for (const catalogue::FixedEntry& entry : catalogue::kFixedKinds) {
      if (*real == static_cast<double>(catalogue::number(entry.fixed))) return entry.fixed;
    }
    return std::nullopt;
  }
  const auto* text = std::get_if<std::string>(&fixed_type);
  if (text == nullptr) return std::nullopt;
  const std::string trimmed = strip_blanks(*text);
  for (const catalogue::FixedEntry& entry : catalogue::kFixedKinds) {
    if (trimmed == entry.name || trimmed == std::to_string(catalogue::number(entry.fixed))) return entry.fixed;
  }
  return std::nullopt;
}

}  // namespace

orvex::ReadResult construct_automaton(std::string_view aut_str) {
  try {
    return readObjectText(aut_str);
  } catch (const orvex::TextSyntaxError&) {
    // Not an object text: try it as a regular expression below.
  }
  try {
    return expressionAutomaton(aut_str);
  } catch (const std::exception&) {
    rethrow_if_not_input_fault();
    throw quenta_shared::IncorrectFormat("could not build automaton");
  }
}

std::string detect_automaton_type(std::string_view aut_str) {
  try {
    readObjectText(aut_str);
    return "readOneFromString";
  } catch (const std::exception&) {
    rethrow_if_not_input_fault();
    // Any reader failure: the expression route decides.
  }
  try {
    expressionAutomaton(aut_str);
    return "str2regexp";
  } catch (const std::exception&) {
    rethrow_if_not_input_fault();
    throw quenta_shared::IncorrectFormat("could not read from string");
  }
}

std::shared_ptr<orvex::CodeProperty> construct_input_alt_prop(std::string_view t_str,
                                                              const std::set<std::string>& sigma) {
  orvex::ReadResult read;
  try {
    read = readObjectText(t_str);
  } catch (const orvex::TextSyntaxError&) {
    try {
      return orvex::buildTrajPropS(strip_blanks(t_str), sigma);
    } catch (const std::exception&) {
      rethrow_if_not_input_fault();
      throw quenta_shared::IncorrectFormat();
    }
  }
  if (const auto* object = std::get_if<std::shared_ptr<orvex::FA>>(&read)) {
    return std::make_shared<orvex::IATProp>(*object);
  }
  throw quenta_shared::IncorrectFormat("Only one property may be given at a time.");
}

std::string construct_input_alt_prop_code(std::string_view t_str, const std::set<std::string>& sigma) {
  const auto property = construct_input_alt_prop(t_str, sigma);
  return orvex::isExactly<orvex::TrajProp>(*property) ? "TRAJECT" : "INALT";
}

bool is_subset(const orvex::FA& aut, const orvex::CodeProperty& property) {
  return is_subset(aut.Sigma, property.Sigma, orvex::isExactly<orvex::TrajProp>(property));
}

std::shared_ptr<orvex::CodeProperty> create_fixed_property(const std::set<std::string>& alphabet,
                                                           const Value& fixed_type) {
  const std::optional<catalogue::Fixed> kind = fixedKind(fixed_type);
  if (!kind) return nullptr;
  switch (*kind) {
    case catalogue::Fixed::Prefix:
      return orvex::buildPrefixProperty(alphabet);
    case catalogue::Fixed::Suffix:
      return orvex::buildSuffixProperty(alphabet);
    case catalogue::Fixed::Bifix: {
      std::shared_ptr<orvex::CodeProperty> prefix = orvex::buildPrefixProperty(alphabet);
      return prefix->conjunction(orvex::buildSuffixProperty(alphabet));
    }
    case catalogue::Fixed::Infix:
      return std::make_shared<orvex::IATProp>(orvex::infixTransducer(alphabet));
    case catalogue::Fixed::Outfix:
      return orvex::buildOutfixProperty(alphabet);
    case catalogue::Fixed::Code:
      return orvex::buildUDCodeProperty(alphabet);
    case catalogue::Fixed::Hypercode:
      return orvex::buildHypercodeProperty(alphabet);
  }
  return nullptr;
}

}  // namespace vandrel
