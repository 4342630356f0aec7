// Lookups in the catalogue's tables.
#include "requests/catalogue.h"

#include <stdexcept>

namespace vandrel::catalogue {

namespace {

// Scans the table in order and returns the first entry whose key field, taken as an int64, equals
// the number. An absent number or one that no entry holds gives nullptr, so an out-of-range
// request number reads as no choice.
template <typename Entry, typename Kind, std::size_t N>
const Entry* findEntry(const Entry (&entries)[N], Kind Entry::*key, std::optional<std::int64_t> number) {
  if (!number) return nullptr;
  for (const Entry& entry : entries) {
    if (static_cast<std::int64_t>(entry.*key) == *number) return &entry;
  }
  return nullptr;
}

// For a value that must have an entry. A table lacking it throws out_of_range rather than
// returning null.
template <typename Entry, typename Kind, std::size_t N>
const Entry& entryFor(const Entry (&entries)[N], Kind Entry::*key, Kind kind) {
  if (const Entry* found = findEntry(entries, key, static_cast<std::int64_t>(kind))) return *found;
  throw std::out_of_range("no catalogue entry for this choice");
}

}  // namespace

std::optional<Question> questionOf(std::optional<std::int64_t> number) {
  if (const QuestionEntry* entry = findEntry(kQuestions, &QuestionEntry::question, number)) return entry->question;
  return std::nullopt;
}

std::optional<Property> propertyOf(std::optional<std::int64_t> number) {
  if (const PropertyEntry* entry = findEntry(kProperties, &PropertyEntry::property, number)) return entry->property;
  return std::nullopt;
}

std::optional<Fixed> fixedOf(std::optional<std::int64_t> number) {
  if (const FixedEntry* entry = findEntry(kFixedKinds, &FixedEntry::fixed, number)) return entry->fixed;
  return std::nullopt;
}

const QuestionEntry& entryOf(Question question) { return entryFor(kQuestions, &QuestionEntry::question, question); }
const PropertyEntry& entryOf(Property property) { return entryFor(kProperties, &PropertyEntry::property, property); }
const FixedEntry& entryOf(Fixed fixed) { return entryFor(kFixedKinds, &FixedEntry::fixed, fixed); }

// A question offers a property when the property's number is at most that of the question's
// lastProperty. With lastProperty numbered 4, property 5 is not offered. None on either side never
// is.
bool offers(Question question, Property property) {
  if (question == Question::None || property == Property::None) return false;
  return number(property) <= number(entryOf(question).lastProperty);
}

// The panels are a bit mask. A question with no choice gets kNoPanel, and the property's panels
// are ORed in only when the question offers it.
unsigned panelsFor(Question question, Property property) {
  if (question == Question::None) return kNoPanel;
  unsigned panels = entryOf(question).panels;
  if (offers(question, property)) panels |= entryOf(property).panels;
  return panels;
}

// The question is about a language exactly when its panels include the automaton panel bit.
bool asksAboutALanguage(Question question) {
  return question != Question::None && (entryOf(question).panels & kAutomatonPanel) != 0;
}

}  // namespace vandrel::catalogue
