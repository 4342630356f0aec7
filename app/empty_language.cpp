// The empty-language note. The automaton is read again the way the handlers
// read it (under the same default memory bound) and asked whether any final
// state can be reached; the handlers' answer itself is left untouched.
// Tested by tests/app/window_test.cpp.
#include "app/empty_language.h"

#include <memory>
#include <new>
#include <variant>

#include "common/budget.h"
#include "fa/fa_base.h"
#include "requests/catalogue.h"
#include "requests/handlers.h"

namespace vandrel::gui {

bool answersAboutTheLanguage(const RequestRecord& request, const ResultRecord& answer) {
  const std::optional<catalogue::Question> question = catalogue::questionOf(request.integer(field::question));
  const bool aboutTheLanguage = question && catalogue::asksAboutALanguage(*question);
  return aboutTheLanguage && !answer.contains(field::error_message) && filled(answer.find(field::result));
}

bool languageIsEmpty(const RequestRecord& request) {
  const orvex::MemoryBudgetScope budget(std::make_shared<orvex::MemoryBudget>(default_memory_limit()));
  try {
    const auto read = language_automaton(request);
    const auto* automaton = std::get_if<std::shared_ptr<orvex::FA>>(&read);
    const auto* oneWay = automaton != nullptr ? dynamic_cast<const orvex::OFA*>(automaton->get()) : nullptr;
    return oneWay != nullptr && oneWay->emptyP();
  } catch (const std::bad_alloc&) {
    return false;  // the answer stands without its note
  }
}

}  // namespace vandrel::gui
