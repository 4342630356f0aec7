// Tested by tests/python/test_language.py.
#include "python/core/language.h"

#include <typeinfo>
#include <variant>

#include "fio/fio.h"
#include "requests/handlers.h"

namespace vandrel::python {

namespace {

// The union of the two alphabets: a product keeps only the symbols it uses,
// but the result is a language over both (its complement says so).
std::shared_ptr<Language> overBoth(std::shared_ptr<orvex::DFA> result, const Language& left, const Language& right) {
  result->Sigma.insert(left.automaton()->Sigma.begin(), left.automaton()->Sigma.end());
  result->Sigma.insert(right.automaton()->Sigma.begin(), right.automaton()->Sigma.end());
  return std::make_shared<Language>(std::move(result));
}

}  // namespace

std::shared_ptr<orvex::DFA> plainDFA(const std::shared_ptr<orvex::FA>& automaton) {
  if (auto dfa = std::dynamic_pointer_cast<orvex::DFA>(automaton)) {
    const orvex::DFA& object = *dfa;
    if (typeid(object) == typeid(orvex::DFA)) return dfa;
    return dfa->dup();  // an ADFA's dup is a plain DFA
  }
  return automaton->toNFA()->toDFA();
}

std::shared_ptr<Language> Language::read(const std::string& text) {
  RequestRecord request;
  request.set(field::automata_text, text);
  auto read = language_automaton(request);
  if (const auto* refusal = std::get_if<ResultRecord>(&read)) {
    throw Refused(refusal->text(field::error_message).value_or(REQUEST_FAILED));
  }
  return std::make_shared<Language>(std::get<std::shared_ptr<orvex::FA>>(std::move(read)), text);
}

std::shared_ptr<Language> Language::ofWords(const orvex::WordList& words) {
  return std::make_shared<Language>(words.minimalADFA());
}

Language::Language(std::shared_ptr<orvex::FA> automaton, std::optional<std::string> text)
    : automaton_(std::move(automaton)), text_(std::move(text)) {}

std::string Language::requestText() const { return text_ ? *text_ : orvexText(); }

std::string Language::orvexText() const {
  // Writing may renumber the automaton, which is never edited: write a copy.
  std::shared_ptr<orvex::FA> copy;
  if (const auto dfa = std::dynamic_pointer_cast<orvex::DFA>(automaton_)) {
    // A DFA without initial state (no word at all) is written as an NFA.
    copy = dfa->Initial ? std::shared_ptr<orvex::FA>(dfa->dup()) : std::shared_ptr<orvex::FA>(dfa->toNFA());
  } else {
    copy = automaton_->toNFA()->dup();
  }
  return orvex::saveToString(copy);
}

std::shared_ptr<orvex::DFA> Language::dfa() const {
  std::lock_guard lock(dfaLock_);
  if (!dfa_) dfa_ = plainDFA(automaton_);
  return dfa_;
}

// The automaton as it is: determinizing a large NFA for one word would cost
// far more. A DFA refuses symbols it does not know; no word holding one is in
// the language.
bool Language::accepts(const std::vector<std::string>& symbols) const {
  for (const std::string& symbol : symbols) {
    if (automaton_->Sigma.count(symbol) == 0) return false;
  }
  return automaton_->evalWordP(symbols);
}

std::shared_ptr<Language> Language::unite(const Language& other) const {
  return overBoth(dfa()->disj(other.dfa()), *this, other);
}

std::shared_ptr<Language> Language::intersect(const Language& other) const {
  return overBoth(dfa()->conjunction(other.dfa()), *this, other);
}

std::shared_ptr<Language> Language::subtract(const Language& other) const {
  return overBoth(dfa()->difference(other.dfa()), *this, other);
}

std::shared_ptr<Language> Language::complement() const { return std::make_shared<Language>(dfa()->complement()); }

std::shared_ptr<Language> Language::minimal() const { return std::make_shared<Language>(dfa()->minimal()); }

}  // namespace vandrel::python
