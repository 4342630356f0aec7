// Shared helpers of the code-property suites: small language automata,
// membership and relation checks for witness words, brute-force definitions of
// the fixed relations, and validators that re-check every reported witness.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "codes/codes.h"
#include "common/symbols.h"
#include "fl/fl.h"
#include "library/transducers_test_support.h"
#include "oracle/language_oracle.h"

namespace orvex::codes_testing {

// The trie automaton (an NFA) of a finite language; words are texts, one
// character per symbol, "@epsilon" for the empty word.
inline std::shared_ptr<FA> languageOf(const std::vector<std::string>& words, const SymbolSet& alphabet = {}) {
  return FL(words, alphabet).toNFA();
}

// The symbols of a witness word (none for Epsilon).
inline std::vector<std::string> symbolsOfWord(const std::string& word) {
  return word == Epsilon ? std::vector<std::string>{} : symbolsOf(word);
}

// Whether the automaton accepts the witness word (symbols outside its
// alphabet reject).
inline bool inLanguage(const FA& automaton, const std::string& word) {
  return oracle::accepts(automaton, symbolsOfWord(word));
}

// Plain text of a witness word ("" for Epsilon).
inline std::string plainWord(const std::string& word) { return word == Epsilon ? std::string() : word; }

// ---- the fixed relations, by definition (words as plain texts) ----
inline bool properPrefixP(const std::string& v, const std::string& u) {
  return v.size() < u.size() && u.compare(0, v.size(), v) == 0;
}
inline bool properSuffixP(const std::string& v, const std::string& u) {
  return v.size() < u.size() && u.compare(u.size() - v.size(), v.size(), v) == 0;
}
inline bool properFactorP(const std::string& v, const std::string& u) {
  return v.size() < u.size() && u.find(v) != std::string::npos;
}
// v = x z with u = x y z, y non-empty.
inline bool outfixP(const std::string& v, const std::string& u) {
  if (v.size() >= u.size()) return false;
  for (std::size_t cut = 0; cut <= v.size(); ++cut) {
    if (u.compare(0, cut, v, 0, cut) == 0 && u.compare(u.size() - (v.size() - cut), v.size() - cut, v, cut) == 0) {
      return true;
    }
  }
  return false;
}
inline bool properSubsequenceP(const std::string& v, const std::string& u) {
  if (v.size() >= u.size()) return false;
  std::size_t k = 0;
  for (char c : u) {
    if (k < v.size() && v[k] == c) ++k;
  }
  return k == v.size();
}

// Whether (u, v) is in the transducer's relation (Epsilon the empty word).
inline bool related(const SFT& transducer, const std::string& u, const std::string& v) {
  return transducer.evalWordP(std::pair<std::string, std::string>{u, v});
}

// ---- witness validators ----

// (u, v): both in L and related by the property's transducer; with
// `different`, also u != v (the input-preserving shape).
inline ::testing::AssertionResult validPairWitness(const IPTProp& property, const FA& language, const Violation& found,
                                                   bool different) {
  const auto* pair = std::get_if<WitnessPair>(&found);
  if (pair == nullptr) return ::testing::AssertionFailure() << "not a pair of words";
  if (pair->none()) return ::testing::AssertionFailure() << "no witness";
  const std::string& u = *pair->input;
  const std::string& v = *pair->output;
  if (!inLanguage(language, u) || !inLanguage(language, v)) {
    return ::testing::AssertionFailure() << "(" << u << ", " << v << ") not both in the language";
  }
  if (!related(*property.standardAut(), u, v)) {
    return ::testing::AssertionFailure() << "(" << u << ", " << v << ") not in the relation";
  }
  if (different && u == v) return ::testing::AssertionFailure() << "equal words " << u;
  return ::testing::AssertionSuccess();
}

// (y, x1, x2): x1 != x2 both in L, and T turns each into y.
inline ::testing::AssertionResult validTripleWitness(const IPTProp& property, const FA& language,
                                                     const Violation& found) {
  const auto* triple = std::get_if<WitnessTriple>(&found);
  if (triple == nullptr) return ::testing::AssertionFailure() << "not a triple";
  if (triple->none()) return ::testing::AssertionFailure() << "no witness";
  const std::string& y = *triple->input;
  const std::string& x1 = *triple->first;
  const std::string& x2 = *triple->second;
  if (x1 == x2) return ::testing::AssertionFailure() << "equal words " << x1;
  if (!inLanguage(language, x1) || !inLanguage(language, x2)) {
    return ::testing::AssertionFailure() << x1 << ", " << x2 << " not both in the language";
  }
  const auto channel = property.standardAut();
  if (!related(*channel, x1, y) || !related(*channel, x2, y)) {
    return ::testing::AssertionFailure() << y << " is not an output of both " << x1 << " and " << x2;
  }
  return ::testing::AssertionSuccess();
}

// Two different lists of words of L with the same concatenation.
inline ::testing::AssertionResult validFactorizations(const FA& language, const Violation& found) {
  const auto* lists = std::get_if<Factorizations>(&found);
  if (lists == nullptr) return ::testing::AssertionFailure() << "not a pair of word lists";
  if (lists->none()) return ::testing::AssertionFailure() << "no witness";
  if (*lists->first == *lists->second) return ::testing::AssertionFailure() << "equal factorizations";
  const auto joined = [](const std::vector<std::string>& factors) {
    std::string out;
    for (const std::string& f : factors) out += plainWord(f);
    return out;
  };
  if (joined(*lists->first) != joined(*lists->second)) {
    return ::testing::AssertionFailure() << joined(*lists->first) << " != " << joined(*lists->second);
  }
  for (const auto* list : {&*lists->first, &*lists->second}) {
    for (const std::string& factor : *list) {
      if (!inLanguage(language, factor)) return ::testing::AssertionFailure() << "factor " << factor << " not in L";
    }
  }
  return ::testing::AssertionSuccess();
}

// Transducers from (source, input, output, target) arcs, and the channel of at
// most one substitution, shared with the transducer suites.
using testing_support::oneSubstitution;
using testing_support::sftOf;

}  // namespace orvex::codes_testing
