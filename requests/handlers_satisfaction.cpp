// Satisfaction requests: the common intake of the questions about a language
// (language automaton, then property), the satisfaction answer, and the
// theta-transducer property. Each check answers with the first refusal that
// applies, so an empty or bad automaton wins over every property error.
// Tested by tests/requests/handlers_satisfaction_test.cpp.
#include <cmath>

#include "common/text_errors.h"
#include "codes/theta_property.h"
#include "requests/expand_carets.h"
#include "requests/handlers.h"
#include "requests/handlers_intake.h"
#include "requests/quenta_shared.h"
#include "requests/quenta_shared_build.h"
#include "requests/quenta_shared_witness.h"
#include "requests/util.h"
#include "requests/util_theta.h"
#include "transducers/transducers.h"

namespace vandrel {

// Converts the field with the smallest int64 as the fallback and treats that value as failure, so
// an absent field, a failed conversion and a stored value equal to that minimum all read as
// nothing.
std::optional<std::int64_t> whole_field(const RequestRecord& data, std::string_view name) {
  const Value* value = data.find(name);
  if (value == nullptr) return std::nullopt;
  constexpr std::int64_t missing = std::numeric_limits<std::int64_t>::min();
  const std::int64_t number = convertToCorrectType(*value, missing);
  if (number == missing) return std::nullopt;
  return number;
}

std::optional<double> real_field(const RequestRecord& data, std::string_view name) {
  const Value* value = data.find(name);
  if (value == nullptr) return std::nullopt;
  // NaN never compares equal to itself, so the fallback has to be recognised with isnan rather
  // than ==; a field that itself holds NaN also reads as nothing.
  const double number = convertToCorrectType(*value, std::nan(""));
  if (std::isnan(number)) return std::nullopt;
  return number;
}

// Only result and proof are set here; callers add isSatisfied or the witnesses to the returned
// record afterwards.
ResultRecord answer(const std::string& result, const std::string& proof) {
  return ResultRecord{{std::string(field::result), result}, {std::string(field::proof), proof}};
}

// The checks run in a fixed order and each gives its own refusal: missing or empty text, then a
// caret error whose own message is passed on, then a construction failure, then a read holding
// something other than an automaton.
std::variant<ResultRecord, std::shared_ptr<orvex::FA>> language_automaton(const RequestRecord& data) {
  const std::optional<std::string_view> text = data.textView(field::automata_text);
  // An absent field and an empty text get the same refusal.
  if (!text || text->empty()) return error("Please provide an automaton file.");

  std::string normalized;
  try {
    // construct_automaton reads the output of parse_aut_str, never the raw field text.
    normalized = parse_aut_str(*text);
  } catch (const CaretError& failure) {
    return error(failure.what());
  }

  orvex::ReadResult read;
  try {
    read = construct_automaton(normalized);
  } catch (const quenta_shared::IncorrectFormat&) {
    return error(AUTOMATON_INCORRECT_FORMAT);
  } catch (const orvex::TypeError&) {
    return error(AUTOMATON_INCORRECT_FORMAT);
  } catch (const orvex::ObjectBuildError&) {
    // ObjectBuildError is answered with the NFA/DFA message, not the general format refusal.
    return error("This should be an NFA, not a DFA");
  } catch (const std::exception&) {
    // Other exceptions go through rethrow_if_not_input_fault first; the generic refusal is
    // returned only if that call returns.
    rethrow_if_not_input_fault();
    return error("Unexpected error parsing automaton.");
  }
  // Only the FA alternative of the read result is accepted; any other alternative gets the
  // one-automaton refusal.
  if (const auto* automaton = std::get_if<std::shared_ptr<orvex::FA>>(&read)) return *automaton;
  return error("Only one automaton may be inputted at a time.");
}

namespace {

const std::string kAlphabetNotSubset = "The automaton's alphabet should be a subset of the transducer's";

// IPTProp or ErrCorrectProp on the object of the text; any failure gives null.
std::shared_ptr<orvex::CodeProperty> inputPreservingProperty(catalogue::Property kind, const std::string& t_str) {
  try {
    const orvex::ReadResult read = orvex::readOneFromString(t_str + "\n");
    // A read that holds no FA gives null, which transducer_property turns into the property format
    // refusal.
    const auto* object = std::get_if<std::shared_ptr<orvex::FA>>(&read);
    if (object == nullptr) return nullptr;
    // ErrorDetection gives IPTProp; any other kind reaching here (transducer_property sends every
    // kind except InputAltering) gives ErrCorrectProp.
    if (kind == catalogue::Property::ErrorDetection) return std::make_shared<orvex::IPTProp>(*object);
    return std::make_shared<orvex::ErrCorrectProp>(*object);
  } catch (const std::exception&) {
    rethrow_if_not_input_fault();
    return nullptr;
  }
}

// Whether the property's transducer has the products the decisions need: one
// with a label of several symbols has none, and the property text, not the
// automaton, is then at fault.
bool standardFormP(const orvex::CodeProperty& property) {
  // A property that is not an IPTProp has no transducer to check and passes.
  const auto* transducerProperty = dynamic_cast<const orvex::IPTProp*>(&property);
  if (transducerProperty == nullptr) return true;
  try {
    // The call is made only to see whether it throws; its result is discarded.
    transducerProperty->standardAut();
    return true;
  } catch (const orvex::PropertyTypeError&) {
    return false;
  }
}

}  // namespace

// Build, standard form and alphabet checks run in that order, and the first failure gives the
// refusal: a transducer with multi-symbol labels builds, but standardFormP refuses it before the
// alphabet is compared.
std::variant<ResultRecord, std::shared_ptr<orvex::CodeProperty>> transducer_property(
    catalogue::Property kind, const std::string& t_str, const std::shared_ptr<orvex::FA>& automaton) {
  std::shared_ptr<orvex::CodeProperty> property;
  if (kind == catalogue::Property::InputAltering) {
    try {
      // The input-altering property is built over the automaton's Sigma, so the automaton must
      // already exist.
      property = construct_input_alt_prop(t_str, automaton->Sigma);
    } catch (const quenta_shared::IncorrectFormat&) {
      return error(PROPERTY_INCORRECT_FORMAT);
    } catch (const orvex::TypeError&) {
      return error(PROPERTY_INCORRECT_FORMAT);
    }
  } else {
    property = inputPreservingProperty(kind, t_str);
    if (property == nullptr) return error(PROPERTY_INCORRECT_FORMAT);
  }
  if (!standardFormP(*property)) return error(PROPERTY_INCORRECT_FORMAT);
  if (!is_subset(*automaton, *property)) return error(kAlphabetNotSubset);
  return property;
}

ResultRecord check_satisfaction(const std::shared_ptr<orvex::FA>& automaton,
                                const std::shared_ptr<orvex::CodeProperty>& prop) {
  // The plain search goes through satisfaction_record; handle_approximate_maximality passes its
  // test's own search to the same function, so both give answers in the same form.
  return satisfaction_record(*prop, [&] { return prop->notSatisfiesW(automaton); });
}

// A TypeError from the search is blamed on the automaton. An empty violation gives YES. A pair
// whose input equals its output under an exact IATProp gives the input-preserving refusal.
// Anything else gives NO with the counterexample.
ResultRecord satisfaction_record(const orvex::CodeProperty& prop, const std::function<orvex::Violation()>& search) {
  orvex::Violation witness;
  try {
    witness = search();
  } catch (const orvex::TypeError&) {
    return error(AUTOMATON_INCORRECT_FORMAT);
  }
  if (orvex::noViolationP(witness)) {
    ResultRecord record = answer("YES, the language satisfies the property", "");
    // handle_approximate_maximality reads isSatisfied and refuses unless it is true; refusal
    // records never set it.
    record.set(field::isSatisfied, true);
    return record;
  }
  if (orvex::isExactly<orvex::IATProp>(prop)) {
    const auto* pair = std::get_if<orvex::WitnessPair>(&witness);
    if (pair != nullptr && pair->input == pair->output) {
      return error("This is an input-preserving property, not an input-altering property.");
    }
  }
  ResultRecord record = answer("NO, the language does not satisfy the property", format_counter_example(witness));
  record.set(field::isSatisfied, false);
  record.setWitnesses(witness_words(witness));
  return record;
}

namespace {

// The theta path's property: IPTProp on an object text, else the input-
// altering or trajectory property; null when the latter cannot be built.
std::shared_ptr<orvex::CodeProperty> thetaProperty(const std::string& t_str,
                                                    const std::shared_ptr<orvex::FA>& automaton) {
  try {
    // The object reading is tried first; only a TextSyntaxError moves on to the
    // trajectory/input-altering reading below, and a read holding no FA throws IncorrectFormat
    // instead.
    const orvex::ReadResult read = orvex::readOneFromString(t_str + "\n");
    const auto* object = std::get_if<std::shared_ptr<orvex::FA>>(&read);
    if (object == nullptr) throw quenta_shared::IncorrectFormat("Only one property may be given at a time.");
    return std::make_shared<orvex::IPTProp>(*object);
  } catch (const orvex::TextSyntaxError&) {
    // Not an object text: read below as a trajectory expression.
  }
  try {
    return construct_input_alt_prop(t_str, automaton->Sigma);
  } catch (const std::exception&) {
    // Other failures go through rethrow_if_not_input_fault, then give null, which handle_theta
    // answers with the property format refusal.
    rethrow_if_not_input_fault();
    return nullptr;
  }
}

}  // namespace

ResultRecord handle_theta(const RequestRecord& data, const std::string& t_str,
                          const std::shared_ptr<orvex::FA>& automaton) {
  // Any question other than Satisfaction, including an absent or unknown one, is refused before
  // the property text is read.
  if (catalogue::questionOf(whole_field(data, field::question)) != catalogue::Question::Satisfaction) {
    return error("This feature has not yet been implemented.");
  }
  const std::shared_ptr<orvex::CodeProperty> property = thetaProperty(t_str, automaton);
  if (property == nullptr) return error(PROPERTY_INCORRECT_FORMAT);
  // The alphabet check comes before the theta text is parsed, so a bad alphabet wins over a bad
  // theta.
  if (!is_subset(*automaton, *property)) return error(kAlphabetNotSubset);

  // A missing theta field is parsed as an empty text, not refused here.
  ThetaMap theta;
  try {
    // Every front end gets the cleaning the window gives its text areas.
    theta = parse_theta_str(strip_blanks(with_line_feeds(data.text(field::theta_text).value_or(""))));
  } catch (const ThetaFormatError&) {
    return error("Theta appears to be incorrectly formatted.");
  }
  orvex::WitnessPair witness;
  try {
    witness = orvex::thetaViolationW(dynamic_cast<const orvex::IPTProp&>(*property), automaton, theta);
  } catch (const orvex::TypeError&) {
    return error(PROPERTY_INCORRECT_FORMAT);  // a general-form transducer (labels of several symbols)
  }
  // An empty witness pair means no violation. Otherwise the pair is wrapped as a Violation so the
  // shared formatter and witness_words can take it.
  if (witness.none()) return answer("YES, the language satisfies the theta-transducer property", "");
  const orvex::Violation violation(witness);
  ResultRecord record = answer("NO, the language does not satisfy the property", format_counter_example(violation));
  record.setWitnesses(witness_words(violation));
  return record;
}

ResultRecord handle_satisfaction_maximality(const RequestRecord& data) {
  using catalogue::Property;
  using catalogue::Question;
  const std::optional<Question> question = catalogue::questionOf(whole_field(data, field::question));
  const std::optional<std::int64_t> propertyType = whole_field(data, field::property_type);
  const std::optional<Property> kind = catalogue::propertyOf(propertyType);

  // The automaton is built before anything about the property is checked, so its refusal wins over
  // every property error.
  auto built = language_automaton(data);
  if (auto* refusal = std::get_if<ResultRecord>(&built)) return *refusal;
  const auto automaton = std::get<std::shared_ptr<orvex::FA>>(built);

  std::shared_ptr<orvex::CodeProperty> property;
  if (kind == Property::Fixed) {
    const Value* fixedType = data.find(field::fixed_type);
    // An absent or unfilled fixed_type gets this refusal; a filled value that
    // create_fixed_property cannot map gives null and the range refusal.
    if (!filled(fixedType)) return error("No fixed type was entered.");
    property = create_fixed_property(automaton->Sigma, *fixedType);
    if (property == nullptr) return error("Please select a fixed type from 1 to 7.");
    // The uniquely decodable property takes its own handler and never reaches the question switch
    // below.
    if (orvex::isExactly<orvex::UDCodeProp>(*property)) return handle_udcode(question, automaton, property);
  } else {
    const std::optional<std::string> rawText = data.text(field::transducer_text);
    if (!rawText) return error("Please provide a property.");
    const std::optional<TransducerText> normalized = parse_transducer_string(rawText);
    if (!normalized || normalized->t_str.empty()) return error("Please provide a property file.");
    // These checks run after the text checks, so a missing transducer text wins over a missing
    // type. The type must be present and differ from None's number.
    if (!propertyType || *propertyType == catalogue::number(Property::None)) {
      return error("Please provide a property type.");
    }
    // Theta is sent away before the kind check, so it never reaches transducer_property.
    if (kind == Property::Theta) return handle_theta(data, normalized->t_str, automaton);
    // A type number present but unknown to the catalogue leaves kind empty and ends here.
    if (!kind) return error("Please select a valid property/question combination.");
    auto builtProperty = transducer_property(*kind, normalized->t_str, automaton);
    if (auto* refusal = std::get_if<ResultRecord>(&builtProperty)) return *refusal;
    property = std::get<std::shared_ptr<orvex::CodeProperty>>(builtProperty);
  }

  // An absent or unknown question becomes None and falls to the default refusal, but only after
  // the automaton and property have been built.
  switch (question.value_or(Question::None)) {
    case Question::Satisfaction:
      return check_satisfaction(automaton, property);
    case Question::Maximality:
      return handle_maximality(automaton, property);
    case Question::ApproximateMaximality:
      return handle_approximate_maximality(data, automaton, property);
    default:
      return error("Please select a valid property/question combination.");
  }
}

}  // namespace vandrel
