// Fuzz target: property texts (transducers and trajectories) and the
// properties built from them.
//
// The text gets the property area's cleaning, then is read as the handlers
// read it: as a transducer for the input-preserving, error-correcting and
// input-altering properties, else as a trajectory expression. Each step either
// builds or refuses with the kinds the handlers expect (syntax and build
// errors of the reader, the wrong-type failure, the request layer's format
// failure). A property built is then asked about a small language over its
// own alphabet, and the words of a pair it reports must lie in the language.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "codes/codes.h"
#include "fio/fio.h"
#include "fuzz_support.h"
#include "reex/reex.h"
#include "requests/expand_carets.h"
#include "requests/quenta_shared.h"
#include "requests/quenta_shared_build.h"
#include "requests/util.h"
#include "transducers/transducers.h"

namespace {

using orvex::CodeProperty;

// Words of length 1 and 2 over the first two symbols of the alphabet, as an
// expression; nothing when the symbols cannot be written in one.
std::optional<std::string> smallLanguage(const orvex::SymbolSet& alphabet) {
  std::string symbols;
  for (const std::string& s : alphabet) {
    if (s.size() != 1 || !std::isalnum(static_cast<unsigned char>(s[0]))) return std::nullopt;
    if (symbols.size() < 2) symbols += s;
  }
  if (symbols.empty()) return std::nullopt;
  std::string unit = "(" + std::string(1, symbols[0]);
  if (symbols.size() > 1) unit += std::string("+") + symbols[1];
  unit += ")";
  return unit + unit + "?";
}

bool inLanguage(const orvex::FA& language, const std::optional<std::string>& word) {
  if (!word) return true;
  return language.evalWordP(orvex::symbolsOf(*word == orvex::Epsilon ? "" : *word));
}

void askAbout(const CodeProperty& property) {
  const std::optional<std::string> expression = smallLanguage(property.Sigma);
  if (!expression) return;
  const std::shared_ptr<orvex::FA> language = orvex::str2regexp(*expression)->toNFA();
  orvex::Violation witness;
  try {
    witness = property.notSatisfiesW(language);
  } catch (const orvex::TypeError&) {
    return;  // a general-form transducer has no standard form to decide with
  }
  if (const auto* pair = std::get_if<orvex::WitnessPair>(&witness)) {
    fuzz::check(inLanguage(*language, pair->input) && inLanguage(*language, pair->output),
                "a witness pair outside the language " + *expression);
  }
}

template <typename Build>
void tryProperty(Build build) {
  std::shared_ptr<CodeProperty> property;
  try {
    property = build();
  } catch (const orvex::TypeError&) {
    return;
  }
  askAbout(*property);
}

void transducerProperties(const std::string& t_str) {
  orvex::ReadResult read;
  try {
    read = orvex::readOneFromString(t_str + "\n");
  } catch (const orvex::TextSyntaxError&) {
    return;
  } catch (const orvex::ObjectBuildError&) {
    return;
  }
  const auto* object = std::get_if<std::shared_ptr<orvex::FA>>(&read);
  if (object == nullptr) return;
  tryProperty([&] { return std::make_shared<orvex::IPTProp>(*object); });
  tryProperty([&] { return std::make_shared<orvex::IATProp>(*object); });
  tryProperty([&] { return std::make_shared<orvex::ErrCorrectProp>(*object); });
}

void inputAlteringOrTrajectory(const std::string& t_str) {
  static const std::set<std::string> alphabet = {"0", "1", "a", "b"};
  try {
    askAbout(*vandrel::construct_input_alt_prop(t_str, alphabet));
  } catch (const vandrel::quenta_shared::IncorrectFormat&) {
  } catch (const orvex::TypeError&) {
  } catch (const orvex::ObjectBuildError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    fuzz::BoundedRun run;
    std::optional<vandrel::TransducerText> normalized;
    try {
      normalized = vandrel::parse_transducer_string(std::string(fuzz::asText(data, size)));
    } catch (const vandrel::CaretError&) {
      return 0;
    }
    transducerProperties(normalized->t_str);
    inputAlteringOrTrajectory(normalized->t_str);
  } catch (const orvex::Interrupted&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
