// UnionFind, minimisation, canonical forms, language equality, universality
// and the Hopcroft-Karp equivalence test.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>

#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "library/fa_test_support.h"
#include "library/oracle/language_oracle.h"
#include "unionFind/union_find.h"

namespace orvex {
namespace {

using fa_testing::addRandomStatesAndTransitions;
using fa_testing::dfaOf;
using oracle::languageIs;
using oracle::sameLanguage;

// Unlike the determinize helper, this one always calls setInitial and takes no extra alphabet. The
// initial parameter lets the Hopcroft-Karp test start at state 1.
std::shared_ptr<DFA> makeDFA(std::size_t states, const std::vector<std::tuple<int, std::string, int>>& edges,
                             const IndexSet& finals, std::size_t initial = 0) {
  auto dfa = std::make_shared<DFA>();
  for (std::size_t i = 0; i < states; ++i) dfa->addState();
  dfa->setInitial(initial);
  for (const auto& [s, c, t] : edges) dfa->addTransition(s, c, t);
  dfa->Final = finals;
  return dfa;
}

// Only one initial state is drawn, and each state is final with chance about one in three.
std::shared_ptr<NFA> randomNFA(std::mt19937& random, std::size_t states, std::size_t transitions, bool epsilons) {
  auto nfa = std::make_shared<NFA>();
  addRandomStatesAndTransitions(random, *nfa, states, transitions, epsilons);
  nfa->addInitial(random() % states);
  for (std::size_t i = 0; i < states; ++i) {
    if (random() % 3 == 0) nfa->addFinal(i);
  }
  nfa->setSigma({"a", "b"});
  return nfa;
}

// ------------------------------------------------------------------ UnionFind

TEST(UnionFind, LookupRulesAndUnionByRank) {
  // strict is built without true, so finding an element never added with make_set throws
  // std::out_of_range.
  UnionFind<int> strict;
  EXPECT_THROW(strict.find(7), std::out_of_range);
  for (int x : {1, 2, 3, 4}) strict.make_set(x);
  strict.union_(1, 2);  // equal ranks: 1 goes under 2, 2 gains a rank
  EXPECT_EQ(strict.find(1), 2);
  EXPECT_EQ(strict.rank.at(2), 1u);
  strict.union_(3, 1);  // lower rank goes under the higher
  EXPECT_EQ(strict.find(3), 2);
  // A union of an element with itself changes nothing, and 4 stays its own root.
  strict.union_(4, 4);
  EXPECT_EQ(strict.find(4), 4);
  // get_sets groups elements by root. Here root 2 holds 1, 2 and 3 and comes first, and 4 is
  // alone.
  const auto sets = strict.get_sets();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].first, 2);
  EXPECT_EQ(sets[0].second, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(strict.get_set(4), (std::vector<int>{4}));

  // copy is independent of strict: joining 4 and 1 in the copy leaves strict's 4 untouched.
  UnionFind<int> copy = strict.copy();
  copy.union_(4, 1);
  EXPECT_EQ(strict.find(4), 4);
  EXPECT_EQ(copy.find(4), copy.find(1));

  strict.make_set(1);  // reset
  EXPECT_EQ(strict.find(1), 1);

  // Built with true, find creates missing elements on demand, so an unseen "x" is its own root.
  UnionFind<std::string> lazy(true);
  EXPECT_EQ(lazy.find("x"), "x");
  lazy.union_("y", "z");
  EXPECT_EQ(lazy.find("y"), lazy.find("z"));
}

TEST(UnionFind, LongChainsAreCompressedWithoutRecursion) {
  // With n = 200000 the chain is 0 -> 1 -> ... -> 199999, far deeper than a recursive find could
  // safely descend.
  UnionFind<int> forest;
  const int n = 200000;
  for (int i = 0; i < n; ++i) forest.make_set(i);
  // A long chain built directly through the parent map; find must walk it
  // iteratively and link every element to the root.
  for (int i = 0; i + 1 < n; ++i) forest.p[i] = i + 1;
  EXPECT_EQ(forest.find(0), n - 1);
  // After one find, path compression points both 0 and the middle element n / 2 straight at the
  // root n - 1.
  EXPECT_EQ(forest.p.at(0), n - 1);
  EXPECT_EQ(forest.p.at(n / 2), n - 1);
}

// -------------------------------------------------------------- minimisation

TEST(FAMinimal, EquivalentStatesMergeIntoTheSmallerIndex) {
  // 0 -a-> 1, 0 -b-> 2; 1 and 2 are final and loop on a, b: equivalent.
  auto dfa = makeDFA(3, {{0, "a", 1}, {0, "b", 2}, {1, "a", 1}, {1, "b", 1}, {2, "a", 2}, {2, "b", 2}}, {1, 2});
  // States 1 and 2 are equivalent and merge into index 1, the smaller one, which keeps its name
  // "keep".
  dfa->renameState(1, StateName("keep"));
  auto minimal = dfa->minimal();
  ASSERT_EQ(minimal->size(), 2u);
  EXPECT_EQ(minimal->stateName(1), StateName("keep"));
  EXPECT_TRUE(minimal->completeP());
  EXPECT_TRUE(sameLanguage(*minimal, *dfa, {"a", "b"}, 5));
  EXPECT_EQ(dfa->size(), 3u);  // the operand is untouched
}

TEST(FAMinimal, PartialSingleWordGetsADeadState) {
  // The partial DFA for ab minimises to its three states plus a sink named "dead" at index 3. With
  // false as the second argument the sink is not added. The name "minimalWatson" is refused with
  // OrvexGeneralError.
  auto ab = makeDFA(3, {{0, "a", 1}, {1, "b", 2}}, {2});
  auto minimal = ab->minimal();
  ASSERT_EQ(minimal->size(), 4u);
  EXPECT_EQ(minimal->stateName(3), StateName("dead"));
  EXPECT_TRUE(minimal->completeP());
  EXPECT_TRUE(languageIs(*minimal, {"a", "b"}, 5, [](const std::string& w) { return w == "ab"; }));
  auto partial = ab->minimal("minimalMooreSq", false);
  EXPECT_EQ(partial->size(), 3u);
  EXPECT_THROW(ab->minimal("minimalWatson"), OrvexGeneralError);
}

TEST(FAMinimal, EmptyAndFullLanguagesHaveOneState) {
  // Without final states every state is equivalent, so one non-final state remains and loops on
  // both letters.
  auto none = makeDFA(3, {{0, "a", 1}, {1, "b", 2}}, {});
  auto minimalNone = none->minimal();
  ASSERT_EQ(minimalNone->size(), 1u);
  EXPECT_TRUE(minimalNone->Final.empty());
  EXPECT_EQ(minimalNone->Delta(0, "a"), std::optional<std::size_t>(0));
  EXPECT_EQ(minimalNone->Delta(0, "b"), std::optional<std::size_t>(0));

  // Both states are final and complete over {a, b}, so they merge into one final state.
  auto all = makeDFA(2, {{0, "a", 1}, {0, "b", 1}, {1, "a", 0}, {1, "b", 0}}, {0, 1});
  auto minimalAll = all->minimal();
  ASSERT_EQ(minimalAll->size(), 1u);
  EXPECT_EQ(minimalAll->Final, (IndexSet{0}));
}

TEST(FAMinimal, DefaultAndBrzozowskiAgreeOnRandomLanguages) {
  // Seed 43 drives 40 rounds. Minimising the subset DFA and minimising the NFA directly must agree
  // in language and size. The +1 bound leaves room for one added sink.
  std::mt19937 random(43);
  for (int round = 0; round < 40; ++round) {
    auto nfa = randomNFA(random, 2 + random() % 7, random() % 20, true);
    auto dfa = nfa->toDFA();
    auto moore = dfa->minimal();
    auto brzozowski = nfa->minimal();
    // completeMinimal is applied before the size comparison with the default result, which the
    // tests here show to be complete.
    brzozowski->completeMinimal();
    ASSERT_TRUE(sameLanguage(*moore, *nfa, {"a", "b"}, 7));
    ASSERT_TRUE(sameLanguage(*brzozowski, *nfa, {"a", "b"}, 7));
    ASSERT_EQ(moore->size(), brzozowski->size());
    ASSERT_LE(moore->size(), dfa->size() + 1);
    // Minimising a minimal automaton changes nothing.
    EXPECT_EQ(moore->minimal()->size(), moore->size());
  }
}

TEST(FAMinimal, CompleteMinimalReusesASinkOrAddsDead) {
  // State 2 is a non-final state looping on a: it becomes the sink.
  auto withSink = makeDFA(3, {{0, "a", 1}, {0, "b", 2}, {1, "a", 2}, {2, "a", 2}}, {1});
  // State 2 has no b-move, and 1 has none either. Both are sent to 2, so no new state appears.
  withSink->completeMinimal();
  EXPECT_EQ(withSink->size(), 3u);
  EXPECT_TRUE(withSink->completeP());
  EXPECT_EQ(withSink->Delta(1, "b"), std::optional<std::size_t>(2));

  // The alphabet is {a, b} and state 0 now carries the name "dead". completeMinimal throws
  // DuplicateName instead of adding a sink under that name.
  auto taken = makeDFA(2, {{0, "a", 1}}, {1});
  taken->addSigma("b");
  taken->renameState(0, StateName("dead"));
  EXPECT_THROW(taken->completeMinimal(), DuplicateName);

  auto noSigma = makeDFA(2, {}, {0});
  noSigma->completeMinimal();
  EXPECT_EQ(noSigma->size(), 2u);  // nothing done, not even trimming
}

// A user's state named like a sink ("DeaD" for completion, "dead" for
// completeMinimal) is an ordinary state: the completions inside the
// operations send missing transitions to a sink of their own under a free
// name, never to it.
TEST(FAMinimal, UserStatesNamedLikeTheSinksStayOrdinary) {
  struct Case {
    std::shared_ptr<DFA> dfa;
    std::function<bool(const std::string&)> language;
  };
  const auto onlyA = [](const std::string& w) { return w == "a"; };
  const std::vector<Case> cases = {
      {dfaOf({"DeaD"}, {{"0", "a", "DeaD"}}), onlyA},
      {dfaOf({"DeaD"}, {{"0", "a", "DeaD"}, {"0", "b", "1"}}), onlyA},
      {dfaOf({"dead"}, {{"0", "a", "dead"}, {"0", "b", "1"}, {"1", "b", "1"}}), onlyA},
      {dfaOf({"2"}, {{"0", "a", "dead"}, {"dead", "b", "2"}}), [](const std::string& w) { return w == "ab"; }},
      {dfaOf({"0"}, {{"0", "a", "DeaD"}, {"DeaD", "a", "dead"}, {"dead", "a", "0"}}, {"b"}),
       [](const std::string& w) { return w.find('b') == std::string::npos && w.size() % 3 == 0; }},
  };
  // Each case first checks its intended language. A renamed duplicate with integer names then
  // serves as the control for minimisation, equality in both directions across DFA and NFA,
  // universality, complement, star and plus.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dfa->str());
    const oracle::Symbols alphabet(c.dfa->Sigma.begin(), c.dfa->Sigma.end());
    ASSERT_TRUE(languageIs(*c.dfa, alphabet, 5, c.language));
    // The same automaton under integer names, which nothing mistakes for a sink.
    auto plain = c.dfa->dup();
    plain->renameStates();

    auto minimal = c.dfa->minimal();
    EXPECT_TRUE(languageIs(*minimal, alphabet, 5, c.language));
    EXPECT_TRUE(minimal->completeP());
    EXPECT_EQ(minimal->size(), plain->minimal()->size());
    EXPECT_TRUE(*c.dfa == *plain);
    EXPECT_TRUE(*plain == *c.dfa);
    EXPECT_TRUE(*c.dfa == *plain->toNFA());
    EXPECT_TRUE(*c.dfa->toNFA() == *plain);
    EXPECT_FALSE(c.dfa->universalP());
    EXPECT_FALSE(c.dfa->toNFA()->universalP());
    EXPECT_TRUE(languageIs(*~c.dfa, alphabet, 5, [&](const std::string& w) { return !c.language(w); }));
    EXPECT_TRUE(sameLanguage(*c.dfa->star(), *plain->toNFA()->star(), alphabet, 5));
    EXPECT_TRUE(sameLanguage(*c.dfa->plus(), *plain->toNFA()->plus(), alphabet, 5));
    EXPECT_EQ(c.dfa->States(), c.dfa->dup()->States());  // the operand keeps its names
  }
}

TEST(FAMinimal, JoinStatesRedirectsAndTrims) {
  // 0 -a-> 1, 0 -b-> 2, 1 -a-> 3 (final), 2 -a-> 3; 2 also has c -> 3.
  auto dfa = makeDFA(4, {{0, "a", 1}, {0, "b", 2}, {1, "a", 3}, {2, "a", 3}, {2, "c", 3}}, {3});
  // Each group lists old indices that become one state. {2, 1} merges into index 1 named "1", and
  // old state 3 moves to index 2 but keeps the name "3".
  dfa->joinStates({{2, 1}, {0}, {3}});
  ASSERT_EQ(dfa->size(), 3u);
  EXPECT_EQ(dfa->Delta(0, "b"), std::optional<std::size_t>(1));
  EXPECT_EQ(dfa->Delta(1, "c"), std::optional<std::size_t>(2));  // copied from the replaced state
  EXPECT_EQ(dfa->States(), (std::vector<StateName>{StateName("0"), StateName("1"), StateName("3")}));
}

// ------------------------------------------------------------------ equality

TEST(FAEquality, AlphabetsMustAgreeAndStructureDoesNotMatter) {
  auto overA = makeDFA(1, {{0, "a", 0}}, {0});
  // Both accept a* on words over {a, b}, since b leads to a non-final dead end. Still, == is false
  // because the alphabets differ.
  auto overAB = makeDFA(2, {{0, "a", 0}, {0, "b", 1}}, {0});
  EXPECT_TRUE(sameLanguage(*overA, *overAB, {"a", "b"}, 5));
  EXPECT_FALSE(*overA == *overAB);
  EXPECT_TRUE(*overA != *overAB);

  // a* over {a} with two states, and its NFA form.
  auto twoStates = makeDFA(2, {{0, "a", 1}, {1, "a", 0}}, {0, 1});
  EXPECT_TRUE(*twoStates == *overA);
  EXPECT_TRUE(*overA == *twoStates->toNFA());
  EXPECT_TRUE(*twoStates->toNFA() == *overA);
  EXPECT_TRUE(*twoStates->toNFA() == *overA->toNFA());
  // even accepts only even-length words of a's, so it differs from a*.
  auto even = makeDFA(2, {{0, "a", 1}, {1, "a", 0}}, {0});
  EXPECT_FALSE(*even == *overA);
  // Two DFAs with no states and no alphabet compare equal.
  auto empty = std::make_shared<DFA>();
  auto emptyToo = std::make_shared<DFA>();
  EXPECT_TRUE(*empty == *emptyToo);
}

// A DFA read from "@DFA 0" has no initial state: it is the empty language
// over its alphabet for equality, universality and minimisation.
TEST(FAEquality, ADFAWithoutInitialStateIsTheEmptyLanguage) {
  auto none = std::make_shared<DFA>();
  none->addState(StateName("0"));
  none->addFinal(0);
  none->addTransition(0, "a", 0);
  auto empty = dfaOf({}, {{"0", "a", "0"}});
  auto all = dfaOf({"0"}, {{"0", "a", "0"}});
  EXPECT_TRUE(*none == *empty);
  EXPECT_TRUE(*empty == *none);
  EXPECT_TRUE(*none == *empty->toNFA());
  EXPECT_TRUE(*empty->toNFA() == *none);
  EXPECT_TRUE(*none->toNFA() == *none);
  EXPECT_FALSE(*none == *all);
  EXPECT_TRUE(none->HKeqP(*empty));
  EXPECT_TRUE(empty->HKeqP(*none));
  EXPECT_FALSE(none->HKeqP(*all));
  EXPECT_FALSE(none->universalP());
  // The ~none case shows the complement has a start of its own, which makes it universal.
  EXPECT_FALSE(none->universalP(true));  // one final state, but no start
  EXPECT_TRUE((~none)->universalP());
  // Minimising gives a single non-final start looping on a, and the operand still has no initial
  // state.
  auto minimal = none->minimal();
  ASSERT_EQ(minimal->size(), 1u);
  EXPECT_EQ(minimal->Initial, std::optional<std::size_t>(0));
  EXPECT_TRUE(minimal->Final.empty());
  EXPECT_EQ(minimal->Delta(0, "a"), std::optional<std::size_t>(0));
  EXPECT_EQ(none->size(), 1u);  // the operand is untouched
  EXPECT_FALSE(none->Initial.has_value());
}

TEST(FAEquality, EqualityAgreesWithTheOracleOnRandomPairs) {
  // Seed 47 drives 60 rounds. Every third round b is a's minimal DFA turned back into an NFA, so
  // equal pairs occur. The oracle compares words up to length 8.
  std::mt19937 random(47);
  for (int round = 0; round < 60; ++round) {
    auto a = randomNFA(random, 2 + random() % 4, random() % 10, true);
    auto b = round % 3 == 0 ? a->toDFA()->minimal()->toNFA() : randomNFA(random, 2 + random() % 4, random() % 10, true);
    // The oracle's result is converted to bool so it can be compared with ==.
    const bool same = static_cast<bool>(sameLanguage(*a, *b, {"a", "b"}, 8));
    ASSERT_EQ(*a == *b, same);
    ASSERT_EQ(*a->toDFA() == *b, same);
    ASSERT_EQ(a->HKeqP(*b), same);
    ASSERT_EQ(a->toDFA()->minimal()->HKeqP(*b->toDFA()->minimal()), same);
  }
}

TEST(FAEquality, UniqueReprIsCanonicalForCompleteDFAs) {
  auto first = makeDFA(3, {{0, "a", 1}, {0, "b", 2}, {1, "a", 2}, {1, "b", 0}, {2, "a", 2}, {2, "b", 2}}, {1});
  // The same automaton with states 1 and 2 swapped.
  auto second = makeDFA(3, {{0, "a", 2}, {0, "b", 1}, {2, "a", 1}, {2, "b", 0}, {1, "a", 1}, {1, "b", 1}}, {2});
  EXPECT_EQ(first->uniqueRepr(), second->uniqueRepr());
  // Each row lists one state's targets on a then b. Here 0 -> (1, 2), 1 -> (2, 0) and 2 -> (2, 2).
  // second gives the same rows, so the order does not depend on the original numbering.
  EXPECT_EQ(first->uniqueRepr().rows, (std::vector<std::vector<long long>>{{1, 2}, {2, 0}, {2, 2}}));
  // State 1 has no move on a, so the DFA is incomplete and uniqueRepr throws DFAnotComplete with
  // this message.
  auto unreachableFinal = makeDFA(2, {{0, "a", 0}}, {1});
  try {
    unreachableFinal->uniqueRepr();
    FAIL() << "expected DFAnotComplete";
  } catch (const DFAnotComplete& e) {
    EXPECT_STREQ(e.what(), "Dfa is not complete");
  }
}

TEST(FAEquality, Universality) {
  auto all = makeDFA(1, {{0, "a", 0}, {0, "b", 0}}, {0});
  EXPECT_TRUE(all->universalP());
  EXPECT_TRUE(all->universalP(true));
  auto missing = makeDFA(1, {{0, "a", 0}}, {0});
  missing->addSigma("b");
  EXPECT_FALSE(missing->universalP());
  // Epsilon leads from 0 to final state 1, where a loops and b returns to 0, so every word over
  // {a, b} is accepted. After the b edge is deleted and b stays in the alphabet, words containing
  // b are rejected.
  auto nfa = std::make_shared<NFA>();
  nfa->addState();
  nfa->addState();
  nfa->addInitial(0);
  nfa->addFinal(1);
  nfa->addTransition(0, Epsilon, 1);
  nfa->addTransition(1, "a", 1);
  nfa->addTransition(1, "b", 0);
  EXPECT_TRUE(nfa->universalP());
  nfa->delTransition(1, "b", 0);
  nfa->addSigma("b");
  EXPECT_FALSE(nfa->universalP());
}

// ------------------------------------------------------------- Hopcroft-Karp

TEST(FAHopcroftKarp, CompleteDFAsWithDifferentInitialStates) {
  // Words with an even number of a's, starting from state 1 in the second.
  auto left = makeDFA(2, {{0, "a", 1}, {1, "a", 0}, {0, "b", 0}, {1, "b", 1}}, {0});
  // Starting at state 1 with final state 1 accepts an even number of a's, the same language as
  // left.
  auto right = makeDFA(2, {{0, "a", 1}, {1, "a", 0}, {0, "b", 0}, {1, "b", 1}}, {1}, 1);
  EXPECT_TRUE(left->HKeqP(*right));
  auto odd = makeDFA(2, {{0, "a", 1}, {1, "a", 0}, {0, "b", 0}, {1, "b", 1}}, {1});
  EXPECT_FALSE(left->HKeqP(*odd));
}

TEST(FAHopcroftKarp, ErrorsAndAlphabetRules) {
  auto overA = makeDFA(1, {{0, "a", 0}}, {0});
  auto overAB = makeDFA(1, {{0, "a", 0}, {0, "b", 0}}, {0});
  // By default, different alphabets make HKeqP answer false. With false as the second argument,
  // overAB's b, unknown to overA, throws DFAsymbolUnknown, while the other direction answers true.
  EXPECT_FALSE(overA->HKeqP(*overAB));
  EXPECT_FALSE(overAB->HKeqP(*overA));
  EXPECT_THROW(overAB->HKeqP(*overA, false), DFAsymbolUnknown);
  EXPECT_TRUE(overA->HKeqP(*overAB, false));

  auto partial = makeDFA(2, {{0, "a", 1}}, {1});
  auto partialToo = makeDFA(2, {{0, "a", 1}}, {1});
  // Two partial DFAs that both get stuck on b throw DFAstopped rather than being compared.
  EXPECT_THROW(partial->HKeqP(*partialToo), DFAstopped);

  auto noStates = std::make_shared<DFA>();
  EXPECT_FALSE(overA->HKeqP(*noStates));  // alphabets differ: answered before the size check
  noStates->addSigma("a");
  // Once the alphabets match, an operand with no states throws NFAEmpty with this message, and the
  // NFA form does the same.
  try {
    overA->HKeqP(*noStates);
    FAIL() << "expected NFAEmpty";
  } catch (const NFAEmpty& e) {
    EXPECT_STREQ(e.what(), "Nfa is empty");
  }
  NFA emptyNFA;
  emptyNFA.addSigma("a");
  EXPECT_THROW(overA->toNFA()->HKeqP(emptyNFA), NFAEmpty);
  // A DFA compared with an NFA throws the root OrvexError with an empty message. OrvexGeneralError
  // is caught first so that the derived kind fails the test.
  try {
    overA->HKeqP(*overA->toNFA());
    FAIL() << "expected OrvexError";
  } catch (const OrvexGeneralError&) {
    FAIL() << "expected the root kind";
  } catch (const OrvexError& e) {
    EXPECT_STREQ(e.what(), "");
  }
}

TEST(FAHopcroftKarp, NFAStartSetsAreEpsilonClosed) {
  // Both accept exactly the empty word and a; the left one reaches its final
  // state through an Epsilon move.
  auto left = std::make_shared<NFA>();
  // Left's start set {0} closes under Epsilon to {0, 1}, which contains a final state, so the
  // empty word is accepted.
  for (int i = 0; i < 3; ++i) left->addState();
  left->addInitial(0);
  left->addFinal(1);
  left->addFinal(2);
  left->addTransition(0, Epsilon, 1);
  left->addTransition(1, "a", 2);
  auto right = std::make_shared<NFA>();
  right->addState();
  right->addState();
  right->addInitial(0);
  right->setFinal({0, 1});
  right->addTransition(0, "a", 1);
  EXPECT_TRUE(left->HKeqP(*right));
  EXPECT_TRUE(right->HKeqP(*left));
  // Once right's start is no longer final, right stops accepting the empty word and the two
  // differ.
  right->delFinal(0);
  EXPECT_FALSE(left->HKeqP(*right));
}

}  // namespace
}  // namespace orvex
