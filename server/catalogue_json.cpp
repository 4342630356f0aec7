// The catalogue tables written out one entry per object, and the help pages.
// Tested by tests/server/server_test.cpp.
#include "server/catalogue_json.h"

#include <nlohmann/json.hpp>

#include "requests/catalogue.h"
#include "requests/help_texts.h"

namespace vandrel::server {

namespace {

using nlohmann::json;

// Copies the view into an owned string, the form in which every word, caption and title goes into
// the JSON.
std::string text(std::string_view view) { return std::string(view); }

json panelsJson() {
  using namespace catalogue;
  return {{"automaton", kAutomatonPanel},       {"construction", kConstructionPanel},
          {"approximation", kApproximationPanel}, {"fixedType", kFixedTypePanel},
          {"transducer", kTransducerPanel},     {"theta", kThetaPanel}};
}

// Each question gets the numbers of the properties that catalogue::offers pairs with it, in
// kProperties order. A question offered with none gets an empty "properties" array rather than
// losing the key.
json questionsJson() {
  json list = json::array();
  for (const auto& entry : catalogue::kQuestions) {
    json offered = json::array();
    for (const auto& property : catalogue::kProperties) {
      if (catalogue::offers(entry.question, property.property)) offered.push_back(number(property.property));
    }
    list.push_back({{"number", number(entry.question)},
                    {"word", text(entry.word)},
                    {"caption", text(entry.caption)},
                    {"panels", entry.panels},
                    {"properties", offered}});
  }
  return list;
}

// Same fields as a question apart from the list of offered properties.
json propertiesJson() {
  json list = json::array();
  for (const auto& entry : catalogue::kProperties) {
    list.push_back({{"number", number(entry.property)},
                    {"word", text(entry.word)},
                    {"caption", text(entry.caption)},
                    {"panels", entry.panels}});
  }
  return list;
}

// Fixed kinds carry no panels, so only number, word and caption are written.
json fixedKindsJson() {
  json list = json::array();
  for (const auto& entry : catalogue::kFixedKinds) {
    list.push_back({{"number", number(entry.fixed)}, {"word", text(entry.word)}, {"caption", text(entry.caption)}});
  }
  return list;
}

json startingValuesJson() {
  const auto& start = catalogue::kStartingValues;
  // The fixed kind is given by its number, as the entries of fixedKindsJson are.
  return {{"epsilon", start.epsilon},
          {"dirichletT", start.dirichletT},
          {"displacement", start.displacement},
          {"fixed_type", number(start.fixed)},
          {"time_limit", start.timeLimitSeconds}};
}

}  // namespace

// Built afresh on each call from the constant tables. dump() with no indent gives compact one-line
// text.
std::string catalogueJson() {
  const json catalogue{{"nothingChosen", text(catalogue::kNothingChosenCaption)},
                       {"panels", panelsJson()},
                       {"questions", questionsJson()},
                       {"properties", propertiesJson()},
                       {"fixedKinds", fixedKindsJson()},
                       {"startingValues", startingValuesJson()}};
  return catalogue.dump();
}

std::string helpJson(std::string_view formatDocument) {
  json pages = json::array();
  // Both ends are included: when kFirstPage equals kLastPage the array holds exactly one page.
  for (int number = help::kFirstPage; number <= help::kLastPage; ++number) {
    // Each page is built with the same formatDocument that is echoed at the top level, so the two
    // always agree.
    const help::Page page = help::page(number, formatDocument);
    json labels = json::array();
    for (const help::Label& label : page.labels) {
      labels.push_back({{"row", label.row},
                        {"column", label.column},
                        {"example", label.example},
                        {"centred", label.centred},
                        {"text", label.text}});
    }
    pages.push_back({{"number", page.number}, {"title", text(page.title)}, {"main", page.mainText}, {"labels", labels}});
  }
  return json{{"formatDocument", text(formatDocument)}, {"pages", pages}}.dump();
}

}  // namespace vandrel::server
