// Fuzz target: the Orvex text reader and writer.
//
// Any text either reads, or is refused with TextSyntaxError or
// ObjectBuildError. Every small automaton it reads must write back to a text
// that reads as an automaton of the same kind, with the same alphabet and the
// same language: checked with the library's own equivalence and, word by word,
// on all words up to a short length. A transducer must read back with the same
// alphabets, initial and final states and transitions, states compared by
// their written names.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "fa/dfa.h"
#include "fa/nfa.h"
#include "fio/fio.h"
#include "fuzz_support.h"
#include "transducers/transducers.h"

namespace {

using orvex::FA;

// Beyond these the equivalence and word checks cost more than they find.
constexpr std::size_t kMaxStates = 12;
constexpr std::size_t kMaxSymbols = 4;
constexpr std::size_t kMaxWordLength = 4;

std::string kindOf(const FA& object) {
  if (dynamic_cast<const orvex::SFT*>(&object)) return "SFT";
  if (dynamic_cast<const orvex::GFT*>(&object)) return "GFT";
  if (dynamic_cast<const orvex::DFA*>(&object)) return "DFA";
  if (dynamic_cast<const orvex::NFA*>(&object)) return "NFA";
  return "other";
}

// Every word over the alphabet up to kMaxWordLength, as symbol lists.
std::vector<std::vector<std::string>> shortWords(const orvex::SymbolSet& alphabet) {
  std::vector<std::vector<std::string>> words{{}};
  std::size_t begin = 0;
  for (std::size_t length = 1; length <= kMaxWordLength; ++length) {
    const std::size_t end = words.size();
    for (std::size_t i = begin; i < end; ++i) {
      for (const std::string& symbol : alphabet) {
        std::vector<std::string> longer = words[i];
        longer.push_back(symbol);
        words.push_back(std::move(longer));
      }
    }
    begin = end;
  }
  return words;
}

std::string shown(const std::vector<std::string>& word) {
  std::string text;
  for (const std::string& symbol : word) text += symbol + " ";
  return text.empty() ? "@epsilon" : text;
}

void checkSameLanguage(const FA& original, const FA& reread, const std::string& text) {
  fuzz::check(original.Sigma == reread.Sigma, "alphabet changed on writing and reading back:\n" + text);
  for (const auto& word : shortWords(original.Sigma)) {
    fuzz::check(original.evalWordP(word) == reread.evalWordP(word),
                "word " + shown(word) + "judged differently after writing and reading back:\n" + text);
  }
  bool equal = false;
  if (const auto* dfa = dynamic_cast<const orvex::DFA*>(&original)) {
    equal = dfa->equal(reread);
  } else {
    equal = dynamic_cast<const orvex::NFA&>(original).equal(reread);
  }
  fuzz::check(equal, "language changed on writing and reading back:\n" + text);
}

using Arc = std::tuple<std::string, std::string, std::string, std::string>;

std::set<Arc> arcsOf(const orvex::GFT& t) {
  std::set<Arc> arcs;
  for (const auto& arc : t.listOfTransitions()) {
    arcs.emplace(orvex::statePP(t.stateName(arc.source)), arc.input, arc.output,
                 orvex::statePP(t.stateName(arc.target)));
  }
  return arcs;
}

std::set<std::string> namesOf(const FA& object, const orvex::IndexSet& states) {
  std::set<std::string> names;
  for (std::size_t state : states) names.insert(orvex::statePP(object.stateName(state)));
  return names;
}

void checkSameTransducer(const orvex::GFT& original, const orvex::GFT& reread, const std::string& text) {
  fuzz::check(original.Sigma == reread.Sigma && original.Output == reread.Output,
              "transducer alphabets changed on writing and reading back:\n" + text);
  fuzz::check(namesOf(original, original.Initial) == namesOf(reread, reread.Initial) &&
                  namesOf(original, original.Final) == namesOf(reread, reread.Final),
              "transducer initial or final states changed on writing and reading back:\n" + text);
  fuzz::check(arcsOf(original) == arcsOf(reread), "transducer transitions changed on writing and reading back:\n" + text);
}

void roundTrip(const std::shared_ptr<FA>& object) {
  if (object->size() > kMaxStates || object->Sigma.size() > kMaxSymbols) return;
  const std::string before = kindOf(*object);
  std::string text;
  try {
    text = orvex::saveToString(object);
  } catch (const orvex::OrvexGeneralError&) {
    return;  // a name or label the format cannot hold; refused, not mangled
  } catch (const orvex::DFAnoInitial&) {
    return;  // a DFA without initial state has nothing to start the text with
  }
  const orvex::FAList reread = orvex::readAllFromString(text);
  fuzz::check(reread.size() == 1, "one object written, " + std::to_string(reread.size()) + " read back:\n" + text);
  const FA& back = *reread.front();
  fuzz::check(kindOf(back) == before, before + " read back as " + kindOf(back) + ":\n" + text);
  if (const auto* transducer = dynamic_cast<const orvex::GFT*>(object.get())) {
    checkSameTransducer(*transducer, dynamic_cast<const orvex::GFT&>(back), text);
  } else {
    checkSameLanguage(*object, back, text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    fuzz::BoundedRun run;
    orvex::FAList objects;
    try {
      objects = orvex::readAllFromString(fuzz::asText(data, size));
    } catch (const orvex::TextSyntaxError&) {
      return 0;
    } catch (const orvex::ObjectBuildError&) {
      return 0;
    }
    for (const auto& object : objects) roundTrip(object);
  } catch (const orvex::Interrupted&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
