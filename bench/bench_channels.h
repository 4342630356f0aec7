// A channel transducer of the benchmark programs that the library has no
// builder for; the substitution and deletion channels are the library's
// (transducers/transducers.h).
#pragma once

#include <memory>
#include <string>

#include "transducers/transducers.h"

namespace bench_channels {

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
