// Tests of the satisfaction decisions: the witness shapes of each property
// class, the documented witnesses, and a brute-force cross-check of the fixed
// properties and of the code test on random finite languages. Every witness
// found is re-checked: its words are in the language and in the relation.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "codes/codes.h"
#include "codes_test_support.h"

namespace orvex {
namespace {

using codes_testing::inLanguage;
using codes_testing::languageOf;
using codes_testing::validFactorizations;
using codes_testing::validPairWitness;
using codes_testing::validTripleWitness;

// The two-symbol alphabet shared by the tests below; the brute-force and DFA tests use {a, b}
// instead.
const SymbolSet kBinary{"0", "1"};

// ----------------------------------------------------------- input-altering

TEST(CodesSatisfaction, PrefixWitnessIsTheLongerWordFirst) {
  const auto prefix = buildPrefixProperty(kBinary);
  // In {0, 01}, 01 relates to its proper prefix 0, and the pair puts that longer word first.
  const Violation found = prefix->notSatisfiesW(languageOf({"0", "01"}));
  EXPECT_EQ(found, Violation(WitnessPair{"01", "0"}));
  EXPECT_FALSE(prefix->satisfiesP(languageOf({"0", "01"})));
}

TEST(CodesSatisfaction, BlockCodeSatisfiesPrefix) {
  const auto prefix = buildPrefixProperty(kBinary);
  const auto language = languageOf({"00", "01", "10", "11"});
  // A satisfied property answers an empty WitnessPair, not NoAnswer. All four words have length 2,
  // so none is a proper prefix of another.
  EXPECT_EQ(prefix->notSatisfiesW(language), Violation(WitnessPair{}));
  EXPECT_TRUE(prefix->satisfiesP(language));
}

TEST(CodesSatisfaction, DFAOperandsAndWitnessesOfEveryFixedProperty) {
  struct Case {
    const char* what;
    std::shared_ptr<IPTProp> property;
    std::vector<std::string> words;
    bool satisfied;
  };
  const SymbolSet ab{"a", "b"};
  // Each satisfied case holds a pair related only under a different class, such as a prefix for
  // the suffix property, so each class must check its own relation. For example, b is a factor of
  // aba, but deleting one contiguous block from aba leaves a, aa, ab or ba, never b, so the outfix
  // property holds.
  const std::vector<Case> cases{
      {"suffix", buildSuffixProperty(ab), {"b", "ab"}, false},
      {"suffix, prefix-related only", buildSuffixProperty(ab), {"a", "ab"}, true},
      {"infix", buildInfixProperty(ab), {"bab", "a"}, false},
      {"infix, empty word", buildInfixProperty(ab), {Epsilon, "a"}, false},
      {"outfix", buildOutfixProperty(ab), {"ab", "aab"}, false},
      {"outfix, factor only", buildOutfixProperty(ab), {"b", "aba"}, true},
      {"hypercode", buildHypercodeProperty(ab), {"ab", "bab"}, false},
      {"hypercode, incomparable", buildHypercodeProperty(ab), {"ab", "ba"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::shared_ptr<FA>& language :
         {languageOf(c.words), std::shared_ptr<FA>(FL(c.words).trieFA())}) {
      const Violation found = c.property->notSatisfiesW(language);
      EXPECT_EQ(c.property->satisfiesP(language), c.satisfied);
      if (c.satisfied) {
        EXPECT_EQ(found, Violation(WitnessPair{}));
      } else {
        // For a violation, any valid pair is accepted, so the search order inside notSatisfiesW
        // may change without breaking this test.
        EXPECT_TRUE(validPairWitness(*c.property, *language, found, false));
      }
    }
  }
}

TEST(CodesSatisfaction, ExactInputAlteringMayReportAWordWithItself) {
  // A hand-written "input-altering" transducer that is in fact the identity:
  // the witness relates a word to itself, which the request layer reports.
  const auto identity = codes_testing::sftOf(1, {{0, "a", "a", 0}}, {0}, {0});
  const auto property = std::make_shared<IATProp>(identity);
  const Violation found = property->notSatisfiesW(languageOf({"a"}));
  // The only relation this transducer has is a word with itself, so the witness pairs a with a.
  EXPECT_EQ(found, Violation(WitnessPair{"a", "a"}));
}

// ---------------------------------------------------------- input-preserving

TEST(CodesSatisfaction, InputPreservingWitnessesAreDifferentWords) {
  const auto property = std::make_shared<IPTProp>(codes_testing::oneSubstitution({"0", "1"}));
  // One substitution relates two words of equal length that differ in exactly one place: 00 and
  // 01, 01 and 00, and 000 and 100.
  const std::vector<std::vector<std::string>> violating{{"00", "01"}, {"01", "00"}, {"000", "100", "111"}};
  for (const auto& words : violating) {
    const auto language = languageOf(words);
    EXPECT_TRUE(validPairWitness(*property, *language, property->notSatisfiesW(language), true))
        << ::testing::PrintToString(words);
  }
  // 00 and 11 differ in two places, 000 and 111 in three, and the empty and one-word languages
  // have no pair at all, so all of these answer the empty pair.
  for (const auto& words : std::vector<std::vector<std::string>>{{"00", "11"}, {}, {"0"}, {"000", "111"}}) {
    const auto language = languageOf(words);
    EXPECT_EQ(property->notSatisfiesW(language), Violation(WitnessPair{})) << ::testing::PrintToString(words);
  }
}

TEST(CodesSatisfaction, InputPreservingPrefixOnEmptyLanguage) {
  const auto property = std::make_shared<IPTProp>(prefixTransducer(kBinary, true));
  // The empty language gives the empty pair, while the input-preserving prefix transducer still
  // reports (01, 0) in {0, 01}.
  EXPECT_EQ(property->notSatisfiesW(languageOf({}, kBinary)), Violation(WitnessPair{}));
  EXPECT_EQ(property->notSatisfiesW(languageOf({"0", "01"})), Violation(WitnessPair{"01", "0"}));
}

// ----------------------------------------------------------- error correction

TEST(CodesSatisfaction, ErrorCorrectionTriple) {
  const auto property = std::make_shared<ErrCorrectProp>(codes_testing::oneSubstitution({"0", "1"}));
  const auto close = languageOf({"000", "001"});
  // The triple holds two distinct words and an input word related to both. With 000 and 001 one
  // substitution apart, the input is one of the two words.
  const Violation found = property->notSatisfiesW(close);
  ASSERT_TRUE(validTripleWitness(*property, *close, found));
  const auto& triple = std::get<WitnessTriple>(found);
  EXPECT_EQ((std::set<std::string>{*triple.first, *triple.second}), (std::set<std::string>{"000", "001"}));
  EXPECT_TRUE(*triple.input == "000" || *triple.input == "001");
  EXPECT_FALSE(property->satisfiesP(close));

  const auto far = languageOf({"000", "111"});
  // 000 and 111 differ in three places, so no word is one substitution from both, and the empty
  // triple comes back.
  EXPECT_EQ(property->notSatisfiesW(far), Violation(WitnessTriple{}));
  EXPECT_TRUE(property->satisfiesP(far));
}

// ------------------------------------------------------ uniquely decodable

TEST(CodesSatisfaction, CodeTestWitnesses) {
  const auto code = buildUDCodeProperty(kBinary);
  const auto language = languageOf({"0", "01", "10"});
  // In {0, 01, 10}, the word 010 splits both as 0·10 and as 01·0, so a factorization witness
  // exists.
  const Violation found = code->notSatisfiesW(language);
  EXPECT_TRUE(validFactorizations(*language, found));
  EXPECT_FALSE(code->satisfiesP(language));

  // A language containing the empty word gets the fixed witness of one empty factor against two.
  EXPECT_EQ(code->notSatisfiesW(languageOf({Epsilon, "1"})),
            Violation(Factorizations{{{Epsilon}}, {{Epsilon, Epsilon}}}));
  // For the empty language, an empty Factorizations means no violation.
  EXPECT_EQ(code->notSatisfiesW(languageOf({}, kBinary)), Violation(Factorizations{}));
  EXPECT_TRUE(code->satisfiesP(languageOf({"0", "10", "11"})));
}

// a* b, and a* (b + ba): both loop on their initial state.
std::shared_ptr<NFA> starThenB(bool withBA) {
  // State 0 loops on a and goes to final state 1 on b. With withBA, state 1 goes to final state 2
  // on a, giving a*b and a*ba. State 2 exists even when it is unused.
  auto nfa = std::make_shared<NFA>();
  for (int i = 0; i < 3; ++i) nfa->addState();
  nfa->addInitial(0);
  nfa->addTransition(0, "a", 0);
  nfa->addTransition(0, "b", 1);
  nfa->addFinal(1);
  if (withBA) {
    nfa->addTransition(1, "a", 2);
    nfa->addFinal(2);
  }
  return nfa;
}

TEST(CodesSatisfaction, CodeTestOnInfiniteLanguages) {
  const auto code = buildUDCodeProperty({"a", "b"});
  // a*b has no word that is a proper prefix of another, so no factorization is reported.
  EXPECT_EQ(code->notSatisfiesW(starThenB(false)), Violation(Factorizations{}));
  const auto ambiguous = starThenB(true);
  // a*(b + ba) is ambiguous, for instance baab = ba·ab = b·aab.
  EXPECT_TRUE(validFactorizations(*ambiguous, code->notSatisfiesW(ambiguous)));
}

TEST(CodesSatisfaction, CodeTestRemovesEpsilonTransitionsOnACopy) {
  // {0} | {01} | {10} built with epsilon transitions.
  const std::shared_ptr<NFA> language =
      languageOf({"0"})->toNFA()->disj(languageOf({"01"}))->disj(languageOf({"10"}));
  // The conversion that removes epsilon moves works on a copy. The operand still has epsilon
  // transitions and the same transition count afterwards.
  ASSERT_TRUE(language->epsilonP());
  const std::size_t transitions = language->countTransitions();
  const auto code = buildUDCodeProperty(kBinary);
  EXPECT_TRUE(validFactorizations(*language, code->notSatisfiesW(language)));
  EXPECT_TRUE(language->epsilonP());
  EXPECT_EQ(language->countTransitions(), transitions);

  // The empty word reached through an epsilon transition.
  auto withEmpty = std::make_shared<NFA>();
  // The empty word is accepted only through the epsilon move into final state 1, and it still
  // yields the empty-factor witness.
  withEmpty->addState();
  withEmpty->addState();
  withEmpty->addInitial(0);
  withEmpty->addTransition(0, Epsilon, 1);
  withEmpty->addTransition(1, "0", 1);
  withEmpty->addFinal(1);
  EXPECT_EQ(code->notSatisfiesW(withEmpty), Violation(Factorizations{{{Epsilon}}, {{Epsilon, Epsilon}}}));
}

TEST(CodesSatisfaction, CodeTestWithSymbolsOfSeveralCharacters) {
  // Symbols "ab" and "c": {ab, c, ab.c} factors the word ab.c twice.
  auto nfa = std::make_shared<NFA>();
  for (int i = 0; i < 4; ++i) nfa->addState();
  nfa->addInitial(0);
  nfa->addTransition(0, "ab", 1);
  nfa->addTransition(0, "c", 2);
  nfa->addTransition(1, "c", 3);
  nfa->setFinal({1, 2, 3});
  const Violation found = buildUDCodeProperty({"ab", "c"})->notSatisfiesW(nfa);
  const auto* lists = std::get_if<Factorizations>(&found);
  ASSERT_NE(lists, nullptr);
  ASSERT_FALSE(lists->none());
  // Factorizations join symbols into words, so the one-factor side shows as abc. Comparing as a
  // set ignores which side each list came from.
  const std::set<std::vector<std::string>> both{*lists->first, *lists->second};
  EXPECT_EQ(both, (std::set<std::vector<std::string>>{{"ab", "c"}, {"abc"}}));
}

// ------------------------------------------------- brute-force cross-check

// A finite language of 2..5 distinct words of length 1..4 over {a, b}.
std::vector<std::string> randomWords(std::mt19937& random) {
  std::set<std::string> words;
  // 2 + r % 4 gives a count of 2 to 5. The set removes duplicates, so the loop draws until that
  // many distinct words exist.
  const std::size_t count = 2 + random() % 4;
  while (words.size() < count) {
    std::string word;
    const std::size_t length = 1 + random() % 4;
    for (std::size_t k = 0; k < length; ++k) word += (random() % 2 == 0) ? 'a' : 'b';
    words.insert(word);
  }
  return {words.begin(), words.end()};
}

// Whether some word has two factorizations with at most `maxFactors` factors.
bool ambiguousWithin(const std::vector<std::string>& words, std::size_t maxFactors) {
  // Builds every sequence of up to maxFactors word indices, layer by layer, keeping the first
  // sequence found for each concatenation. A later, different sequence with the same string proves
  // ambiguity. For example, with {a, ab, b}, layer 2 makes a·b = ab, which already came from the
  // single word ab.
  std::map<std::string, std::vector<std::size_t>> seen;  // concatenation -> one factor sequence
  std::vector<std::vector<std::size_t>> layer{{}};
  for (std::size_t n = 1; n <= maxFactors; ++n) {
    std::vector<std::vector<std::size_t>> next;
    for (const auto& sequence : layer) {
      for (std::size_t k = 0; k < words.size(); ++k) {
        auto extended = sequence;
        extended.push_back(k);
        std::string joined;
        for (std::size_t f : extended) joined += words[f];
        const auto [it, fresh] = seen.emplace(joined, extended);
        // Each layer multiplies by words.size(), so at most 5^4 = 625 sequences appear in the
        // fourth layer.
        if (!fresh && it->second != extended) return true;
        next.push_back(std::move(extended));
      }
    }
    layer = std::move(next);
  }
  return false;
}

TEST(CodesSatisfaction, FixedPropertiesAgreeWithTheirDefinitions) {
  using Relation = bool (*)(const std::string&, const std::string&);
  const SymbolSet ab{"a", "b"};
  struct Fixed {
    const char* what;
    std::shared_ptr<IPTProp> property;
    Relation related;  // related(v, u): u in relation with the shorter v
  };
  const std::vector<Fixed> fixed{
      {"prefix", buildPrefixProperty(ab), codes_testing::properPrefixP},
      {"suffix", buildSuffixProperty(ab), codes_testing::properSuffixP},
      {"infix", buildInfixProperty(ab), codes_testing::properFactorP},
      {"outfix", buildOutfixProperty(ab), codes_testing::outfixP},
      {"hypercode", buildHypercodeProperty(ab), codes_testing::properSubsequenceP},
  };
  const auto code = buildUDCodeProperty(ab);
  // A fixed seed makes the 60 rounds the same on every run.
  std::mt19937 random(20240611);
  for (int round = 0; round < 60; ++round) {
    const std::vector<std::string> words = randomWords(random);
    const auto language = languageOf(words);
    SCOPED_TRACE(::testing::PrintToString(words));
    for (const Fixed& f : fixed) {
      bool violated = false;
      for (const std::string& u : words) {
        // All ordered pairs of words are tried; a single related pair means the language breaks
        // the property.
        for (const std::string& v : words) violated = violated || f.related(v, u);
      }
      const Violation found = f.property->notSatisfiesW(language);
      // The brute-force answer must match noViolationP, and any reported pair must be a related
      // pair of words from the language.
      EXPECT_EQ(noViolationP(found), !violated) << f.what;
      if (violated) {
        EXPECT_TRUE(validPairWitness(*f.property, *language, found, true)) << f.what;
      }
    }
    // The code test: a short ambiguity must be found; any witness is valid.
    const Violation found = code->notSatisfiesW(language);
    // The code check is one-sided: an ambiguity within four factors must be found. If no short
    // ambiguity exists, only the validity of a reported witness is checked.
    if (ambiguousWithin(words, 4)) {
      EXPECT_FALSE(noViolationP(found));
    }
    if (!noViolationP(found)) {
      EXPECT_TRUE(validFactorizations(*language, found));
    }
  }
}

TEST(CodesSatisfaction, NoViolationValues) {
  EXPECT_TRUE(noViolationP(WitnessPair{}));
  EXPECT_TRUE(noViolationP(WitnessTriple{}));
  EXPECT_TRUE(noViolationP(Factorizations{}));
  // NoAnswer is not read as no violation, so an undecided property never counts as satisfied.
  EXPECT_FALSE(noViolationP(NoAnswer{}));
  EXPECT_FALSE(noViolationP(WitnessPair{"a", "b"}));
  EXPECT_FALSE(noViolationP(Factorizations{{{"a"}}, {{"b"}}}));
}

TEST(CodesSatisfaction, ProductOperandsOfTheWrongKind) {
  const auto prefix = buildPrefixProperty(kBinary);
  // Passing a transducer or null where a language is expected throws OrvexGeneralError, for both
  // fixed and code properties.
  EXPECT_THROW(prefix->notSatisfiesW(prefixTransducer(kBinary)), OrvexGeneralError);
  EXPECT_THROW(buildUDCodeProperty(kBinary)->notSatisfiesW(prefixTransducer(kBinary)), OrvexGeneralError);
  EXPECT_THROW(buildUDCodeProperty(kBinary)->notSatisfiesW(nullptr), OrvexGeneralError);
}

}  // namespace
}  // namespace orvex
