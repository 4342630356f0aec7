// Random code construction for transducer properties.
//
// A candidate w can join a code C when it is not in C and lies outside the
// image of C under D = T united with its inverse (the unaddable words). C
// already is a code, so nothing else can break: each candidate is checked on
// its own, by searches of D between the candidate and the trie of C, which
// grows by one word at a time (decide/growing_image.h); no automaton of C is
// built until the end. makeCode and addToCode draw digit words with pickFrom,
// makeCodeO uniform words of the exact length through RndWGen, constructCode
// non-members of the image under symmAndRefl. Redraws for side conditions
// are bounded by kMaxRedraws, and every draw loop checks for interruption.
// Tested by tests/library/codes_construct_test.cpp.
#include "codes/codes_construct.h"

#include "common/errors.h"
#include "common/interrupt.h"
#include "common/symbols.h"
#include "common/word_utils.h"
#include "decide/growing_image.h"
#include "fl/fl.h"

namespace orvex {
namespace {

// The symbols of a digit word: one character each ("" is the empty word).
std::vector<std::string> digitSymbols(const std::string& text) {
  std::vector<std::string> symbols;
  symbols.reserve(text.size());
  for (char c : text) symbols.emplace_back(1, c);
  return symbols;
}

// The symbols of a word's text as a finite language reads them.
std::vector<std::string> wordSymbols(const std::string& text) {
  return text == Epsilon ? std::vector<std::string>{} : symbolsOf(text);
}

// The text of a constructed word; the empty word is spelled Epsilon.
std::string spelled(const std::string& text) { return text.empty() ? Epsilon : text; }

// The digit texts "0" .. "S-1".
SymbolSet digitAlphabet(std::size_t S) {
  SymbolSet digits;
  for (std::size_t d = 0; d < S; ++d) digits.insert(std::string(1, static_cast<char>('0' + d)));
  return digits;
}

void checkDigitRange(std::size_t S, std::size_t L) {
  if (L > kMaxCodeWordLength) {
    throw CodesError("The word length must not exceed " + std::to_string(kMaxCodeWordLength));
  }
  if (L > 0 && (S == 0 || S > kMaxDigitAlphabet)) {
    throw CodesError("The number of digits must be between 1 and " + std::to_string(kMaxDigitAlphabet));
  }
}

// The trie of the words as an NFA.
std::shared_ptr<NFA> trieOf(const std::vector<std::string>& words) { return FL(words).toNFA(); }

// A code growing one word at a time and the test a candidate must pass to
// join it. A symbol unknown to the transducer is an alphabet mismatch and
// raises DFAsymbolUnknown; a symbol the transducer knows but never writes
// from this code simply is not in the image.
class GrowingCode {
 public:
  // `fixed`: a language the code starts with (its words are not added).
  GrowingCode(const SFT& detect, std::size_t L, const FA* fixed = nullptr) : image_(detect, L, fixed) {
    known_ = detect.Sigma;
    known_.insert(detect.Output.begin(), detect.Output.end());
  }

  bool canJoinP(const std::vector<std::string>& word) {
    for (const std::string& symbol : word) {
      if (known_.count(symbol) == 0) throw DFAsymbolUnknown(symbol);
    }
    return !image_.codeHoldsP(word) && !image_.imageHoldsP(word);
  }
  void add(const std::vector<std::string>& word) { image_.add(word); }

 private:
  decide::GrowingImage image_;  // the code and its image under T united with its inverse
  SymbolSet known_;             // the symbols of the transducer's labels
};

// A pickFrom word that is overlap-free when asked; none after kMaxRedraws
// misses in a row.
std::optional<std::string> drawDigitWord(std::size_t S, std::size_t L, bool ovFree) {
  for (std::size_t redraw = 0; redraw < kMaxRedraws; ++redraw) {
    checkInterrupt();
    std::string word = pickFrom(S, L);
    if (!ovFree || overlapFreeP(word)) return word;
  }
  return std::nullopt;
}

// Whether words of length L over k digits can be drawn at all (CodesError
// for sizes out of range); with ovFree, whether one of them is overlap-free.
bool drawableP(std::size_t k, std::size_t L, bool ovFree) {
  checkDigitRange(k, L);
  return !ovFree || overlapFreeWordsExistP(k, L);
}

// The draw loop of notMaxStatW: the first of n candidates that can join,
// as a digit text ("" for the empty word).
std::optional<std::string> nextCodeWord(GrowingCode& code, std::size_t L, std::size_t n, bool ovFree,
                                        std::size_t k) {
  for (std::size_t tries = 1; tries <= n; ++tries) {
    const std::optional<std::string> word = drawDigitWord(k, L, ovFree);
    if (!word) return std::nullopt;
    if (code.canJoinP(digitSymbols(*word))) return word;
  }
  return std::nullopt;
}

// Uniform candidates of length L over S digits ending with `end`: a uniform
// prefix of the remaining length followed by `end`, which is the uniform
// distribution on the words of length L ending with `end`.
class UniformCandidates {
 public:
  UniformCandidates(std::size_t S, std::size_t L, const std::optional<std::string>& end) {
    checkDigitRange(S, L);
    const SymbolSet digits = digitAlphabet(S);
    const std::vector<std::string> suffix = end && *end != Epsilon ? symbolsOf(*end) : std::vector<std::string>{};
    for (const std::string& symbol : suffix) {
      if (digits.count(symbol) == 0) return;  // no digit word ends with it
      suffix_ += symbol;
    }
    if (suffix.size() > L) return;
    feasible_ = true;
    const std::size_t prefixLength = L - suffix.size();
    if (prefixLength > 0) generator_.emplace(sigmaInitialSegment(digits, prefixLength, true));
    ovFreeExists_ = overlapFreeWordsExistP(S, L);
  }

  // The next candidate (overlap-free when asked); none when no word meets
  // the conditions or kMaxRedraws draws in a row missed them.
  std::optional<std::string> next(bool ovFree) {
    if (!feasible_ || (ovFree && !ovFreeExists_)) return std::nullopt;
    for (std::size_t redraw = 0; redraw < kMaxRedraws; ++redraw) {
      checkInterrupt();
      std::string word;
      if (generator_) {
        for (const std::string& symbol : generator_->next().data) word += symbol;
      }
      word += suffix_;
      if (!ovFree || overlapFreeP(word)) return word;
    }
    return std::nullopt;
  }

 private:
  bool feasible_ = false;             // some word of length L over the digits ends with the suffix
  bool ovFreeExists_ = false;         // some word of length L is overlap-free
  std::string suffix_;                // the required ending, as a digit text
  std::optional<RndWGen> generator_;  // uniform prefixes; absent for an empty prefix
};

std::shared_ptr<ADFA> minimalCodeAutomaton(const std::vector<std::string>& words) { return FL(words).MADFA(); }

// makeCode with D = T united with its inverse given.
CodeConstruction buildCode(const SFT& detect, std::size_t N, std::size_t L, std::size_t S, std::size_t n,
                           bool ovFree) {
  checkDigitRange(S, L);
  CodeConstruction code{trieOf({}), {}};
  if (N == 0 || !drawableP(S, L, ovFree)) return code;
  const std::optional<std::string> first = drawDigitWord(S, L, ovFree);
  if (!first) return code;
  code.words.push_back(spelled(*first));
  GrowingCode growing(detect, L);
  growing.add(digitSymbols(*first));
  while (code.words.size() < N) {
    const std::optional<std::string> word = nextCodeWord(growing, L, n, ovFree, S);
    if (!word) break;
    code.words.push_back(spelled(*word));
    growing.add(digitSymbols(*word));
  }
  code.automaton = trieOf(code.words);
  return code;
}

// The first of n uniform candidates that can join, as a digit text; none
// when n candidates fail or no candidate can be drawn.
std::optional<std::string> nextUniformWord(GrowingCode& code, UniformCandidates& candidates, std::size_t n,
                                           bool ovFree) {
  for (std::size_t tries = 1; tries <= n; ++tries) {
    const std::optional<std::string> word = candidates.next(ovFree);
    if (!word) return std::nullopt;
    if (code.canJoinP(digitSymbols(*word))) return word;
  }
  return std::nullopt;
}

// makeCodeO with D given.
CodeConstruction buildUniformCode(const SFT& detect, std::size_t N, std::size_t L, std::size_t S, std::size_t n,
                                  const std::optional<std::string>& end, bool ovFree) {
  UniformCandidates candidates(S, L, end);
  CodeConstruction code{trieOf({}), {}};
  if (N == 0) return code;
  const std::optional<std::string> first = candidates.next(ovFree);
  if (!first) return code;
  code.words.push_back(spelled(*first));
  GrowingCode growing(detect, L);
  growing.add(digitSymbols(*first));
  while (code.words.size() < N) {
    const std::optional<std::string> word = nextUniformWord(growing, candidates, n, ovFree);
    if (!word) break;
    code.words.push_back(spelled(*word));
    growing.add(digitSymbols(*word));
  }
  code.automaton = minimalCodeAutomaton(code.words);
  return code;
}

// The automaton `enlargeCode` starts from: an NFA copy of the operand.
std::shared_ptr<NFA> nfaCopyOf(const std::shared_ptr<FA>& automaton) {
  if (std::dynamic_pointer_cast<DFA>(automaton)) return automaton->toNFA();
  const auto nfa = std::dynamic_pointer_cast<NFA>(automaton);
  if (!nfa || std::dynamic_pointer_cast<Transducer>(automaton)) throw OrvexGeneralError("Incompatible objects");
  return nfa->dup();
}

// addToCode with D given. The digits are drawn from the enlarged language's
// alphabet, which the added words may widen.
CodeConstruction enlargeCode(const SFT& detect, const std::shared_ptr<FA>& automaton, std::size_t N,
                             std::size_t n) {
  const std::shared_ptr<NFA> start = nfaCopyOf(automaton);
  CodeConstruction added{start, {}};
  const std::optional<std::string> witness = start->witness();
  if (!witness) return added;
  const std::size_t L = *witness == Epsilon ? 0 : symbolsOf(*witness).size();
  SymbolSet alphabet = start->Sigma;
  std::optional<GrowingCode> growing;
  for (std::size_t i = 0; i < N; ++i) {
    if (!drawableP(alphabet.size(), L, false)) break;
    if (!growing) growing.emplace(detect, L, start.get());
    const std::optional<std::string> word = nextCodeWord(*growing, L, n, false, alphabet.size());
    if (!word) break;
    added.words.push_back(spelled(*word));
    const std::vector<std::string> symbols = digitSymbols(*word);
    growing->add(symbols);
    alphabet.insert(symbols.begin(), symbols.end());
  }
  if (!added.words.empty()) added.automaton = start->disj(trieOf(added.words));
  return added;
}

}  // namespace

std::shared_ptr<SFT> symmAndRefl(const SFT& transducer, bool ipt) {
  std::shared_ptr<SFT> both = transducer.disj(transducer.inverse());
  if (ipt) return both;
  auto identity = std::make_shared<SFT>();
  const std::size_t state = identity->addState();
  identity->addInitial(state);
  identity->addFinal(state);
  for (const std::string& symbol : transducer.Sigma) identity->addTransition(state, symbol, symbol, state);
  return both->disj(identity);
}

std::shared_ptr<NFA> unaddableWords(const SFT& detect, const std::shared_ptr<FA>& automaton) {
  std::shared_ptr<NFA> image = detect.inIntersectionSlow(automaton)->toOutNFA();
  image->trim();
  return image;
}

std::optional<std::string> notMaxStatW(const SFT& transducer, const std::shared_ptr<FA>& automaton, std::size_t L,
                                       std::size_t n, bool ovFree, std::optional<std::size_t> alphabetSize) {
  const std::size_t k = alphabetSize.value_or(automaton->Sigma.size());
  const std::shared_ptr<SFT> detect = symmAndRefl(transducer, true);
  if (!drawableP(k, L, ovFree)) return std::nullopt;
  GrowingCode code(*detect, L, automaton.get());
  const std::optional<std::string> word = nextCodeWord(code, L, n, ovFree, k);
  if (!word) return std::nullopt;
  return spelled(*word);
}

CodeConstruction makeCode(const SFT& transducer, std::size_t N, std::size_t L, std::size_t S, std::size_t n,
                          bool ovFree) {
  return buildCode(*symmAndRefl(transducer, true), N, L, S, n, ovFree);
}

CodeConstruction makeCodeO(const SFT& transducer, std::size_t N, std::size_t L, std::size_t S, std::size_t n,
                           const std::optional<std::string>& end, bool ovFree) {
  return buildUniformCode(*symmAndRefl(transducer, true), N, L, S, n, end, ovFree);
}

CodeConstruction addToCode(const SFT& transducer, const std::shared_ptr<FA>& automaton, std::size_t N,
                           std::size_t n) {
  return enlargeCode(*symmAndRefl(transducer, true), automaton, N, n);
}

std::vector<std::string> constructCode(std::size_t n, std::size_t l, const SFT& transducer, bool ipt,
                                       const std::optional<std::vector<std::string>>& seed) {
  if (n == 0) return {};
  if (l == 0) return {Epsilon};
  if (l > kMaxCodeWordLength) {
    throw CodesError("The word length must not exceed " + std::to_string(kMaxCodeWordLength));
  }
  const std::shared_ptr<SFT> closure = symmAndRefl(transducer, ipt);
  std::vector<std::string> first;
  if (seed && seed->size() == l) {
    first = *seed;
  } else {
    if (closure->Sigma.empty()) throw CodesError("The transducer has no input symbol to build a word from");
    first.assign(l, *closure->Sigma.begin());
  }
  std::vector<std::string> words(1);
  for (const std::string& symbol : first) words.front() += symbol;
  // The image grows with the words; its alphabet is what the closure writes
  // reading them, as the image automaton's would be.
  decide::GrowingImage image(*closure, l, nullptr, true);
  image.add(wordSymbols(words.front()));
  const auto inImage = [&](const std::vector<std::string>& word) { return image.imageHoldsP(word); };
  while (words.size() < n) {
    const SymbolSet& written = image.writtenSymbols();
    const NonMemberDraw draw = notUniversalStatW(std::vector<std::string>(written.begin(), written.end()), l, inImage);
    if (!draw.word) break;
    words.push_back(*draw.word);
    image.add(wordSymbols(*draw.word));
  }
  return words;
}

// ------------------------------------------------------------ property forms

std::optional<std::string> notMaxStatW(const IPTProp& property, const std::shared_ptr<FA>& automaton, std::size_t L,
                                       std::size_t n, bool ovFree, std::optional<std::size_t> alphabetSize) {
  return notMaxStatW(*property.standardAut(), automaton, L, n, ovFree, alphabetSize);
}

CodeConstruction makeCode(IPTProp& property, std::size_t N, std::size_t L, std::size_t S, std::size_t n,
                          bool ovFree) {
  property.AutDetect = symmAndRefl(*property.standardAut(), true);
  return buildCode(*property.AutDetect, N, L, S, n, ovFree);
}

CodeConstruction makeCodeO(IPTProp& property, std::size_t N, std::size_t L, std::size_t S, std::size_t n,
                           const std::optional<std::string>& end, bool ovFree) {
  property.AutDetect = symmAndRefl(*property.standardAut(), true);
  return buildUniformCode(*property.AutDetect, N, L, S, n, end, ovFree);
}

CodeConstruction addToCode(const IPTProp& property, const std::shared_ptr<FA>& automaton, std::size_t N,
                           std::size_t n) {
  return addToCode(*property.standardAut(), automaton, N, n);
}

std::vector<std::string> constructCode(std::size_t n, std::size_t l, const IPTProp& property, bool ipt,
                                       const std::optional<std::vector<std::string>>& seed) {
  return constructCode(n, l, *property.standardAut(), ipt, seed);
}

}  // namespace orvex
