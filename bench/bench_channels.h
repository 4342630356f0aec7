// Channel transducers shared by the benchmark programs.
#pragma once

#include <memory>
#include <string>

#include "transducers/transducers.h"

namespace bench_channels {

// Every word to itself and to the words one substitution away (an
// input-preserving error-detection channel).
inline std::shared_ptr<orvex::SFT> oneSubstitution(const orvex::SymbolSet& alphabet) {
  auto t = std::make_shared<orvex::SFT>();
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

// Every word to itself and to the words obtained by deleting up to `most`
// of its symbols anywhere (an error-correction channel whose two runs can
// drift far apart on their inputs).
inline std::shared_ptr<orvex::SFT> upToDeletions(const orvex::SymbolSet& alphabet, std::size_t most) {
  auto t = std::make_shared<orvex::SFT>();
  for (std::size_t used = 0; used <= most; ++used) t->addState();
  t->addInitial(0);
  for (std::size_t used = 0; used <= most; ++used) {
    t->addFinal(used);
    for (const std::string& a : alphabet) {
      t->addTransition(used, a, a, used);
      if (used < most) t->addTransition(used, a, orvex::Epsilon, used + 1);
    }
  }
  return t;
}

// Every word to each of its subsequences: a channel that may delete any
// number of symbols, so that the two runs of an error-correction search can
// drift arbitrarily far apart.
inline std::shared_ptr<orvex::SFT> anyDeletions(const orvex::SymbolSet& alphabet) {
  auto t = std::make_shared<orvex::SFT>();
  const std::size_t only = t->addState();
  t->addInitial(only);
  t->addFinal(only);
  for (const std::string& a : alphabet) {
    t->addTransition(only, a, a, only);
    t->addTransition(only, a, orvex::Epsilon, only);
  }
  return t;
}

// Over {a, b}: delete the whole input and write any non-empty word, or copy
// it. Two words of a language it relates can be as far apart as they are long.
inline std::shared_ptr<orvex::SFT> driftChannel() {
  auto t = std::make_shared<orvex::SFT>();
  for (int k = 0; k < 3; ++k) t->addState();
  t->addInitial(0);
  t->addInitial(2);
  t->setFinal({1, 2});
  for (const std::string a : {"a", "b"}) {
    t->addTransition(0, a, orvex::Epsilon, 0);
    t->addTransition(0, orvex::Epsilon, a, 1);
    t->addTransition(1, orvex::Epsilon, a, 1);
    t->addTransition(2, a, a, 2);
  }
  return t;
}

}  // namespace bench_channels
