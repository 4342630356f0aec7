// Witness searches: emptiness and non-functionality witnesses (each one
// re-checked against the relation), the square, word-pair membership and the
// word-tuple concatenation.
#include <gtest/gtest.h>

#include <random>

#include "common/errors.h"
#include "common/symbols.h"
#include "library/transducers_test_support.h"
#include "transducers/transducers.h"

namespace orvex {
namespace {

using testing_support::imagesOf;
using testing_support::plain;
using testing_support::randomSFT;
using testing_support::Relation;
using testing_support::relationOf;
using testing_support::sftOf;

// Whether (u, v), as witness words, is a pair of the relation: asked both of
// the oracle and of the transducer's own membership test.
::testing::AssertionResult inRelation(const SFT& t, const std::string& u, const std::string& v) {
  // The oracle's relation holds the words in their plain form, so u and v go through plain before
  // the lookup, while evalWordP is given the witness words exactly as the search returned them.
  const std::string pu = plain(u);
  const std::string pv = plain(v);
  // The oracle is bounded by the plain words' own lengths, which is enough to contain the pair
  // being asked about.
  const bool oracle = relationOf(t, pu.size(), pv.size()).count({pu, pv}) != 0;
  const bool own = t.evalWordP(std::pair{u, v});
  // Success needs both checks to accept the pair. The failure message prints both verdicts, so a
  // disagreement shows which side rejected it.
  if (oracle && own) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << u << ", " << v << ") oracle " << oracle << ", evalWordP " << own;
}

::testing::AssertionResult validTriple(const SFT& t, const WitnessTriple& w) {
  // A valid non-functionality witness needs an input and two different outputs, each related to
  // that input. A triple with an input but a missing output is reported apart from an empty one.
  if (w.none()) return ::testing::AssertionFailure() << "no witness";
  if (!w.first || !w.second) return ::testing::AssertionFailure() << "partial witness";
  // Equal outputs would show only one image of the input, so they prove nothing about
  // non-functionality.
  if (*w.first == *w.second) return ::testing::AssertionFailure() << "equal outputs " << *w.first;
  // The first pair is checked first, and its failure message is returned as it stands.
  if (auto r = inRelation(t, *w.input, *w.first); !r) return r;
  return inRelation(t, *w.input, *w.second);
}

// ---------------------------------------------------------------- emptiness

TEST(TransducerWitness, NonEmptyEdgeCases) {
  // No state is initial, so no run can start. Both witness searches must come back empty,
  // nonEmptyW must equal a default WitnessPair, and emptyP must agree.
  auto noInitial = sftOf(2, {{0, "a", "b", 1}}, {}, {1});
  EXPECT_TRUE(noInitial->nonEmptyW().none());
  EXPECT_EQ(noInitial->nonEmptyW(), WitnessPair{});
  EXPECT_TRUE(noInitial->emptyP());
  EXPECT_TRUE(noInitial->nonFunctionalW().none());

  // State 0 is both initial and final, so the empty pair is accepted without taking the
  // transition, and the witness is (Epsilon, Epsilon).
  auto unit = sftOf(2, {{0, "a", "b", 1}}, {0}, {0, 1});
  EXPECT_EQ(unit->nonEmptyW(), (WitnessPair{Epsilon, Epsilon}));

  // The only run to final state 2 reads a on the first transition and emits b on the second, so
  // the witness ("a", "b") joins the input of one transition with the output of the other.
  auto chain = sftOf(3, {{0, "a", Epsilon, 1}, {1, Epsilon, "b", 2}, {0, "a", "a", 0}}, {0}, {2});
  EXPECT_EQ(chain->nonEmptyW(), (WitnessPair{"a", "b"}));
}

TEST(TransducerWitness, NonEmptyWitnessesAreInTheRelation) {
  std::mt19937 random(31);
  for (int round = 0; round < 60; ++round) {
    // The seed is fixed, so every round builds the same transducer on each run. The last argument
    // alternates between rounds.
    auto t = randomSFT(random, 5, 9, round % 2 == 0);
    const WitnessPair w = t->nonEmptyW();
    // Any pair found with both words of length at most 6 proves the relation non-empty, so a
    // witness must then exist. The converse is not asserted, because the only pairs may be longer.
    const bool bounded = !relationOf(*t, 6, 6).empty();
    // The witness search and emptyP must agree in every round, whether or not the bounded oracle
    // found anything.
    EXPECT_EQ(w.none(), t->emptyP()) << "round " << round;
    if (bounded) {
      EXPECT_FALSE(w.none());
    }
    if (!w.none()) {
      EXPECT_TRUE(inRelation(*t, *w.input, *w.output)) << "round " << round;
    }
  }
}

// ------------------------------------------------------------ functionality

TEST(TransducerWitness, FunctionalityExamples) {
  // Each case pairs a transducer with whether its relation is functional. The name labels failures
  // through SCOPED_TRACE.
  struct Case {
    const char* name;
    std::shared_ptr<SFT> t;
    bool functional;
  };
  // Traces: in "epsilon path, same output", input a reaches 1 either directly with b or through 2
  // with Epsilon then b, so both runs emit b. In "late divergence", input ab gives x then y on one
  // run and Epsilon, x, z on the other, so the outputs xy and xz agree on x and differ only at the
  // end. In "delay at a final state", final state 1 loops Epsilon/a, so input a maps to a, aa and
  // more.
  const std::vector<Case> cases{
      {"two outputs", sftOf(2, {{0, "a", "b", 1}, {0, "a", "c", 1}}, {0}, {1}), false},
      {"epsilon path, same output", sftOf(3, {{0, "a", "b", 1}, {0, "a", Epsilon, 2}, {2, Epsilon, "b", 1}}, {0}, {1}),
       true},
      {"empty relation with loops", sftOf(2, {{0, "a", "b", 0}, {0, "a", "c", 0}}, {0}, {1}), true},
      {"a to a and aa", sftOf(3, {{0, "a", "a", 1}, {0, "a", "a", 2}, {2, Epsilon, "a", 1}}, {0}, {1}), false},
      {"no initial", sftOf(2, {{0, "a", "b", 1}, {0, "a", "c", 1}}, {}, {1}), true},
      {"late divergence",
       sftOf(5, {{0, "a", "x", 1}, {0, "a", Epsilon, 2}, {1, "b", "y", 3}, {2, "b", "x", 4}, {4, Epsilon, "z", 3}}, {0},
             {3}),
       false},
      {"delay at a final state", sftOf(2, {{0, "a", "a", 1}, {0, Epsilon, Epsilon, 1}, {1, Epsilon, "a", 1}}, {0}, {1}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A functional transducer must give exactly the empty triple, not a partial one.
    const WitnessTriple w = c.t->nonFunctionalW();
    EXPECT_EQ(c.t->functionalP(), c.functional);
    if (c.functional) {
      EXPECT_EQ(w, WitnessTriple{});
    } else {
      EXPECT_TRUE(validTriple(*c.t, w));
    }
  }
  // The indices pick "two outputs" and "a to a and aa", so reordering the cases breaks these
  // checks. The outputs are compared as sets because the order of first and second is not fixed.
  const WitnessTriple two = cases[0].t->nonFunctionalW();
  EXPECT_EQ(*two.input, "a");
  EXPECT_EQ((std::set<std::string>{*two.first, *two.second}), (std::set<std::string>{"b", "c"}));
  const WitnessTriple grow = cases[3].t->nonFunctionalW();
  EXPECT_EQ(*grow.input, "a");
  EXPECT_EQ((std::set<std::string>{*grow.first, *grow.second}), (std::set<std::string>{"a", "aa"}));
}

TEST(TransducerWitness, NonFunctionalityAgreesWithTheOracle) {
  std::mt19937 random(41);
  int nonFunctional = 0;
  for (int round = 0; round < 150; ++round) {
    // The transition count cycles through 6 to 9, and the boolean flag alternates, so the rounds
    // cover several shapes.
    auto t = randomSFT(random, 4, 6 + round % 4, round % 2 == 0);
    const WitnessTriple w = t->nonFunctionalW();
    // Inputs are bounded by length 4 and outputs by length 6, as in the oracle's use in
    // inRelation.
    const Relation r = relationOf(*t, 4, 6);
    bool boundedNonFunctional = false;
    // Every bounded pair is a real pair, so an input with two bounded images proves the full
    // relation non-functional, and a witness must then exist.
    for (const auto& pair : r) {
      if (imagesOf(r, pair.first).size() > 1) boundedNonFunctional = true;
    }
    if (boundedNonFunctional) {
      EXPECT_FALSE(w.none()) << "round " << round;
    }
    if (!w.none()) {
      ++nonFunctional;
      EXPECT_TRUE(validTriple(*t, w)) << "round " << round;
    }
  }
  // This guards against the generator producing almost only functional transducers, which would
  // leave the witness checks above untested.
  EXPECT_GT(nonFunctional, 10);
}

TEST(TransducerWitness, StandardTransducersOnTheirOwn) {
  // Input-altering transducers relate a word to several others; the channel
  // relates each word to its neighbours.
  EXPECT_TRUE(validTriple(*prefixTransducer({"0", "1"}), prefixTransducer({"0", "1"})->nonFunctionalW()));
  // Each word over {a, b} is related only to itself, so the relation is functional.
  auto identity = sftOf(1, {{0, "a", "a", 0}, {0, "b", "b", 0}}, {0}, {0});
  EXPECT_TRUE(identity->functionalP());
  auto channel = createInputAlteringSIDTrans(1, {"a", "b"});
  EXPECT_TRUE(validTriple(*channel, channel->nonFunctionalW()));
}

// -------------------------------------------------------------------- square

TEST(TransducerSquare, PairsOfRunsOnTheSameInput) {
  // The transducer is built step by step so that the state names p and q can be compared with the
  // names the square gives.
  auto t = std::make_shared<SFT>();
  t->addState(StateName("p"));
  t->addState(StateName("q"));
  t->addTransition(0, "a", "x", 1);
  t->addTransition(0, "a", "y", 1);
  t->addTransition(0, Epsilon, "z", 0);
  t->setInitial({0});
  t->setFinal({1});
  // The square pairs two runs over the same input. There are 5 transitions: 4 pair up the
  // a-transitions (x or y with x or y), and 1 pairs the Epsilon/z loop with itself. So an Epsilon
  // move is taken by both copies together, and only the pairs (0,0) and (1,1) appear.
  auto sq = t->square_fv();
  // square_fv names a pair state by the two indices, while square, checked at the end, pairs the
  // original names, such as q with q.
  EXPECT_EQ(sq->stateName(0), StateName::pair(StateName(std::size_t{0}), StateName(std::size_t{0})));
  EXPECT_EQ(sq->size(), 2u);
  EXPECT_EQ(sq->Initial, (IndexSet{0}));
  EXPECT_EQ(sq->Final, (IndexSet{1}));
  EXPECT_EQ(sq->countTransitions(), 5u);
  EXPECT_TRUE(sq->hasTransitionP(0, squareLabel("a", "x", "y"), 1));
  EXPECT_TRUE(sq->hasTransitionP(0, squareLabel(Epsilon, "z", "z"), 0));
  // Each square label is one combined symbol built by squareLabel, so even the pair of
  // Epsilon-input moves is not an epsilon transition.
  EXPECT_FALSE(sq->epsilonP());
  EXPECT_EQ(squareLabel("a", "x", "y"), "('a', ('x', 'y'))");
  EXPECT_EQ(t->square()->stateName(1), StateName::pair("q", "q"));
}

// ---------------------------------------------------------------- membership

TEST(TransducerMembership, EvalWordAgreesWithTheOracle) {
  std::mt19937 random(51);
  // The oracle bound of 3 matches the longest test word, such as "abc", so every pair checked lies
  // inside the bounded relation.
  const std::vector<std::string> words{Epsilon, "a", "b", "c", "ab", "ba", "aa", "abc", "cab"};
  for (int round = 0; round < 20; ++round) {
    auto t = randomSFT(random, 4, 8, round % 2 == 0);
    const Relation r = relationOf(*t, 3, 3);
    for (const std::string& u : words) {
      for (const std::string& v : words) {
        const bool expected = r.count({plain(u), plain(v)}) != 0;
        // The fast and slow membership tests must both match the oracle on every pair.
        EXPECT_EQ(t->evalWordP(std::pair{u, v}), expected) << u << " " << v;
        EXPECT_EQ(t->evalWordSlowP(std::pair{u, v}), expected) << u << " " << v;
      }
    }
  }
}

TEST(TransducerMembership, UnknownSymbolsAnswerFalse) {
  auto prefix = prefixTransducer({"0", "1"});
  // The prefix transducer over {0, 1} relates 011 to its prefix 0.
  EXPECT_TRUE(prefix->evalWordP(std::pair{"011", "0"}));
  // A symbol outside the alphabet, on either side, gives false rather than a failure.
  EXPECT_FALSE(prefix->evalWordP(std::pair{"0x1", "0"}));
  EXPECT_FALSE(prefix->evalWordP(std::pair{"011", "z"}));
  EXPECT_FALSE(prefix->evalWordSlowP(std::pair{"0x1", "0"}));
}

// -------------------------------------------------------------------- tuples

TEST(TransducerWords, ConcatN) {
  // Components are joined by position: (Epsilon, c) gives c, (a, Epsilon) gives a, and (b, d)
  // gives bd.
  EXPECT_EQ(concatN({Epsilon, "a", "b"}, {"c", Epsilon, "d"}), (std::vector<std::string>{"c", "a", "bd"}));
  EXPECT_EQ(concatN({Epsilon, Epsilon}, {Epsilon, Epsilon}), (std::vector<std::string>{Epsilon, Epsilon}));
  // With tuples of 3 and 1 words the result has one component, so the shorter tuple sets the
  // length.
  EXPECT_EQ(concatN({"a", "b", "c"}, {"x"}), (std::vector<std::string>{"ax"}));
}

}  // namespace
}  // namespace orvex
