// Tests of trajectory properties: the insertion transducer against the
// definition of insertion along the typical trajectory sets, its state names
// and degenerate trajectories, the TrajProp identity, and decisions through
// it compared with the fixed properties.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codes/codes.h"
#include "codes_test_support.h"
#include "common/text_errors.h"
#include "transducers_test_support.h"

namespace orvex {
namespace {

using codes_testing::languageOf;
using testing_support::Relation;
using testing_support::relationOf;

// Symbols copied or inserted by the trajectories; in each expression 0 keeps the next symbol of
// the input word and 1 writes a new symbol, so "0*1*" keeps all of u and then appends.
const SymbolSet kAB{"a", "b"};

// All words over {a, b} of length 0..maxLength, as plain texts.
std::vector<std::string> wordsUpTo(std::size_t maxLength) {
  // `all` collects every word, while `layer` holds only the words of the newest length, so each
  // round extends just those by one symbol. For example, maxLength 2 gives "", a, b, aa, ab, ba,
  // bb, and maxLength 4 gives 31 words.
  std::vector<std::string> all{""};
  std::vector<std::string> layer{""};
  for (std::size_t n = 1; n <= maxLength; ++n) {
    std::vector<std::string> next;
    for (const std::string& w : layer) {
      next.push_back(w + "a");
      next.push_back(w + "b");
    }
    all.insert(all.end(), next.begin(), next.end());
    // Moving `next` into `layer` drops the shorter words from the next extension, so no word is
    // produced twice.
    layer = std::move(next);
  }
  return all;
}

TEST(CodesTrajectory, InsertionRelationsOfTheTypicalSets) {
  using Shorter = bool (*)(const std::string&, const std::string&);
  struct Case {
    const char* expression;
    // Each predicate rejects words of equal length, so the expected relation holds only strict
    // insertions, with u the shorter word.
    Shorter related;  // related(u, v): v results from u by the insertion
  };
  const std::vector<Case> cases{
      {"0*1*", codes_testing::properPrefixP},        // appends
      {"1*0*", codes_testing::properSuffixP},        // prepends
      {"1*0*1*", codes_testing::properFactorP},      // surrounds
      {"0*1*0*", codes_testing::outfixP},            // inserts one factor
      {"(0+1)*", codes_testing::properSubsequenceP},  // inserts anywhere
  };
  const std::vector<std::string> words = wordsUpTo(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const auto property = buildTrajPropS(c.expression, kAB);
    const Relation found = relationOf(*property->standardAut(), 3, 4);
    Relation expected;
    for (const std::string& u : words) {
      for (const std::string& v : words) {
        // The input filter matches the first bound given to relationOf; outputs need no filter
        // because wordsUpTo(4) already stops at length 4.
        if (u.size() <= 3 && c.related(u, v)) expected.emplace(u, v);
      }
    }
    // Equality also shows that the transducer never relates a word to itself, even though a
    // trajectory such as 000 inserts nothing.
    EXPECT_EQ(found, expected);
  }
}

// Both properties flag a and ab, but they order the pair differently: the insertion transducer
// maps the shorter word to the longer, so its pair is (a, ab), while the prefix property reports
// (ab, a).
TEST(CodesTrajectory, AppendingTrajectoryWitnessIsTheShorterWordFirst) {
  const auto language = languageOf({"a", "ab"});
  EXPECT_EQ(buildTrajPropS("0*1*", kAB)->notSatisfiesW(language), Violation(WitnessPair{"a", "ab"}));
  EXPECT_EQ(buildPrefixProperty(kAB)->notSatisfiesW(language), Violation(WitnessPair{"ab", "a"}));
}

TEST(CodesTrajectory, TrajectoriesWithoutInsertion) {
  // 0* never inserts, so the relation is empty and every language passes, even one holding Epsilon
  // together with a prefix pair.
  const auto never = buildTrajPropS("0*", kAB);
  EXPECT_TRUE(never->satisfiesP(languageOf({"a", "ab", Epsilon})));
  EXPECT_TRUE(never->standardAut()->emptyP());
}

TEST(CodesTrajectory, SingleInsertionIntoTheEmptyWord) {
  const auto single = buildTrajPropS("1", kAB);
  const Relation relation = relationOf(*single->standardAut(), 3, 3);
  // Only the empty input can follow the single inserting step, so a language without Epsilon
  // passes and {Epsilon, a} fails with exactly that pair.
  EXPECT_EQ(relation, (Relation{{"", "a"}, {"", "b"}}));
  EXPECT_TRUE(single->satisfiesP(languageOf({"a", "b", "ab"})));
  EXPECT_EQ(single->notSatisfiesW(languageOf({Epsilon, "a"})), Violation(WitnessPair{Epsilon, "a"}));
}

TEST(CodesTrajectory, PropertyIdentityAndAlphabet) {
  const auto property = buildTrajPropS("0*1*", kAB);
  EXPECT_TRUE(isExactly<TrajProp>(*property));
  EXPECT_TRUE(inputAlteringP(*property));
  EXPECT_EQ(property->Sigma, kAB);
  EXPECT_EQ(property->standardAut()->Sigma, kAB);
  // The identifier is derived from the transducer's code, so building the same expression twice
  // gives equal properties.
  EXPECT_EQ(property->ID, PropertyID{property->standardAut()->codeOfTransducer()});
  // Another trajectory set is another property.
  EXPECT_EQ(isSubclass(*property, *buildTrajPropS("1*0*", kAB)), 0);
  EXPECT_TRUE(*property == *buildTrajPropS("0*1*", kAB));
}

TEST(CodesTrajectory, TrajectoryDecisionsMatchTheFixedProperties) {
  struct Case {
    const char* expression;
    std::shared_ptr<IPTProp> fixed;
  };
  const std::vector<Case> cases{
      {"0*1*", buildPrefixProperty(kAB)},   {"1*0*", buildSuffixProperty(kAB)},
      {"1*0*1*", buildInfixProperty(kAB)},  {"0*1*0*", buildOutfixProperty(kAB)},
      {"(0+1)*", buildHypercodeProperty(kAB)},
  };
  const std::vector<std::vector<std::string>> languages{
      {"a", "ab"}, {"b", "ab"}, {"ab", "ba"}, {"aba", "b"}, {"ab", "aab"}, {"aa", "ab", "ba", "bb"}, {"a", "bb"}};
  for (const Case& c : cases) {
    const auto trajectory = buildTrajPropS(c.expression, kAB);
    for (const auto& words : languages) {
      SCOPED_TRACE(std::string(c.expression) + " " + ::testing::PrintToString(words));
      const auto language = languageOf(words);
      const bool satisfied = c.fixed->satisfiesP(language);
      EXPECT_EQ(trajectory->satisfiesP(language), satisfied);
      // maximalP is compared only for languages that satisfy the fixed property.
      if (satisfied) {
        EXPECT_EQ(trajectory->maximalP(language), c.fixed->maximalP(language));
      }
    }
  }
}

TEST(CodesTrajectory, TransducerStatesAndIgnoredLabels) {
  // 0 -0-> 1, 1 -1-> 1, 1 -2-> 0 over one symbol; initial 0, final 1.
  auto trajectory = std::make_shared<NFA>();
  trajectory->addState(StateName("p"));
  trajectory->addState(StateName("q"));
  trajectory->addInitial(0);
  trajectory->addFinal(1);
  trajectory->addTransition(0, "0", 1);
  trajectory->addTransition(1, "1", 1);
  // The relation below holds only input x, so the arc labelled 2 is dropped rather than read as a
  // silent step. Otherwise 0 1 2 0 1 would also relate xx to xxxx.
  trajectory->addTransition(1, "2", 0);
  const auto t = TrajProp::trajToTransducer(*trajectory, {"x"});
  // States pair each trajectory state with a flag that records whether anything has been inserted
  // yet. Index 0, (p, false), is initial, and only (q, true) is final, which is why runs without
  // an insertion never accept.
  const std::vector<StateName> names{
      StateName::pair("p", StateName::boolean(false)), StateName::pair("p", StateName::boolean(true)),
      StateName::pair("q", StateName::boolean(false)), StateName::pair("q", StateName::boolean(true))};
  EXPECT_EQ(t->States(), names);
  EXPECT_EQ(t->Initial, IndexSet{0});
  EXPECT_EQ(t->Final, IndexSet{3});
  // The label 2 adds nothing: 0 copies, then 1 inserts.
  EXPECT_EQ(relationOf(*t, 3, 4), (Relation{{"x", "xx"}, {"x", "xxx"}, {"x", "xxxx"}}));
  EXPECT_EQ(t->Output, SymbolSet{"x"});

  // A DFA trajectory gives the same transducer.
  auto dfa = std::make_shared<DFA>();
  dfa->addState(StateName("p"));
  dfa->addState(StateName("q"));
  dfa->setInitial(0);
  dfa->addFinal(1);
  dfa->addTransition(0, "0", 1);
  dfa->addTransition(1, "1", 1);
  dfa->addTransition(1, "2", 0);
  // A DFA with the same states and arcs yields a transducer with the identical code.
  EXPECT_EQ(TrajProp::trajToTransducer(*dfa, {"x"})->codeOfTransducer(), t->codeOfTransducer());
}

TEST(CodesTrajectory, EmptyAlphabetGivesStatesOnly) {
  // With no symbols there is nothing to copy or write, so only the product states remain.
  const auto property = buildTrajPropS("0*1*", {});
  const auto t = property->standardAut();
  EXPECT_GT(t->size(), 0u);
  EXPECT_EQ(t->countTransitions(), 0u);
  EXPECT_TRUE(t->Output.empty());
}

TEST(CodesTrajectory, BadTrajectoryInputs) {
  // A transducer is not a trajectory automaton, and a null trajectory is refused too; both raise
  // PropertyTypeError.
  EXPECT_THROW(TrajProp::trajToTransducer(*prefixTransducer(kAB), kAB), PropertyTypeError);
  EXPECT_THROW(TrajProp(nullptr, kAB), PropertyTypeError);
  EXPECT_THROW(buildTrajPropS("0*(1", kAB), TextSyntaxError);  // the reader's syntax failure passes through
}

}  // namespace
}  // namespace orvex
