// The builders of properties: from an alphabet (the fixed properties), from
// an Orvex text or file holding one transducer, and from a trajectory
// expression.
// Tested by tests/library/codes_model_test.cpp and codes_trajectory_test.cpp.
#include <memory>
#include <string>
#include <variant>

#include "codes/codes.h"
#include "fio/fio.h"

namespace orvex {

namespace {

// The one object of a text; a list of several is refused.
std::shared_ptr<FA> onlyObject(ReadResult read) {
  // A text holding several objects is refused before any property is built, with the count in the
  // message: three objects give "... but the text holds 3 objects".
  if (const auto* list = std::get_if<FAList>(&read)) {
    throw PropertyTypeError("a property is defined by one transducer, but the text holds " +
                            std::to_string(list->size()) + " objects");
  }
  // The single object is passed on as read; the property constructor checks that it is a
  // transducer and throws PropertyTypeError otherwise.
  return std::get<std::shared_ptr<FA>>(read);
}

}  // namespace

// No transducer is needed: the uniquely decodable code property is decided from factorizations
// over the alphabet.
std::shared_ptr<UDCodeProp> buildUDCodeProperty(const SymbolSet& alphabet) {
  return std::make_shared<UDCodeProp>(alphabet);
}

std::shared_ptr<IATProp> buildIATPropS(std::string_view text) {
  return std::make_shared<IATProp>(onlyObject(readOneFromString(text)));
}

std::shared_ptr<IATProp> buildIATPropF(const std::filesystem::path& fileName) {
  // The file reader yields one automaton directly, so no object count is checked here; the IATProp
  // constructor still refuses a non-transducer.
  return std::make_shared<IATProp>(readOneFromFile(fileName));
}

std::shared_ptr<IPTProp> buildIPTPropS(std::string_view text) {
  return std::make_shared<IPTProp>(onlyObject(readOneFromString(text)));
}

std::shared_ptr<IPTProp> buildIPTPropF(const std::filesystem::path& fileName) {
  return std::make_shared<IPTProp>(readOneFromFile(fileName));
}

// Error detection is the input-preserving property itself (ErrDetectProp names IPTProp), so this
// delegates unchanged.
std::shared_ptr<IPTProp> buildErrorDetectPropS(std::string_view text) { return buildIPTPropS(text); }

std::shared_ptr<IPTProp> buildErrorDetectPropF(const std::filesystem::path& fileName) {
  return buildIPTPropF(fileName);
}

std::shared_ptr<ErrCorrectProp> buildErrorCorrectPropS(std::string_view text) {
  return std::make_shared<ErrCorrectProp>(onlyObject(readOneFromString(text)));
}

std::shared_ptr<ErrCorrectProp> buildErrorCorrectPropF(const std::filesystem::path& fileName) {
  return std::make_shared<ErrCorrectProp>(readOneFromFile(fileName));
}

// The standard transducer is built over the alphabet and then wrapped; the fixed class, being most
// derived, gives the shared virtual base its own name.
std::shared_ptr<PrefixProp> buildPrefixProperty(const SymbolSet& alphabet) {
  return std::make_shared<PrefixProp>(prefixTransducer(alphabet));
}

std::shared_ptr<SuffixProp> buildSuffixProperty(const SymbolSet& alphabet) {
  return std::make_shared<SuffixProp>(suffixTransducer(alphabet));
}

std::shared_ptr<InfixProp> buildInfixProperty(const SymbolSet& alphabet) {
  return std::make_shared<InfixProp>(infixTransducer(alphabet));
}

std::shared_ptr<OutfixProp> buildOutfixProperty(const SymbolSet& alphabet) {
  return std::make_shared<OutfixProp>(outfixTransducer(alphabet));
}

// HypercodeProp joins the infix and outfix branches, yet only the hypercode transducer defines it.
std::shared_ptr<HypercodeProp> buildHypercodeProperty(const SymbolSet& alphabet) {
  return std::make_shared<HypercodeProp>(hypercodeTransducer(alphabet));
}

}  // namespace orvex
