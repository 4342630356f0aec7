// Construction requests: block codes for the fixed properties, and random
// codes built by the property of a transducer or trajectory text. The three
// integers are checked and bounded before anything is allocated.
// Tested by tests/requests/handlers_construction_test.cpp.
#include "codes/codes_construct.h"
#include "common/errors.h"
#include "common/text_errors.h"
#include "requests/catalogue.h"
#include "requests/handlers.h"
#include "requests/handlers_intake.h"
#include "requests/quenta_shared.h"
#include "requests/quenta_shared_blocks.h"
#include "requests/quenta_shared_build.h"
#include "requests/quenta_shared_witness.h"
#include "requests/util.h"

namespace vandrel {

namespace {

// The symbols "0" to S-1 as decimal texts, e.g. S = 3 gives {"0", "1", "2"}; S of 0 or less gives
// an empty set.
std::set<std::string> digitAlphabet(std::int64_t s_num) {
  std::set<std::string> alphabet;
  for (std::int64_t digit = 0; digit < s_num; ++digit) alphabet.insert(std::to_string(digit));
  return alphabet;
}

// Random construction by the property's transducer; the unknown-symbol
// failure gets the caller's sentence.
ResultRecord constructWith(const orvex::CodeProperty& property, std::int64_t n_num, std::int64_t l_num,
                           std::int64_t s_num, const std::string& unknownSymbolMessage) {
  std::shared_ptr<orvex::SFT> transducer;
  try {
    // A TypeError from standardAut marks a transducer whose labels are not single symbols, which
    // makeCode cannot take.
    transducer = dynamic_cast<const orvex::IPTProp&>(property).standardAut();
  } catch (const orvex::TypeError&) {
    return error(PROPERTY_INCORRECT_FORMAT);  // a general-form transducer (labels of several symbols)
  }
  try {
    // The three casts keep their values because handle_construction has already refused any count
    // that is not positive.
    const orvex::CodeConstruction code =
        orvex::makeCode(*transducer, static_cast<std::size_t>(n_num), static_cast<std::size_t>(l_num),
                        static_cast<std::size_t>(s_num));
    // The answer holds only the result field, with the constructed words as write_witness writes
    // them.
    return ResultRecord{{std::string(field::result), write_witness(code.words)}};
  } catch (const orvex::DFAsymbolUnknown&) {
    return error(unknownSymbolMessage);
  }
}

}  // namespace

ResultRecord handle_iap(std::int64_t n_num, std::int64_t l_num, std::int64_t s_num, const std::string& t_str) {
  std::shared_ptr<orvex::CodeProperty> property;
  try {
    // The property text is read over the digit alphabet of S; check_construction_alphabets then
    // compares S with the property's own Sigma and gives a refusal message when they disagree.
    property = construct_input_alt_prop(t_str, digitAlphabet(s_num));
    if (auto message = check_construction_alphabets(s_num, property->Sigma)) return error(*message);
  } catch (const quenta_shared::IncorrectFormat&) {
    return error(PROPERTY_INCORRECT_FORMAT);
  } catch (const orvex::TypeError&) {
    return error(PROPERTY_INCORRECT_FORMAT);
  }
  return constructWith(*property, n_num, l_num, s_num,
                       "The transducer's alphabet does not match the construction alphabet.");
}

ResultRecord handle_ipp(std::int64_t n_num, std::int64_t l_num, std::int64_t s_num, const std::string& t_str) {
  std::shared_ptr<orvex::CodeProperty> property;
  try {
    // The text gets a final newline before it is parsed.
    property = orvex::buildErrorDetectPropS(t_str + "\n");
    if (auto message = check_construction_alphabets(s_num, property->Sigma)) return error(*message);
  } catch (const orvex::TextSyntaxError&) {
    return error("Failed to parse transducer. Did you input a trajectory?");
  } catch (const orvex::TypeError&) {
    return error(PROPERTY_INCORRECT_FORMAT);
  }
  return constructWith(*property, n_num, l_num, s_num, "Unexpected issue with construction alphabet.");
}

ResultRecord handle_construction(const RequestRecord& data) {
  // A field that is missing or not a whole number reads as -1, so the positivity check below
  // refuses it.
  const std::int64_t s_num = whole_field(data, field::s_int).value_or(-1);
  const std::int64_t n_num = whole_field(data, field::n_int).value_or(-1);
  const std::int64_t l_num = whole_field(data, field::l_int).value_or(-1);
  if (n_num <= 0 || s_num <= 0 || l_num <= 0) return error("Please enter three positive integers S, N, L.");
  // S is accepted from 2 to 10 inclusive.
  if (s_num < 2 || s_num > 10) return error("S must be less than 10 and greater than 1");
  // The limit is divided by the word count instead of multiplying L by it, so the product is never
  // formed and cannot overflow; with a limit of 1000 and a count of 8, L may be at most 125.
  if (l_num > kMaxConstructionSymbols / possible_word_count(n_num, s_num, l_num)) {
    return error("Please ask for at most " + std::to_string(kMaxConstructionSymbols) +
                 " symbols in all (N words of length L).");
  }

  using catalogue::Property;
  const std::optional<std::int64_t> propertyType = whole_field(data, field::property_type);
  // A missing property field and the None choice get the same refusal before any text is read.
  if (!propertyType || *propertyType == catalogue::number(Property::None)) {
    return error("Please select a property type.");
  }
  const std::optional<Property> kind = catalogue::propertyOf(propertyType);
  // A fixed property ignores the transducer text and answers with a block code of N words of
  // length L over S symbols.
  if (kind == Property::Fixed) {
    try {
      return ResultRecord{{std::string(field::result), write_witness(make_block_code(n_num, l_num, s_num).words)}};
    } catch (const orvex::DFAsymbolUnknown&) {
      return error("Could not construct examples (Construction, fixed type).");
    }
  }

  const std::optional<std::string> rawText = data.text(field::transducer_text);
  if (!rawText || rawText->empty()) return error("Please provide a property file.");
  // A text that cannot be parsed falls back to an empty TransducerText, so an empty t_str reaches
  // the property readers and their format refusal.
  const std::string t_str = parse_transducer_string(rawText).value_or(TransducerText{}).t_str;
  if (kind == Property::InputAltering) return handle_iap(n_num, l_num, s_num, t_str);
  if (kind == Property::ErrorDetection) return handle_ipp(n_num, l_num, s_num, t_str);
  // Every other kind ends here, including error correction, theta and numbers the catalogue does
  // not list.
  return error("This feature has not yet been implemented.");
}

}  // namespace vandrel
