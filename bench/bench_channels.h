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

}  // namespace bench_channels
