// The transducer model: editing, deletion, listing and identity code, copies,
// trimming, the standard form, and the rational constructions, checked
// against the brute-force relation oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/errors.h"
#include "common/symbols.h"
#include "library/transducers_test_support.h"
#include "transducers/transducers.h"

namespace orvex {
namespace {

using testing_support::nfaOf;
using testing_support::Pair;
using testing_support::randomSFT;
using testing_support::Relation;
using testing_support::relationOf;
using testing_support::sftOf;

// Takes its argument by value and returns it reversed.
std::string reversed(std::string w) {
  std::reverse(w.begin(), w.end());
  return w;
}

// ------------------------------------------------------------------ editing

TEST(TransducerEditing, AddTransitionFillsTheAlphabetsAndKeepsOneCopy) {
  SFT t;
  t.addState();
  t.addState();
  // The repeated a/x transition is stored once, so 3 transitions remain. Epsilon is not entered
  // into Sigma or Output, but inputS and outputS of a state do list it. A state without
  // transitions, such as 5, gives an empty set.
  t.addTransition(0, "a", "x", 1);
  t.addTransition(0, "a", "x", 1);
  t.addTransition(1, Epsilon, "y", 0);
  t.addTransition(1, "b", Epsilon, 1);
  EXPECT_EQ(t.countTransitions(), 3u);
  EXPECT_EQ(t.Sigma, (SymbolSet{"a", "b"}));
  EXPECT_EQ(t.Output, (SymbolSet{"x", "y"}));
  EXPECT_EQ(t.inputS(1), (SymbolSet{Epsilon, "b"}));
  EXPECT_EQ(t.outputS(1), (SymbolSet{Epsilon, "y"}));
  EXPECT_TRUE(t.outputS(5).empty());
  EXPECT_TRUE(t.epsilonP());
  EXPECT_TRUE(t.epsilonOutP());
  EXPECT_TRUE(t.hasTransitionP(0, "a", "x", 1));
  EXPECT_FALSE(t.hasTransitionP(0, "a", "y", 1));
}

TEST(TransducerEditing, GeneralTransitionsEnterEveryCharacter) {
  GFT t;
  t.addState();
  t.addState();
  // A general transducer takes word labels, and each character goes into its alphabet. No
  // transition outputs epsilon here, so epsilonOutP is false.
  t.addTransition(0, "ab", "xyz", 1);
  t.addTransition(1, Epsilon, "w", 1);
  EXPECT_EQ(t.Sigma, (SymbolSet{"a", "b"}));
  EXPECT_EQ(t.Output, (SymbolSet{"w", "x", "y", "z"}));
  EXPECT_FALSE(t.epsilonOutP());
}

TEST(TransducerEditing, BadArgumentsAreRefusedWithoutChange) {
  SFT t;
  t.addState();
  // These calls fail: epsilon as an output symbol, an unknown target 3, an unknown source 2, and
  // an empty input label. None of them leaves a symbol or a transition behind.
  EXPECT_THROW(t.addOutput(Epsilon), DFAepsilonRedefinition);
  EXPECT_THROW(t.addTransition(0, "a", "b", 3), DFAstateUnknown);
  EXPECT_THROW(t.addTransition(2, "a", "b", 0), DFAstateUnknown);
  EXPECT_THROW(t.addTransition(0, "", "b", 0), OrvexGeneralError);
  EXPECT_TRUE(t.Sigma.empty());
  EXPECT_TRUE(t.Output.empty());
  EXPECT_EQ(t.countTransitions(), 0u);
}

TEST(TransducerEditing, DelTransitionRemovesOnlyAnExistingTransition) {
  auto t = sftOf(2, {{0, "a", "x", 1}, {0, "a", "y", 1}}, {0}, {1});
  // Only the exact (source, input, output, target) is removed, and a/y stays. Deleting it again,
  // or from an unknown state 7, throws and changes nothing. After the last deletion, delta[0] is
  // empty.
  t->delTransition(0, "a", "x", 1);
  EXPECT_EQ(t->countTransitions(), 1u);
  EXPECT_THROW(t->delTransition(0, "a", "x", 1), OrvexGeneralError);
  EXPECT_THROW(t->delTransition(7, "a", "y", 1), OrvexGeneralError);
  EXPECT_EQ(t->countTransitions(), 1u);
  t->delTransition(0, "a", "y", 1);
  EXPECT_TRUE(t->delta[0].empty());
}

TEST(TransducerEditing, AddEpsilonLoopsLoopsEveryState) {
  auto t = sftOf(3, {{0, "a", "b", 1}}, {0}, {1});
  // One epsilon/epsilon loop per state, plus the original transition, makes 4.
  t->addEpsilonLoops();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(t->hasTransitionP(i, Epsilon, Epsilon, i));
  EXPECT_EQ(t->countTransitions(), 4u);
}

// ----------------------------------------------------------------- deletion

TEST(TransducerDeletion, DeleteStateRenumbersTransitionsInitialAndFinal) {
  // 0 -a/x-> 1 -b/y-> 2 -c/z-> 3, 3 -a/a-> 1; initial {0, 3}, final {1, 3}.
  auto t = sftOf(4, {{0, "a", "x", 1}, {1, "b", "y", 2}, {2, "c", "z", 3}, {3, "a", "a", 1}}, {0, 3}, {1, 3});
  // Every transition touching state 1 goes. The remaining 2 -c/z-> 3 is renumbered to 1 -> 2.
  // Initial {0, 3} becomes {0, 2}, and final {1, 3} becomes {2}. Names keep the old numbers, and
  // index 3 no longer exists.
  t->deleteState(1);
  EXPECT_EQ(t->size(), 3u);
  EXPECT_EQ(t->States(), (std::vector<StateName>{"0", "2", "3"}));
  EXPECT_EQ(t->listOfTransitions(), (std::vector<TransducerTransition>{{1, "c", "z", 2}}));
  EXPECT_EQ(t->Initial, (IndexSet{0, 2}));
  EXPECT_EQ(t->Final, (IndexSet{2}));
  EXPECT_THROW(t->deleteState(3), DFAstateUnknown);
}

TEST(TransducerDeletion, BulkNamedAndSingleDeletionsAgree) {
  for (unsigned seed = 0; seed < 20; ++seed) {
    // Equal seeds give three identical transducers.
    std::mt19937 r1(seed), r2(seed), r3(seed);
    auto one = randomSFT(r1, 6, 14, true);
    auto many = randomSFT(r2, 6, 14, true);
    auto named = randomSFT(r3, 6, 14, true);
    many->deleteStates(std::vector<std::size_t>{1, 4});
    // Names are given in the opposite order to the indices, so the named deletion must not depend
    // on order.
    named->deleteStates(std::vector<StateName>{named->stateName(4), named->stateName(1)});
    // The higher index is deleted first, so index 1 still means the same state when it is deleted
    // next.
    one->deleteState(4);
    one->deleteState(1);
    EXPECT_EQ(many->listOfTransitions(), one->listOfTransitions());
    EXPECT_EQ(named->listOfTransitions(), one->listOfTransitions());
    EXPECT_EQ(many->Initial, one->Initial);
    EXPECT_EQ(many->Final, one->Final);
    EXPECT_EQ(many->States(), one->States());
  }
}

TEST(TransducerDeletion, UnknownNameIsRefused) {
  auto t = sftOf(2, {{0, "a", "b", 1}}, {0}, {1});
  // The whole call is refused, and both states stay.
  EXPECT_THROW(t->deleteStates(std::vector<StateName>{StateName("nope")}), DFAstateUnknown);
  EXPECT_EQ(t->size(), 2u);
}

TEST(TransducerDeletion, ReorderKeepsTheRelation) {
  std::mt19937 random(11);
  auto t = randomSFT(random, 5, 12, true);
  const Relation before = relationOf(*t, 4, 4);
  // Swapping 0 with 4 and 1 with 2 changes only the numbering, so the bounded relation stays the
  // same.
  std::map<std::size_t, std::size_t> order{{0, 4}, {4, 0}, {1, 2}, {2, 1}};
  t->reorder(order);
  EXPECT_EQ(relationOf(*t, 4, 4), before);
}

// ------------------------------------------------------- listing and codes

TEST(TransducerCode, ListOfTransitionsSortsLabelsByCharacterCode) {
  // Within a source, labels sort by character code: "1" comes before "@epsilon", which comes
  // before "b".
  auto t = sftOf(2, {{1, "a", "a", 0}, {0, "b", Epsilon, 1}, {0, Epsilon, "0", 1}, {0, "1", "a", 0}}, {0}, {1});
  EXPECT_EQ(t->listOfTransitions(), (std::vector<TransducerTransition>{{0, "1", "a", 0},
                                                                      {0, Epsilon, "0", 1},
                                                                      {0, "b", Epsilon, 1},
                                                                      {1, "a", "a", 0}}));
}

TEST(TransducerCode, PrefixTransducerCodeText) {
  const auto code = prefixTransducer({"0", "1"})->codeOfTransducer();
  EXPECT_EQ(code.first, "GFT");
  // The code text lists input alphabet, output alphabet, initial, final and then the transitions
  // as (source, input, output, target). State 0 copies each symbol or moves to 1 with empty
  // output. State 1 erases.
  EXPECT_EQ(code.second,
            "['0', '1']['0', '1'][0][1][(0, '0', '0', 0), (0, '0', '@epsilon', 1), (0, '1', '1', 0), "
            "(0, '1', '@epsilon', 1), (1, '0', '@epsilon', 1), (1, '1', '@epsilon', 1)]");
}

TEST(TransducerCode, NamesDoNotCountButNumberingDoes) {
  auto t = prefixTransducer({"a", "b"});
  auto renamed = prefixTransducer({"a", "b"});
  // Renaming the states leaves the code unchanged. Swapping their indices changes it.
  renamed->renameStates({StateName("p"), StateName("q")});
  EXPECT_EQ(t->codeOfTransducer(), renamed->codeOfTransducer());
  std::map<std::size_t, std::size_t> swap{{0, 1}, {1, 0}};
  renamed->reorder(swap);
  EXPECT_NE(t->codeOfTransducer(), renamed->codeOfTransducer());
  // A single state with no transitions, initial or final states gives five empty lists.
  EXPECT_EQ(sftOf(1, {}, {}, {})->codeOfTransducer().second, "[][][][][]");
}

// ------------------------------------------------------------------- copies

TEST(TransducerCopy, DupRebuildsFromTheTransitions) {
  // State "lone" is final without transitions; "x" is unused in the alphabet.
  auto t = std::make_shared<SFT>();
  t->addState(StateName("lone"));
  t->addState(StateName("q"));
  t->addState(StateName("p"));
  t->addTransition(2, "a", "b", 1);
  t->addSigma("x");
  t->setInitial({2});
  t->setFinal({0, 1});
  // The copy is rebuilt from the transitions. "lone" has none, so it is dropped even though it is
  // final, and so is the unused "x". The states follow the order p, q, which renumbers initial {2}
  // to {0} and final {0, 1} to {1}.
  std::shared_ptr<SFT> copy = t->dup();
  EXPECT_EQ(copy->States(), (std::vector<StateName>{"p", "q"}));
  EXPECT_EQ(copy->Initial, (IndexSet{0}));
  EXPECT_EQ(copy->Final, (IndexSet{1}));
  EXPECT_EQ(copy->Sigma, (SymbolSet{"a"}));
  EXPECT_EQ(relationOf(*copy, 3, 3), relationOf(*t, 3, 3));
  // Adding a transition to the copy leaves the original with its single transition.
  copy->addTransition(0, "c", "c", 0);
  EXPECT_EQ(t->countTransitions(), 1u);
}

TEST(TransducerCopy, DupThroughTheAutomatonInterfaceIsATransducer) {
  auto t = prefixTransducer({"0", "1"});
  std::shared_ptr<NFA> asNFA = t;
  // dup called through the automaton pointer must still give a transducer with the same code.
  auto copy = std::dynamic_pointer_cast<SFT>(asNFA->dup());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->codeOfTransducer(), t->codeOfTransducer());
}

TEST(TransducerTrim, EmptyRelationKeepsTheLowestInitialStateWithItsLoops) {
  auto t = sftOf(4, {{2, "a", "b", 2}, {2, "a", "c", 2}, {2, "b", "b", 3}, {1, "a", "a", 0}}, {2, 1}, {});
  // No state is final, so the relation is empty. Trim keeps only the lowest-index initial state,
  // 1. Its transition leads to the dropped state 0, so none is left.
  t->trim();
  ASSERT_EQ(t->size(), 1u);
  EXPECT_EQ(t->stateName(0), StateName("1"));
  EXPECT_EQ(t->Initial, (IndexSet{0}));
  EXPECT_EQ(t->countTransitions(), 0u);

  auto loops = sftOf(2, {{0, "a", "b", 0}, {0, "a", "c", 0}}, {0}, {});
  // A lone initial state with loops keeps both of them.
  loops->trim();
  EXPECT_EQ(loops->size(), 1u);
  EXPECT_EQ(loops->countTransitions(), 2u);

  auto noInitial = sftOf(2, {{0, "a", "b", 1}}, {}, {1});
  // With no initial state, nothing is kept.
  noInitial->trim();
  EXPECT_EQ(noInitial->size(), 0u);
}

TEST(TransducerTrim, KeepsUsefulStatesInOrderAndTheRelation) {
  std::mt19937 random(3);
  for (int round = 0; round < 30; ++round) {
    auto t = randomSFT(random, 7, 12, true);
    const Relation before = relationOf(*t, 4, 4);
    // The useful states are read in index order before trimming, and trim must keep exactly those,
    // in that order.
    const IndexSet useful = t->usefulStates();
    std::vector<StateName> kept;
    for (std::size_t i : useful) kept.push_back(t->stateName(i));
    t->trim();
    EXPECT_EQ(t->States(), kept);
    EXPECT_EQ(relationOf(*t, 4, 4), before);
  }
}

TEST(TransducerGraph, SearchesRunOnTheTransducerTransitions) {
  auto t = sftOf(3, {{0, "a", Epsilon, 1}, {1, Epsilon, "b", 2}}, {0}, {2});
  // Half-epsilon labels still link states, so state 2 is reachable and the relation is nonempty
  // until 2 stops being final.
  EXPECT_FALSE(t->emptyP());
  EXPECT_EQ(t->initialComp(), (std::vector<std::size_t>{0, 1, 2}));
  t->delFinal(2);
  EXPECT_TRUE(t->emptyP());
}

// ------------------------------------------------------------ standard form

TEST(TransducerStandardForm, WordLabelsBecomeChains) {
  auto g = std::make_shared<GFT>();
  g->addState(StateName("p"));
  g->addState(StateName("q"));
  g->addState(StateName("r"));
  g->addTransition(0, "abc", "x", 1);
  g->addTransition(0, "a", "xyz", 1);
  g->setInitial({0});
  g->setFinal({1});
  // Each word label becomes a chain of single-symbol steps. abc/x gives a/x, b/ε, c/ε. a/xyz gives
  // a/x, ε/y, ε/z. Each chain adds two states, for 7 in all.
  auto s = g->toSFT();
  EXPECT_EQ(s->size(), 7u);
  EXPECT_EQ(s->Sigma, (SymbolSet{"a", "b", "c"}));
  // Arcs of the first-added input "abc" come first: new states "3", "4".
  EXPECT_EQ(s->stateName(3), StateName("3"));
  EXPECT_TRUE(s->hasTransitionP(0, "a", "x", 3));
  EXPECT_TRUE(s->hasTransitionP(3, "b", Epsilon, 4));
  EXPECT_TRUE(s->hasTransitionP(4, "c", Epsilon, 1));
  EXPECT_TRUE(s->hasTransitionP(0, "a", "x", 5));
  EXPECT_TRUE(s->hasTransitionP(5, Epsilon, "y", 6));
  EXPECT_TRUE(s->hasTransitionP(6, Epsilon, "z", 1));
  EXPECT_EQ(relationOf(*s, 4, 4), (Relation{{"abc", "x"}, {"a", "xyz"}}));
}

TEST(TransducerStandardForm, SameInputWordGivesSeparateChainsAndKeepsTheRelation) {
  auto g = std::make_shared<GFT>();
  for (int k = 0; k < 3; ++k) g->addState();
  g->addTransition(0, "ab", "xy", 1);
  g->addTransition(0, "ab", "zw", 2);
  g->addTransition(1, Epsilon, Epsilon, 2);
  g->addTransition(2, Epsilon, "uv", 2);
  g->setInitial({0});
  g->setFinal({2});
  auto s = g->toSFT();
  // Each labelled arc gets its own chain. The two "ab" arcs and the ε/uv loop each add one state,
  // while ε/ε stays one step, so there are 6 states and two a-arcs leave 0.
  EXPECT_EQ(s->size(), 6u);
  EXPECT_EQ(s->arcsOn(0, "a").size(), 2u);
  EXPECT_EQ(relationOf(*s, 3, 6), relationOf(*g, 3, 6));
  // Converting a transducer already in standard form returns the same object.
  EXPECT_EQ(s->toSFT(), s);
}

// -------------------------------------------------------- rational operations

TEST(TransducerRational, InverseAndReversalExchangeTheSides) {
  auto single = sftOf(2, {{0, "a", "b", 1}}, {0}, {1});
  // Reversal turns each arc around and swaps its two labels, so a/b from 0 to 1 becomes b/a from 1
  // to 0. The input alphabet becomes {b}.
  auto rev = single->reversal();
  EXPECT_EQ(rev->listOfTransitions(), (std::vector<TransducerTransition>{{1, "b", "a", 0}}));
  EXPECT_EQ(rev->Initial, (IndexSet{1}));
  EXPECT_EQ(rev->Final, (IndexSet{0}));
  EXPECT_EQ(rev->Sigma, (SymbolSet{"b"}));

  std::mt19937 random(5);
  for (int round = 0; round < 30; ++round) {
    auto t = randomSFT(random, 5, 10, true);
    const Relation r = relationOf(*t, 4, 4);
    Relation inverted, reversedPairs;
    // The inverse maps (u, v) to (v, u). The reversal maps it to (reverse v, reverse u).
    for (const auto& [u, v] : r) {
      inverted.emplace(v, u);
      reversedPairs.emplace(reversed(v), reversed(u));
    }
    EXPECT_EQ(relationOf(*t->inverse(), 4, 4), inverted);
    EXPECT_EQ(relationOf(*t->reversal(), 4, 4), reversedPairs);
    EXPECT_EQ(t->inverse()->Sigma, t->Output);
  }
}

// Relation composed of the bounded relations of the parts.
Relation concatenated(const Relation& a, const Relation& b, std::size_t maxIn, std::size_t maxOut) {
  Relation out;
  for (const auto& [u1, v1] : a) {
    for (const auto& [u2, v2] : b) {
      // Each side is bounded separately, as relationOf bounds the input and the output.
      if (u1.size() + u2.size() <= maxIn && v1.size() + v2.size() <= maxOut) out.emplace(u1 + u2, v1 + v2);
    }
  }
  return out;
}

TEST(TransducerRational, UnionConcatenationAndStarMatchTheOracle) {
  std::mt19937 random(9);
  for (int round = 0; round < 25; ++round) {
    auto a = randomSFT(random, 4, 7, true);
    auto b = randomSFT(random, 3, 6, true);
    const Relation ra = relationOf(*a, 4, 4);
    const Relation rb = relationOf(*b, 4, 4);
    Relation both = ra;
    both.insert(rb.begin(), rb.end());
    EXPECT_EQ(relationOf(*(a | b), 4, 4), both);
    EXPECT_EQ(relationOf(*a->concat(b), 4, 4), concatenated(ra, rb, 4, 4));

    // Star: closure of the bounded relation under concatenation.
    Relation star{{"", ""}};
    // Iterates until no new pair appears. The bounds keep the set finite, so the loop ends.
    for (bool grew = true; grew;) {
      const std::size_t before = star.size();
      const Relation more = concatenated(star, ra, 4, 4);
      star.insert(more.begin(), more.end());
      grew = star.size() != before;
    }
    EXPECT_EQ(relationOf(*a->star(), 4, 4), star);
    // The star already holds ("", ""), so joining it with ra once gives the plus closure that
    // star(true) must produce.
    Relation plus = concatenated(star, ra, 4, 4);
    EXPECT_EQ(relationOf(*a->star(true), 4, 4), plus);
  }
}

TEST(TransducerRational, TheEmptyPairStateSurvives) {
  // One state, initial and final, no transitions: {(empty, empty)}.
  auto unit = sftOf(1, {}, {0}, {0});
  auto other = sftOf(2, {{0, "a", "b", 1}}, {0}, {1});
  const Relation unitPair{{"", ""}};
  auto u = unit->disj(other);
  // The union has 3 states, with operand states named by pair(operand, name). The unit's state
  // stays final, which keeps ("", "") in the relation.
  EXPECT_EQ(u->size(), 3u);
  EXPECT_TRUE(u->finalP(u->stateIndex(StateName::pair(0, "0"))));
  EXPECT_EQ(relationOf(*u, 2, 2), (Relation{{"", ""}, {"a", "b"}}));
  EXPECT_EQ(relationOf(*unit->concat(unit), 2, 2), unitPair);
  auto starred = unit->star();
  // The star adds a state named "Initial" at index 0 in front of the unit state.
  EXPECT_EQ(starred->size(), 2u);
  EXPECT_EQ(starred->stateName(0), StateName("Initial"));
  EXPECT_EQ(relationOf(*starred, 2, 2), unitPair);
  EXPECT_EQ(relationOf(*unit->star(true), 2, 2), unitPair);
}

TEST(TransducerRational, ResultStatesAreTaggedWithTheOperandNames) {
  auto a = sftOf(2, {{0, "a", "a", 1}}, {0}, {1});
  auto b = sftOf(2, {{0, "b", "b", 1}}, {0}, {1});
  auto c = a->concat(b);
  // States of the first operand come before those of the second. An ε/ε arc joins a's final state
  // (index 1) to b's initial state (index 2).
  EXPECT_EQ(c->States(), (std::vector<StateName>{StateName::pair(0, "0"), StateName::pair(0, "1"),
                                                 StateName::pair(1, "0"), StateName::pair(1, "1")}));
  EXPECT_EQ(c->Initial, (IndexSet{0}));
  EXPECT_EQ(c->Final, (IndexSet{3}));
  EXPECT_TRUE(c->hasTransitionP(1, Epsilon, Epsilon, 2));
}

// ------------------------------------------------- refused NFA operations

TEST(TransducerAsAutomaton, AutomatonOnlyOperationsAreRefused) {
  auto t = prefixTransducer({"0", "1"});
  std::shared_ptr<NFA> asNFA = t;
  // Plain-automaton operations throw when called through the NFA interface, and none of them adds
  // a transition. The NFA table stays empty because the 6 transitions live in the transducer's own
  // table.
  EXPECT_THROW(asNFA->toNFA(), OrvexGeneralError);
  EXPECT_THROW(asNFA->evalWordP(std::vector<std::string>{"0"}), OrvexGeneralError);
  EXPECT_THROW(asNFA->addTransition(0, "0", 1), OrvexGeneralError);
  EXPECT_EQ(t->countTransitions(), 6u);
  EXPECT_TRUE(asNFA->delta.empty());

  auto automaton = nfaOf(2, {{0, "0", 1}}, {0}, {1});
  // Union with a transducer must throw with exactly this message. Intersection must throw as well.
  try {
    (void)(automaton | std::shared_ptr<FA>(t));
    FAIL() << "union with a transducer accepted";
  } catch (const OrvexGeneralError& e) {
    EXPECT_STREQ(e.what(), "Orvex: Incompatible objects");
  }
  EXPECT_THROW((void)(automaton & std::shared_ptr<FA>(t)), OrvexGeneralError);
}

}  // namespace
}  // namespace orvex
