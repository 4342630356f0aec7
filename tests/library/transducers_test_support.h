// Shared helpers of the transducer suites: a brute-force relation oracle that
// walks every run of a transducer up to given word lengths, a random
// standard-form transducer generator, and small builders (among them the
// one-substitution channel).
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/symbols.h"
#include "transducers/transducers.h"

namespace orvex::testing_support {

using Pair = std::pair<std::string, std::string>;  // words as plain texts, "" empty
using Relation = std::set<Pair>;

// Plain text of a witness word (Epsilon -> "").
inline std::string plain(const std::string& word) { return word == Epsilon ? std::string() : word; }

// Every pair (u, v) with |u| <= maxIn and |v| <= maxOut (in characters)
// realised by a run of the transducer. Runs are explored over configurations
// (state, input so far, output so far), each visited once, so Epsilon loops
// terminate.
inline Relation relationOf(const Transducer& t, std::size_t maxIn, std::size_t maxOut) {
  using Config = std::tuple<std::size_t, std::string, std::string>;
  std::set<Config> seen;
  std::vector<Config> stack;
  for (std::size_t i : t.Initial) {
    if (seen.emplace(i, "", "").second) stack.emplace_back(i, "", "");
  }
  Relation out;
  while (!stack.empty()) {
    const auto [s, in, o] = stack.back();
    stack.pop_back();
    if (t.finalP(s)) out.emplace(in, o);
    for (const TransducerArc& arc : t.delta[s]) {
      const std::string nextIn = in + plain(arc.input);
      const std::string nextOut = o + plain(arc.output);
      if (nextIn.size() > maxIn || nextOut.size() > maxOut) continue;
      Config next{arc.target, nextIn, nextOut};
      if (seen.insert(next).second) stack.push_back(next);
    }
  }
  return out;
}

// Pairs of the relation whose input is exactly `word`.
inline std::set<std::string> imagesOf(const Relation& r, const std::string& word) {
  std::set<std::string> out;
  for (const auto& [u, v] : r) {
    if (u == word) out.insert(v);
  }
  return out;
}

// A random SFT over {a, b} (outputs over {a, b, c}); Epsilon labels when
// asked.
inline std::shared_ptr<SFT> randomSFT(std::mt19937& random, std::size_t states, std::size_t transitions,
                                      bool epsilons) {
  static const std::vector<std::string> inputs{"a", "b"};
  static const std::vector<std::string> outputs{"a", "b", "c"};
  auto t = std::make_shared<SFT>();
  for (std::size_t i = 0; i < states; ++i) t->addState();
  for (std::size_t k = 0; k < transitions; ++k) {
    const std::string in = (epsilons && random() % 5 == 0) ? Epsilon : inputs[random() % inputs.size()];
    const std::string out = (epsilons && random() % 4 == 0) ? Epsilon : outputs[random() % outputs.size()];
    t->addTransition(random() % states, in, out, random() % states);
  }
  t->addInitial(random() % states);
  for (std::size_t i = 0; i < states; ++i) {
    if (random() % 3 == 0) t->addFinal(i);
  }
  return t;
}

// An NFA from (source, label, target) triples over integer states 0..n-1.
inline std::shared_ptr<NFA> nfaOf(std::size_t states, const std::vector<std::tuple<int, std::string, int>>& arcs,
                                  std::initializer_list<std::size_t> initial, std::initializer_list<std::size_t> finals) {
  auto a = std::make_shared<NFA>();
  for (std::size_t i = 0; i < states; ++i) a->addState();
  for (const auto& [s, label, t] : arcs) a->addTransition(s, label, t);
  a->setInitial(initial);
  a->setFinal(finals);
  return a;
}

// An SFT from (source, input, output, target) quadruples over states 0..n-1.
inline std::shared_ptr<SFT> sftOf(std::size_t states,
                                  const std::vector<std::tuple<int, std::string, std::string, int>>& arcs,
                                  std::initializer_list<std::size_t> initial, std::initializer_list<std::size_t> finals) {
  auto t = std::make_shared<SFT>();
  for (std::size_t i = 0; i < states; ++i) t->addState();
  for (const auto& [s, in, out, target] : arcs) t->addTransition(s, in, out, target);
  t->setInitial(initial);
  t->setFinal(finals);
  return t;
}

// One substitution, input-preserving: every word to itself and to each word
// differing from it in exactly one position (the library's channel).
inline std::shared_ptr<SFT> oneSubstitution(const SymbolSet& alphabet) { return oneSubstitutionTransducer(alphabet); }

}  // namespace orvex::testing_support
