// The uniquely decodable code property: the factorization test with its
// witness of two factorizations, and the maximal-code test.
//
// Factorization test: a transducer F reads words of L* along the automaton of
// L and writes one mark per symbol, "1" under the last symbol of a factor and
// "0" under the others; it may stop only right after a factor ends. Two
// different mark words for one input are two factorizations, so L is a code
// exactly when F is functional, and the functionality witness cut at the
// marks gives the two lists of factors.
// Maximal-code test: a code L is maximal exactly when every word is a factor
// of a word of L*, that is when the factors of L* (the image of L* under the
// input-preserving infix transducer) have an empty complement.
// Tested by tests/library/codes_satisfaction_test.cpp and
// codes_maximality_test.cpp.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codes/codes.h"
#include "codes/codes_internal.h"
#include "common/interrupt.h"
#include "common/symbols.h"

namespace orvex {

namespace {

const std::string kInsideFactor = "0";
const std::string kEndOfFactor = "1";
constexpr std::size_t kCheckEvery = 4096;

// Symbols of more than one character would be lost in the witness text,
// which joins the symbols of a word; such alphabets are run on one-character
// stand-ins (private-use code points) and the witness translated back.
class SymbolCoding {
 public:
  explicit SymbolCoding(const SymbolSet& alphabet) {
    for (const std::string& symbol : alphabet) {
      if (symbolsOf(symbol).size() != 1) needed_ = true;
    }
    if (!needed_) return;
    std::uint32_t next = 0;
    for (const std::string& symbol : alphabet) {
      const std::string code = standIn(next++);
      encode_.emplace(symbol, code);
      decode_.emplace(code, symbol);
    }
  }

  const std::string& encode(const std::string& symbol) const { return needed_ ? encode_.at(symbol) : symbol; }
  // The symbols of a witness word.
  std::vector<std::string> decode(const std::string& word) const {
    std::vector<std::string> symbols = symbolsOf(word);
    if (needed_) {
      for (std::string& symbol : symbols) symbol = decode_.at(symbol);
    }
    return symbols;
  }

 private:
  // UTF-8 of the n-th private-use code point (U+E000.., then plane 15).
  static std::string standIn(std::uint32_t n) {
    constexpr std::uint32_t kBasicPrivateUse = 0xF8FF - 0xE000 + 1;
    constexpr std::uint32_t kPlanePrivateUse = 0xFFFFD - 0xF0000 + 1;
    if (n >= kBasicPrivateUse + kPlanePrivateUse) {
      throw OrvexGeneralError("too many symbols of several characters for the code test");
    }
    const std::uint32_t point = n < kBasicPrivateUse ? 0xE000 + n : 0xF0000 + (n - kBasicPrivateUse);
    std::string out;
    if (point < 0x10000) {
      out += static_cast<char>(0xE0 | (point >> 12));
    } else {
      out += static_cast<char>(0xF0 | (point >> 18));
      out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    }
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
    return out;
  }

  bool needed_ = false;                        // whether some symbol has several characters
  std::map<std::string, std::string> encode_;  // symbol -> stand-in
  std::map<std::string, std::string> decode_;  // stand-in -> symbol
};

// The factorization transducer over an epsilon-free automaton: its states
// plus a start state r (the only initial and only final state), which stands
// for "between two factors".
std::shared_ptr<SFT> factorizationTransducer(const NFA& language, const SymbolCoding& coding) {
  auto marks = std::make_shared<SFT>();
  const std::size_t n = language.size();
  for (std::size_t i = 0; i <= n; ++i) marks->addState();
  const std::size_t between = n;
  marks->addInitial(between);
  marks->addFinal(between);
  for (const std::string& symbol : language.Sigma) marks->Sigma.insert(coding.encode(symbol));
  marks->setOutput({kInsideFactor, kEndOfFactor});

  // The move from `from` reading `symbol` into the automaton state `q`.
  const auto addMoves = [&](std::size_t from, const std::string& symbol, std::size_t q) {
    const std::string& input = coding.encode(symbol);
    marks->addTransition(from, input, kInsideFactor, q);
    if (language.finalP(q)) marks->addTransition(from, input, kEndOfFactor, between);
  };
  for (std::size_t p = 0; p < n; ++p) {
    if (p % kCheckEvery == 0) checkInterrupt();
    for (const LabelTargets& entry : language.delta[p]) {
      for (std::size_t q : entry.targets) addMoves(p, entry.label, q);
    }
  }
  // A factor may start anywhere an initial state could.
  std::size_t visited = 0;
  for (std::size_t i : language.Initial) {
    if (++visited % kCheckEvery == 0) checkInterrupt();
    for (const LabelTargets& entry : language.delta[i]) {
      for (std::size_t q : entry.targets) addMoves(between, entry.label, q);
    }
  }
  marks->trim();
  return marks;
}

// The factors of the word cut after every "1" of the mark word.
std::vector<std::string> factorsByMarks(const std::vector<std::string>& symbols, const std::string& markWord) {
  const std::vector<std::string> marks = symbolsOf(markWord);
  if (marks.size() != symbols.size()) throw TRError();  // the search gave an impossible witness
  std::vector<std::string> factors;
  std::string factor;
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    factor += symbols[k];
    if (marks[k] == kEndOfFactor) {
      factors.push_back(factor);
      factor.clear();
    }
  }
  return factors;
}

}  // namespace

Violation UDCodeProp::notSatisfiesW(const std::shared_ptr<FA>& automaton) const {
  const std::shared_ptr<NFA> language = detail::epsilonFreeNFA(automaton);
  for (std::size_t i : language->Initial) {
    if (language->finalP(i)) return Factorizations{{{Epsilon}}, {{Epsilon, Epsilon}}};
  }
  const SymbolCoding coding(language->Sigma);
  const WitnessTriple triple = factorizationTransducer(*language, coding)->nonFunctionalW();
  if (triple.none()) return Factorizations{};
  const std::vector<std::string> symbols = coding.decode(*triple.input);
  return Factorizations{factorsByMarks(symbols, *triple.first), factorsByMarks(symbols, *triple.second)};
}

bool UDCodeProp::maximalP(const std::shared_ptr<FA>& automaton, const std::shared_ptr<FA>&) const {
  const std::shared_ptr<NFA> language = detail::languageNFA(automaton);
  const std::shared_ptr<SFT> factors = infixTransducer(language->Sigma, true);
  const std::shared_ptr<NFA> factorsOfStar = factors->runOnNFA(language->star());
  return detail::complementOfImages(*factorsOfStar)->emptyP();
}

}  // namespace orvex
