// Code construction: digit expansion and spelling, random digit words and
// non-members, the closure transducer, and the random constructions, whose
// results are checked by their properties (lengths, digits, distinctness,
// bounds, the code condition re-checked by the property's satisfaction test,
// pair by pair on the transducer and word by word against the image of the
// earlier words), not by particular draws. The candidate checks themselves
// are compared with that image on fixed-seed candidate streams in
// decide_construct_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "codes/codes_construct.h"
#include "common/errors.h"
#include "common/interrupt.h"
#include "common/symbols.h"
#include "common/word_utils.h"
#include "fl/fl.h"
#include "library/oracle/language_oracle.h"
#include "library/transducers_test_support.h"

namespace orvex {
namespace {

using testing_support::nfaOf;
using testing_support::oneSubstitution;
using testing_support::relationOf;
using testing_support::sftOf;

const SymbolSet kBinary{"0", "1"};

SymbolSet digits(std::size_t S) {
  SymbolSet out;
  for (std::size_t d = 0; d < S; ++d) out.insert(std::to_string(d));
  return out;
}

// Every word to every word of the same length (itself included).
std::shared_ptr<SFT> sameLength(const SymbolSet& alphabet) {
  auto t = std::make_shared<SFT>();
  const std::size_t s = t->addState();
  t->addInitial(s);
  t->addFinal(s);
  for (const std::string& a : alphabet) {
    for (const std::string& b : alphabet) t->addTransition(s, a, b, s);
  }
  return t;
}

// Only the identity: no two different words are related.
std::shared_ptr<SFT> identityOnly(const SymbolSet& alphabet) {
  auto t = std::make_shared<SFT>();
  const std::size_t s = t->addState();
  t->addInitial(s);
  t->addFinal(s);
  for (const std::string& a : alphabet) t->addTransition(s, a, a, s);
  return t;
}

// The first pair of listed words that the transducer relates (for an
// input-preserving transducer only pairs of different words count), or "".
std::string violation(const SFT& t, const std::vector<std::string>& words, bool inputAltering) {
  for (const std::string& u : words) {
    for (const std::string& v : words) {
      if (!inputAltering && u == v) continue;
      if (t.evalWordP(std::make_pair(u, v))) return "(" + u + ", " + v + ")";
    }
  }
  return "";
}

// Words of the exact length over the digits 0 .. S-1, pairwise distinct, no
// more than N and S^L of them, accepted exactly by the automaton, and a code
// for the transducer.
void expectCode(const CodeConstruction& code, const SFT& t, bool inputAltering, std::size_t N, std::size_t L,
                std::size_t S) {
  SCOPED_TRACE("code of " + std::to_string(code.words.size()) + " words");
  const std::set<std::string> distinct(code.words.begin(), code.words.end());
  EXPECT_EQ(distinct.size(), code.words.size());
  EXPECT_LE(code.words.size(), N);
  EXPECT_LE(static_cast<double>(code.words.size()), std::pow(static_cast<double>(S), static_cast<double>(L)));
  for (const std::string& w : code.words) {
    ASSERT_EQ(w.size(), L) << w;
    for (char c : w) EXPECT_TRUE(c >= '0' && c < static_cast<char>('0' + S)) << w;
  }
  EXPECT_EQ(violation(t, code.words, inputAltering), "");
  ASSERT_TRUE(code.automaton);
  std::vector<std::string> alphabet;
  for (const std::string& d : digits(S)) alphabet.push_back(d);
  EXPECT_EQ(oracle::acceptedWords(*code.automaton, alphabet, L + 1), distinct);
}

// ------------------------------------------------------------------ digits

TEST(CodeDigits, Long2baseIsLeastSignificantFirst) {
  struct Case {
    std::uint64_t number;
    std::uint64_t base;
    std::vector<std::uint64_t> digits;
  };
  const std::vector<Case> cases{{0, 2, {}},       {6, 2, {0, 1, 1}},   {1, 2, {1}},
                                {255, 16, {15, 15}}, {10, 10, {0, 1}}, {17, 3, {2, 2, 1}}};
  for (const Case& c : cases) EXPECT_EQ(long2base(c.number, c.base), c.digits) << c.number << " " << c.base;
  EXPECT_THROW(long2base(5, 1), CodesError);
  EXPECT_THROW(long2base(5, 0), CodesError);
}

TEST(CodeDigits, List2stringSpellsThroughTheMap) {
  EXPECT_EQ(list2string({0, 1, 1}, {"a", "b"}), "abb");
  EXPECT_EQ(list2string({}, {"a"}), "");
  EXPECT_EQ(list2string(long2base(6, 2), {"x", "yz"}), "xyzyz");
  EXPECT_THROW(list2string({2}, {"a", "b"}), CodesError);
}

TEST(CodeDigits, PickFromGivesDigitWordsOfTheLength) {
  EXPECT_EQ(pickFrom(2, 0), "");
  EXPECT_EQ(pickFrom(0, 0), "");
  EXPECT_EQ(pickFrom(1, 5), "00000");
  // 1000 digits over ten values: a value is missing with probability ~1e-45.
  const std::string word = pickFrom(10, 1000);
  ASSERT_EQ(word.size(), 1000u);
  EXPECT_EQ(std::set<char>(word.begin(), word.end()).size(), 10u);
  for (const std::string& w : {pickFrom(3, 40), pickFrom(2, 40)}) {
    EXPECT_TRUE(std::all_of(w.begin(), w.end(), [&](char c) { return c >= '0' && c <= '2'; })) << w;
  }
}

TEST(CodeDigits, PickFromRefusesBadSizes) {
  EXPECT_THROW(pickFrom(0, 3), CodesError);
  EXPECT_THROW(pickFrom(11, 3), CodesError);
  EXPECT_THROW(pickFrom(2, kMaxCodeWordLength + 1), CodesError);
}

TEST(CodeDigits, OverlapFreeWordsExistExactlyWhenSomeWordIsBorderless) {
  for (std::size_t S = 0; S <= 3; ++S) {
    std::vector<std::string> alphabet;
    for (const std::string& d : digits(S)) alphabet.push_back(d);
    for (std::size_t L = 0; L <= 6; ++L) {
      bool some = false;
      for (const auto& word : oracle::allWords(alphabet, L)) {
        std::string text;
        for (const std::string& s : word) text += s;
        some = some || (word.size() == L && overlapFreeP(text));
      }
      EXPECT_EQ(overlapFreeWordsExistP(S, L), some) << S << " " << L;
    }
  }
}

TEST(CodeDigits, AcceptsWordPRejectsForeignSymbols) {
  const auto a = nfaOf(2, {{0, "a", 1}}, {0}, {1});
  EXPECT_TRUE(acceptsWordP(*a, {"a"}));
  EXPECT_FALSE(acceptsWordP(*a, {"b"}));
  EXPECT_FALSE(acceptsWordP(*a->toDFA(), {"z", "a"}));
  EXPECT_THROW(a->evalWordP(std::vector<std::string>{"b"}), DFAsymbolUnknown);
}

// ---------------------------------------------------------- non-members

TEST(NotUniversalStatW, EmptyLength) {
  const auto acceptsEmpty = nfaOf(1, {{0, "a", 0}}, {0}, {0});
  const auto rejectsEmpty = nfaOf(2, {{0, "a", 1}}, {0}, {1});
  EXPECT_EQ(notUniversalStatW(*acceptsEmpty, 0), (NonMemberDraw{std::nullopt, 1}));
  EXPECT_EQ(notUniversalStatW(*rejectsEmpty, 0), (NonMemberDraw{Epsilon, 1}));
}

TEST(NotUniversalStatW, StopsOnceEveryWordOfTheLengthWasTried) {
  const auto all3 = sigmaInitialSegment({"a", "b"}, 3, true);
  // 20000 draws miss one of the 8 words with probability below 1e-1000.
  EXPECT_EQ(notUniversalStatW(*all3, 3), (NonMemberDraw{std::nullopt, 8}));
  // Fewer draws than words: the count is the bound.
  EXPECT_EQ(notUniversalStatW(*all3, 3, 5), (NonMemberDraw{std::nullopt, 5}));
}

TEST(NotUniversalStatW, FindsTheOnlyRejectedWord) {
  FL words;
  for (const auto& w : oracle::allWords({"a", "b"}, 3)) {
    if (w.size() == 3 && oracle::text(w) != "aba") words.addWord(Word(w));
  }
  const NonMemberDraw draw = notUniversalStatW(*words.toNFA(), 3);
  EXPECT_EQ(draw.word, "aba");
  EXPECT_GE(draw.draws, 1u);
  EXPECT_LE(draw.draws, 20000u);
}

TEST(NotUniversalStatW, LongWordsBeyondExactCounts) {
  // a Sigma*: every word of length 80 starting with b is rejected; 2^80
  // words do not fit the exact draw, so digits are drawn one by one.
  const auto aThenAll = nfaOf(2, {{0, "a", 1}, {1, "a", 1}, {1, "b", 1}}, {0}, {1});
  aThenAll->addSigma("b");
  const NonMemberDraw draw = notUniversalStatW(*aThenAll, 80);
  ASSERT_TRUE(draw.word);
  EXPECT_EQ(draw.word->size(), 80u);
  EXPECT_EQ(draw.word->front(), 'b');
}

TEST(NotUniversalStatW, SmallAlphabetsAreEnumerated) {
  const auto aa = nfaOf(3, {{0, "a", 1}, {1, "a", 2}}, {0}, {2});
  EXPECT_EQ(notUniversalStatW(*aa, 2), (NonMemberDraw{std::nullopt, 1}));
  EXPECT_EQ(notUniversalStatW(*aa, 3), (NonMemberDraw{"aaa", 1}));
  const auto noSymbols = nfaOf(1, {}, {0}, {0});
  EXPECT_EQ(notUniversalStatW(*noSymbols, 2), (NonMemberDraw{std::nullopt, 0}));
  EXPECT_THROW(notUniversalStatW(*aa, kMaxCodeWordLength + 1), CodesError);
}

// ------------------------------------------------------------ closure

TEST(SymmAndRefl, UnionWithInverseAndIdentity) {
  const auto t = sftOf(2, {{0, "a", "b", 1}}, {0}, {1});
  using testing_support::Relation;
  EXPECT_EQ(relationOf(*symmAndRefl(*t, true), 2, 2), (Relation{{"a", "b"}, {"b", "a"}}));
  // The identity is over the input alphabet {a} only.
  EXPECT_EQ(relationOf(*symmAndRefl(*t, false), 2, 2),
            (Relation{{"a", "b"}, {"b", "a"}, {"", ""}, {"a", "a"}, {"aa", "aa"}}));
}

TEST(UnaddableWords, ImageInBothDirections) {
  // Prefix transducer: the unaddable words of {01} are its proper prefixes
  // and its proper extensions.
  const auto detect = symmAndRefl(*prefixTransducer(kBinary), true);
  const auto image = unaddableWords(*detect, FL({"01"}).toNFA());
  EXPECT_TRUE(oracle::languageIs(*image, {"0", "1"}, 4, [](const std::string& w) {
    return w == "" || w == "0" || (w.size() > 2 && w.compare(0, 2, "01") == 0);
  }));
}

// -------------------------------------------------------------- makeCode

struct PropertyCase {
  const char* name;
  std::function<std::shared_ptr<IPTProp>(const SymbolSet&)> build;
};

const std::vector<PropertyCase> kProperties{
    {"prefix", [](const SymbolSet& s) { return buildPrefixProperty(s); }},
    {"suffix", [](const SymbolSet& s) { return buildSuffixProperty(s); }},
    {"infix", [](const SymbolSet& s) { return buildInfixProperty(s); }},
    {"outfix", [](const SymbolSet& s) { return buildOutfixProperty(s); }},
    {"hypercode", [](const SymbolSet& s) { return buildHypercodeProperty(s); }},
    {"trajectory 1*0*1*", [](const SymbolSet& s) { return buildTrajPropS("1*0*1*", s); }},
    {"one substitution", [](const SymbolSet& s) { return std::make_shared<IPTProp>(oneSubstitution(s)); }},
};

// The code condition re-checked by the property itself, on the list's own
// automaton and on the trie of the words.
void expectPropertyHolds(const IPTProp& property, const CodeConstruction& code) {
  EXPECT_TRUE(property.satisfiesP(code.automaton));
  EXPECT_TRUE(property.satisfiesP(FL(code.words).toNFA()));
}

// The table runs end after a few hundred failed candidates: each failure
// reseeds the generator, and the code condition does not depend on the bound.
constexpr std::size_t kTableTries = 300;

TEST(MakeCode, BuildsCodesForEveryKindOfProperty) {
  for (const PropertyCase& c : kProperties) {
    for (std::size_t S : {2u, 3u}) {
      for (std::size_t L : {1u, 3u, 4u}) {
        SCOPED_TRACE(std::string(c.name) + " S=" + std::to_string(S) + " L=" + std::to_string(L));
        const auto property = c.build(digits(S));
        const CodeConstruction code = makeCode(*property, 12, L, S, kTableTries);
        ASSERT_GE(code.words.size(), 1u);
        expectCode(code, *property->standardAut(), inputAlteringP(*property), 12, L, S);
        expectPropertyHolds(*property, code);
        ASSERT_TRUE(property->AutDetect);
        EXPECT_EQ(relationOf(*property->AutDetect, 3, 3),
                  relationOf(*symmAndRefl(*property->standardAut(), true), 3, 3));
      }
    }
  }
}

// Every word a construction keeps passes the whole-code check: it is
// neither an earlier word nor in the image, rebuilt from all earlier words,
// of the transducer united with its inverse.
void expectEachWordJoinsTheEarlierOnes(const SFT& t, const std::vector<std::string>& words) {
  const auto detect = symmAndRefl(t, true);
  for (std::size_t k = 1; k < words.size(); ++k) {
    const auto earlier = FL(std::vector<std::string>(words.begin(), words.begin() + k)).toNFA();
    const std::vector<std::string> w = symbolsOf(words[k]);
    EXPECT_FALSE(acceptsWordP(*earlier, w)) << words[k];
    EXPECT_FALSE(acceptsWordP(*unaddableWords(*detect, earlier), w)) << words[k];
  }
}

TEST(MakeCode, LongerCodesPassTheWholeCodeChecks) {
  // Long enough words for codes of many words and for the checks' pruning
  // by lengths; the satisfaction test sees the whole code at once.
  std::vector<PropertyCase> properties = kProperties;
  properties.push_back({"trajectory 1*0*", [](const SymbolSet& s) { return buildTrajPropS("1*0*", s); }});
  for (const PropertyCase& c : properties) {
    SCOPED_TRACE(c.name);
    const auto property = c.build(kBinary);
    const CodeConstruction code = makeCode(*property, 60, 12, 2, kTableTries);
    EXPECT_EQ(std::set<std::string>(code.words.begin(), code.words.end()).size(), code.words.size());
    expectPropertyHolds(*property, code);
    expectEachWordJoinsTheEarlierOnes(*property->standardAut(), code.words);
    const CodeConstruction uniform = makeCodeO(*property, 60, 12, 2, kTableTries);
    expectPropertyHolds(*property, uniform);
    const std::vector<std::string> words = constructCode(60, 12, *property, !inputAlteringP(*property));
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
    EXPECT_TRUE(property->satisfiesP(FL(words).toNFA()));
  }
}

TEST(MakeCode, TrajectoryZeroStarOneStarTakesEachWordOfLengthThreeOnce) {
  // Under 0*1* a word relates only to longer words, so all words of one
  // length form a code and every one can join; the last is missed by 2000
  // draws with probability (7/8)^2000.
  const auto property = buildTrajPropS("0*1*", kBinary);
  const CodeConstruction code = makeCode(*property, 10, 3, 2);
  EXPECT_EQ(code.words.size(), 8u);
  EXPECT_EQ(std::set<std::string>(code.words.begin(), code.words.end()),
            (std::set<std::string>{"000", "001", "010", "011", "100", "101", "110", "111"}));
  expectPropertyHolds(*property, code);
}

TEST(MakeCode, GeneralFormTransducersAreRefused) {
  auto general = std::make_shared<GFT>();
  const std::size_t s = general->addState();
  general->addInitial(s);
  general->addFinal(s);
  general->addTransition(s, "01", "1", s);
  IPTProp property(general);
  EXPECT_THROW(makeCode(property, 3, 2, 2), PropertyTypeError);
  EXPECT_THROW(constructCode(3, 2, property), PropertyTypeError);
}

TEST(MakeCode, SizesAtTheEdges) {
  const auto t = infixTransducer(kBinary);
  EXPECT_EQ(makeCode(*t, 1, 5, 2).words.size(), 1u);
  const CodeConstruction none = makeCode(*t, 0, 5, 2);
  EXPECT_TRUE(none.words.empty());
  EXPECT_TRUE(none.automaton->toNFA()->emptyP());
  // Every word of length 3 is related to every other: one word only.
  EXPECT_EQ(makeCode(*sameLength(kBinary), 5, 3, 2).words.size(), 1u);
  // Length 0: the empty word alone.
  EXPECT_EQ(makeCode(*identityOnly(kBinary), 4, 0, 2).words, std::vector<std::string>{Epsilon});
  EXPECT_THROW(makeCode(*t, 2, 3, 11), CodesError);
  EXPECT_THROW(makeCode(*t, 2, kMaxCodeWordLength + 1, 2), CodesError);
}

TEST(MakeCode, DrawsOverAllDigitsWhateverTheFirstWordUses) {
  // Words at Hamming distance 2 over ten digits: a code of length 2 is
  // maximal only with ten words, using every digit in each position. The
  // tenth word is missed with probability 0.99^2000, about 2e-9.
  const CodeConstruction code = makeCode(*oneSubstitution(digits(10)), 20, 2, 10);
  expectCode(code, *oneSubstitution(digits(10)), false, 20, 2, 10);
  std::set<char> firstDigits;
  for (const std::string& w : code.words) firstDigits.insert(w[0]);
  EXPECT_EQ(firstDigits.size(), 10u);
}

TEST(MakeCode, SymbolsTheCodeNeverWritesAreNoFailure) {
  // The image of a code under the identity holds only the code's symbols;
  // candidates with other digits of the transducer can always join.
  const CodeConstruction code = makeCode(*identityOnly(digits(3)), 9, 2, 3);
  EXPECT_EQ(code.words.size(), 9u);
}

TEST(MakeCode, DigitsTheTransducerDoesNotKnowRaise) {
  const auto t = infixTransducer({"a", "b"});
  EXPECT_THROW(makeCode(*t, 3, 2, 2), DFAsymbolUnknown);
  // Only the digit 2 is unknown: the eight binary words of length 3 join,
  // then every candidate left holds a 2.
  EXPECT_THROW(makeCode(*infixTransducer(kBinary), 20, 3, 3), DFAsymbolUnknown);
  EXPECT_THROW(makeCodeO(*infixTransducer(kBinary), 20, 3, 3), DFAsymbolUnknown);
}

TEST(MakeCode, OverlapFreeWords) {
  const auto t = suffixTransducer(kBinary);
  const CodeConstruction code = makeCode(*t, 6, 5, 2, kDefaultCodeTries, true);
  ASSERT_FALSE(code.words.empty());
  for (const std::string& w : code.words) EXPECT_TRUE(overlapFreeP(w)) << w;
  expectCode(code, *t, true, 6, 5, 2);
  // One digit and length 2: no word is overlap-free, and nothing loops.
  EXPECT_TRUE(makeCode(*t, 3, 2, 1, kDefaultCodeTries, true).words.empty());
}

TEST(MakeCode, StopsWhenInterrupted) {
  const InterruptFlag flag = makeInterruptFlag();
  flag->store(true);
  InterruptScope scope(flag);
  EXPECT_THROW(makeCode(*infixTransducer(kBinary), 5, 4, 2), Interrupted);
}

// ------------------------------------------------------------- makeCodeO

TEST(MakeCodeO, BuildsCodesWithItsMinimalAutomaton) {
  for (const PropertyCase& c : kProperties) {
    SCOPED_TRACE(c.name);
    const auto property = c.build(digits(3));
    const CodeConstruction code = makeCodeO(*property, 10, 3, 3, kTableTries);
    ASSERT_GE(code.words.size(), 1u);
    expectCode(code, *property->standardAut(), inputAlteringP(*property), 10, 3, 3);
    expectPropertyHolds(*property, code);
    EXPECT_TRUE(property->AutDetect);
    ASSERT_TRUE(std::dynamic_pointer_cast<ADFA>(code.automaton));
  }
}

TEST(MakeCodeO, WordsEndWithTheGivenEnding) {
  const auto t = infixTransducer(kBinary);
  const CodeConstruction code = makeCodeO(*t, 5, 6, 2, kDefaultCodeTries, std::string("01"), true);
  ASSERT_FALSE(code.words.empty());
  for (const std::string& w : code.words) {
    EXPECT_EQ(w.substr(4), "01");
    EXPECT_TRUE(overlapFreeP(w)) << w;
  }
  expectCode(code, *t, true, 5, 6, 2);
  // The ending is the whole word.
  EXPECT_EQ(makeCodeO(*t, 3, 2, 2, kDefaultCodeTries, std::string("10")).words, std::vector<std::string>{"10"});
}

TEST(MakeCodeO, EndingsNoWordMeetsGiveNoWord) {
  const auto t = infixTransducer(kBinary);
  struct Case {
    const char* ending;
    bool ovFree;
  };
  // Too long, not a digit word, and bordered as a whole word.
  for (const Case& c : {Case{"0101", false}, Case{"2", false}, Case{"a", false}, Case{"010", true}}) {
    const CodeConstruction code = makeCodeO(*t, 3, 3, 2, kDefaultCodeTries, std::string(c.ending), c.ovFree);
    EXPECT_TRUE(code.words.empty()) << c.ending;
  }
}

// ------------------------------------------------------------- addToCode

TEST(AddToCode, AddsWordsOfTheLanguagesLength) {
  const auto property = buildInfixProperty(kBinary);
  const auto t = property->standardAut();
  const auto language = FL({"0011"}).toNFA();
  const CodeConstruction added = addToCode(*property, language, 5);
  ASSERT_FALSE(added.words.empty());
  std::vector<std::string> all = added.words;
  all.push_back("0011");
  const std::set<std::string> distinct(all.begin(), all.end());
  EXPECT_EQ(distinct.size(), all.size());
  for (const std::string& w : added.words) EXPECT_EQ(w.size(), 4u);
  EXPECT_EQ(violation(*t, all, true), "");
  EXPECT_TRUE(property->satisfiesP(added.automaton));
  EXPECT_EQ(oracle::acceptedWords(*added.automaton, {"0", "1"}, 5), distinct);
  // The given automaton is left alone.
  EXPECT_EQ(oracle::acceptedWords(*language, {"0", "1"}, 5), std::set<std::string>{"0011"});
}

TEST(AddToCode, WorksOnADFAAndGivesNothingForTheEmptyLanguage) {
  const auto t = prefixTransducer(kBinary);
  const CodeConstruction fromDFA = addToCode(*t, FL({"01", "10"}).toNFA()->toDFA(), 10);
  // 00 and 11 are the only other words of length 2; they join for sure
  // unless 2000 draws all miss them.
  EXPECT_EQ(std::set<std::string>(fromDFA.words.begin(), fromDFA.words.end()), (std::set<std::string>{"00", "11"}));
  const auto empty = nfaOf(2, {{0, "0", 1}}, {0}, {});
  EXPECT_TRUE(addToCode(*t, empty, 3).words.empty());
}

// --------------------------------------------------------- constructCode

TEST(ConstructCode, EmptyCountAndEmptyLength) {
  const auto t = prefixTransducer({"a", "b"});
  EXPECT_TRUE(constructCode(0, 3, *t).empty());
  EXPECT_TRUE(constructCode(0, 0, *t).empty());
  EXPECT_EQ(constructCode(5, 0, *t), std::vector<std::string>{Epsilon});
}

TEST(ConstructCode, GrowsACodeFromTheSeed) {
  const auto property = buildInfixProperty({"a", "b"});
  const auto t = property->standardAut();
  const std::vector<std::string> words = constructCode(20, 3, *property);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front(), "aaa");
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
  for (const std::string& w : words) EXPECT_EQ(w.size(), 3u);
  EXPECT_EQ(violation(*t, words, true), "");
  EXPECT_TRUE(property->satisfiesP(FL(words).toNFA()));
  // Every word of length 3 joins an infix code of length-3 words; all 8
  // are found unless 20000 draws miss the last one.
  EXPECT_EQ(words.size(), 8u);

  const std::vector<std::string> seeded = constructCode(3, 2, *t, false, std::vector<std::string>{"b", "a"});
  EXPECT_EQ(seeded.front(), "ba");
  EXPECT_EQ(constructCode(2, 2, *t, false, std::vector<std::string>{"b"}).front(), "aa");
}

TEST(ConstructCode, InputPreservingTransducer) {
  const auto t = oneSubstitution({"a", "b"});
  const std::vector<std::string> words = constructCode(10, 3, *t, true);
  EXPECT_EQ(violation(*t, words, false), "");
  EXPECT_TRUE(IPTProp(t).satisfiesP(FL(words).toNFA()));
  // Length 3 with distance 2: at most 4 words.
  EXPECT_LE(words.size(), 4u);
  EXPECT_THROW(constructCode(2, 2, SFT()), CodesError);
}

// ---------------------------------------------------------- notMaxStatW

TEST(NotMaxStatW, WordsThatCanJoinAndMaximalLanguages) {
  const auto property = buildInfixProperty(kBinary);
  const auto t = property->standardAut();
  const auto language = FL({"0110"}).toNFA();
  const std::optional<std::string> word = notMaxStatW(*property, language, 4);
  ASSERT_TRUE(word);
  EXPECT_NE(*word, "0110");
  EXPECT_EQ(violation(*t, {*word, "0110"}, true), "");
  EXPECT_TRUE(property->satisfiesP(FL({*word, "0110"}).toNFA()));
  // All words of length 2 are related to one another: nothing can join.
  EXPECT_FALSE(notMaxStatW(*sameLength(kBinary), FL({"01"}).toNFA(), 2));
  // Overlap-free words of length 3 over one digit do not exist.
  EXPECT_FALSE(notMaxStatW(*t, language, 3, kDefaultCodeTries, true, 1));
}

}  // namespace
}  // namespace orvex
