// Channel transducers of the error-detection and error-correction
// properties: one substitution, up to a number of deletions, and any number
// of deletions. Each keeps every word's identity pair, so it relates a word
// to itself and to the words its errors make of it.
//
// The states are created in order and the transitions added for every
// symbol of the alphabet in its order, so a channel is the same transducer
// on every run and its searches give the same witnesses.
// Tested by tests/library/transducers_standard_test.cpp.
#include "common/symbols.h"
#include "transducers/transducers.h"

namespace orvex {

std::shared_ptr<SFT> oneSubstitutionTransducer(const SymbolSet& alphabet) {
  auto t = std::make_shared<SFT>();
  const std::size_t before = t->addState();
  const std::size_t after = t->addState();
  t->addInitial(before);
  t->setFinal({before, after});
  for (const std::string& a : alphabet) {
    t->addTransition(before, a, a, before);
    t->addTransition(after, a, a, after);
    for (const std::string& b : alphabet) {
      if (a != b) t->addTransition(before, a, b, after);
    }
  }
  return t;
}

std::shared_ptr<SFT> upToDeletionsTransducer(const SymbolSet& alphabet, std::size_t most) {
  auto t = std::make_shared<SFT>();
  for (std::size_t used = 0; used <= most; ++used) t->addState();
  t->addInitial(0);
  for (std::size_t used = 0; used <= most; ++used) {
    t->addFinal(used);
    for (const std::string& a : alphabet) {
      t->addTransition(used, a, a, used);
      if (used < most) t->addTransition(used, a, Epsilon, used + 1);
    }
  }
  return t;
}

std::shared_ptr<SFT> anyDeletionsTransducer(const SymbolSet& alphabet) {
  auto t = std::make_shared<SFT>();
  const std::size_t only = t->addState();
  t->addInitial(only);
  t->addFinal(only);
  for (const std::string& a : alphabet) {
    t->addTransition(only, a, a, only);
    t->addTransition(only, a, Epsilon, only);
  }
  return t;
}

}  // namespace orvex
