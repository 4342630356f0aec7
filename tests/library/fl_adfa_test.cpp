// Acyclic automata: completion with a dead state, keeping the dead state in
// step with edits, ranks, rank-by-rank minimisation (checked against the
// oracle and a brute-force count of residual languages), conversions and
// the initial segments of Sigma*.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <typeinfo>

#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "fl/fl.h"
#include "library/oracle/language_oracle.h"

namespace orvex {
namespace {

using oracle::allWords;
using oracle::languageIs;
using oracle::sameLanguage;

// A random acyclic automaton over {a, b}: transitions only go to higher
// indices, state 0 is initial.
std::shared_ptr<ADFA> randomADFA(std::mt19937& random, std::size_t states) {
  auto adfa = std::make_shared<ADFA>();
  for (std::size_t i = 0; i < states; ++i) adfa->addState();
  adfa->setInitial(0);
  adfa->setSigma({"a", "b"});
  for (std::size_t i = 0; i + 1 < states; ++i) {
    for (const std::string symbol : {"a", "b"}) {
      if (random() % 4 != 0) adfa->addTransition(i, symbol, i + 1 + random() % (states - i - 1));
    }
    if (random() % 3 == 0) adfa->addFinal(i);
  }
  adfa->addFinal(states - 1);
  return adfa;
}

// The number of distinct non-empty residual languages of the states
// reachable from the initial state: the size of the minimal trim automaton.
std::size_t residualCount(const DFA& automaton, std::size_t maxLength) {
  const std::vector<oracle::Symbols> words = allWords({"a", "b"}, maxLength);
  std::set<std::vector<bool>> distinct;
  for (std::size_t s : automaton.initialComp()) {
    std::vector<bool> residual;
    bool any = false;
    for (const oracle::Symbols& word : words) {
      residual.push_back(automaton.evalWordP(word, s));
      any = any || residual.back();
    }
    if (any) distinct.insert(residual);
  }
  return distinct.size();
}

// a -> 1, b -> 2 from state 0; 1 -a-> 2; 2 final; state 3 final and
// unreachable.
std::shared_ptr<ADFA> smallADFA() {
  auto adfa = std::make_shared<ADFA>();
  for (int i = 0; i < 4; ++i) adfa->addState();
  adfa->setInitial(0);
  adfa->addTransition(0, "a", 1);
  adfa->addTransition(0, "b", 2);
  adfa->addTransition(1, "a", 2);
  adfa->setFinal({2, 3});
  return adfa;
}

// -------------------------------------------------------------- completion

TEST(ADFAComplete, AddsADeadStateTakingEveryMissingTransition) {
  auto adfa = smallADFA();
  adfa->Minimal = true;
  adfa->complete();
  ASSERT_EQ(adfa->size(), 5u);
  EXPECT_EQ(adfa->Dead, std::optional<std::size_t>(4));
  EXPECT_EQ(adfa->stateName(4), StateName(DeadName));
  EXPECT_TRUE(adfa->completeP());
  EXPECT_FALSE(adfa->Minimal);
  EXPECT_EQ(adfa->Delta(4, "a"), std::optional<std::size_t>(4));
  EXPECT_EQ(adfa->Delta(4, "b"), std::optional<std::size_t>(4));
  EXPECT_EQ(adfa->Delta(1, "b"), std::optional<std::size_t>(4));
  EXPECT_EQ(adfa->Delta(0, "a"), std::optional<std::size_t>(1));  // existing ones kept
  EXPECT_TRUE(languageIs(*adfa, {"a", "b"}, 4, [](const std::string& w) { return w == "b" || w == "aa"; }));

  // A second completion reuses the recorded dead state.
  adfa->addSigma("c");
  adfa->complete();
  EXPECT_EQ(adfa->size(), 5u);
  EXPECT_EQ(adfa->Delta(2, "c"), std::optional<std::size_t>(4));
}

TEST(ADFAComplete, DeadStateByNameOrByExistingSink) {
  // An explicit name creates the state or takes the existing one.
  auto named = smallADFA();
  named->complete(StateName("sink"));
  EXPECT_EQ(named->stateName(*named->Dead), StateName("sink"));
  auto existing = smallADFA();
  existing->complete(StateName("3"));
  EXPECT_EQ(existing->Dead, std::optional<std::size_t>(3));
  EXPECT_EQ(existing->size(), 4u);

  // A sink already named "DeaD" becomes the dead state; a working state
  // holding the name is left alone and the sink gets a default name.
  auto sink = smallADFA();
  sink->addState(StateName(DeadName));
  sink->complete();
  EXPECT_EQ(sink->Dead, std::optional<std::size_t>(4));
  EXPECT_EQ(sink->size(), 5u);
  auto busy = smallADFA();
  busy->renameState(2, StateName(DeadName));
  busy->complete();
  EXPECT_EQ(busy->size(), 5u);
  EXPECT_EQ(busy->Dead, std::optional<std::size_t>(4));
  EXPECT_EQ(busy->stateName(4), StateName("4"));
  EXPECT_TRUE(busy->finalP(2));
}

TEST(ADFADead, FollowsDeletionsReorderingAndTrim) {
  auto adfa = smallADFA();
  adfa->complete();  // dead state 4
  adfa->deleteState(3);
  EXPECT_EQ(adfa->Dead, std::optional<std::size_t>(3));
  std::map<std::size_t, std::size_t> order{{0, 3}, {3, 0}};
  adfa->reorder(order);
  EXPECT_EQ(adfa->Dead, std::optional<std::size_t>(0));
  EXPECT_EQ(adfa->stateName(0), StateName(DeadName));
  adfa->deleteStates({2, 1});
  EXPECT_EQ(adfa->Dead, std::optional<std::size_t>(0));
  adfa->deleteStates({0});
  EXPECT_FALSE(adfa->Dead.has_value());

  auto trimmed = smallADFA();
  trimmed->complete();
  trimmed->trim();
  EXPECT_FALSE(trimmed->Dead.has_value());
  EXPECT_EQ(trimmed->size(), 3u);  // the unreachable final state and the dead one go
}

// ------------------------------------------------------------------- ranks

TEST(ADFARank, LongestPathToTheDeadState) {
  auto adfa = smallADFA();
  adfa->deleteState(3);
  adfa->complete();  // dead state 3
  const ADFARanks ranks = adfa->evalRank();
  EXPECT_EQ(ranks.maxRank(), 2);
  EXPECT_EQ(ranks.rank(-1), (std::vector<std::size_t>{3}));
  EXPECT_EQ(ranks.rank(0), (std::vector<std::size_t>{2}));
  EXPECT_EQ(ranks.rank(1), (std::vector<std::size_t>{1}));
  EXPECT_EQ(ranks.rank(2), (std::vector<std::size_t>{0}));
  EXPECT_TRUE(ranks.rank(3).empty());
  EXPECT_EQ(ranks.predecessors[2], (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(ranks.predecessors[3], (std::vector<std::size_t>{1, 2}));  // the dead state's loops are ignored
  EXPECT_TRUE(ranks.predecessors[0].empty());
}

TEST(ADFARank, NeedsADeadSinkAndNoCycle) {
  auto adfa = smallADFA();
  EXPECT_THROW((void)adfa->evalRank(), OrvexGeneralError);
  adfa->complete();
  adfa->setTransition(*adfa->Dead, "a", 0);  // the dead state is no sink any more
  EXPECT_THROW((void)adfa->evalRank(), OrvexGeneralError);

  auto cyclic = smallADFA();
  cyclic->addTransition(2, "b", 0);
  cyclic->complete();
  try {
    (void)cyclic->evalRank();
    FAIL() << "expected notAcyclic";
  } catch (const notAcyclic& e) {
    EXPECT_STREQ(e.what(), "Automaton is not acyclic ");
  }
  EXPECT_THROW((void)cyclic->minimal(), notAcyclic);
}

// ------------------------------------------------------------ minimisation

TEST(ADFAMinimal, OneStateAutomatonIsItsOwnMinimum) {
  auto single = std::make_shared<ADFA>();
  single->addState();
  single->setInitial(0);
  single->addFinal(0);
  EXPECT_EQ(single->minimal(), single);
  EXPECT_FALSE(single->Dead.has_value());
}

TEST(ADFAMinimal, TrieOfAllShortWordsCollapsesToAChain) {
  const std::shared_ptr<ADFA> trie = FL({"00", "01", "10", "11", "0", "1"}).trieFA();
  ASSERT_EQ(trie->size(), 7u);
  const std::shared_ptr<ADFA> minimal = trie->minimal();
  EXPECT_NE(minimal, trie);
  EXPECT_EQ(trie->size(), 7u);  // the original is untouched
  EXPECT_EQ(minimal->size(), 4u);  // three chain states and the dead state
  EXPECT_TRUE(minimal->Minimal);
  ASSERT_TRUE(minimal->Dead.has_value());
  EXPECT_EQ(minimal->stateName(*minimal->Dead), StateName(DeadName));
  EXPECT_TRUE(minimal->completeP());
  EXPECT_TRUE(sameLanguage(*minimal, *trie, {"0", "1"}, 4));
}

TEST(ADFAMinimal, RandomAutomataReachTheMinimalSize) {
  std::mt19937 random(5);
  for (int round = 0; round < 80; ++round) {
    const std::size_t states = 2 + random() % 7;
    const std::shared_ptr<ADFA> adfa = randomADFA(random, states);
    if (adfa->emptyP()) continue;  // the empty language has its own test
    const std::shared_ptr<ADFA> minimal = adfa->minimal();
    ASSERT_TRUE(sameLanguage(*minimal, *adfa, {"a", "b"}, states));
    // The minimal trim automaton plus the dead state.
    EXPECT_EQ(minimal->size(), residualCount(*adfa, states) + 1) << adfa->str();
    EXPECT_EQ(minimal->minimal()->size(), minimal->size());
    // The general minimal complete DFA has the same size and language.
    const std::shared_ptr<DFA> general = adfa->forceToDFA()->minimal();
    EXPECT_EQ(general->size(), minimal->size());
    EXPECT_TRUE(sameLanguage(*general, *minimal, {"a", "b"}, states));
    // The minimal acyclic automaton of the same language agrees.
    FL language;
    for (const std::string& word : oracle::acceptedWords(*adfa, {"a", "b"}, states)) language.addWord(word);
    EXPECT_EQ(language.MADFA()->size() + 1, minimal->size());
  }
}

TEST(ADFAMinimal, EmptyLanguageKeepsTheInitialStateBesideTheDeadOne) {
  auto adfa = smallADFA();
  adfa->delFinals();
  const std::shared_ptr<ADFA> minimal = adfa->minimal();
  EXPECT_EQ(minimal->size(), 2u);
  EXPECT_TRUE(minimal->Final.empty());
  EXPECT_EQ(minimal->Initial, std::optional<std::size_t>(0));
}

// ------------------------------------------------------------- conversions

TEST(ADFAConversions, ToANFAForceToDFAAndToADFA) {
  auto adfa = smallADFA();
  const std::shared_ptr<ANFA> anfa = adfa->toANFA();
  EXPECT_EQ(anfa->States(), adfa->States());
  EXPECT_EQ(anfa->Initial, (IndexSet{0}));
  EXPECT_EQ(anfa->Final, adfa->Final);
  EXPECT_EQ(anfa->Sigma, adfa->Sigma);
  EXPECT_EQ(anfa->countTransitions(), adfa->countTransitions());
  EXPECT_TRUE(sameLanguage(*anfa, *adfa, {"a", "b"}, 3));
  const std::shared_ptr<NFA> asNFA = adfa->toNFA();
  const NFA& nfaObject = *asNFA;
  EXPECT_EQ(typeid(nfaObject), typeid(ANFA));

  const std::shared_ptr<DFA> plain = adfa->forceToDFA();
  const DFA& plainObject = *plain;
  EXPECT_EQ(typeid(plainObject), typeid(DFA));
  EXPECT_EQ(plain->States(), adfa->States());
  EXPECT_TRUE(sameLanguage(*plain, *adfa, {"a", "b"}, 3));

  const std::shared_ptr<ADFA> back = toADFA(*plain);
  EXPECT_TRUE(sameLanguage(*back, *adfa, {"a", "b"}, 3));
  plain->addTransition(2, "a", 0);
  EXPECT_THROW((void)toADFA(*plain), notAcyclic);
  plain->delTransition(2, "a", 0);
  plain->addTransition(3, "b", 3);  // a loop on an unreachable state is a cycle too
  EXPECT_THROW((void)toADFA(*plain), notAcyclic);
}

// ---------------------------------------------------------- initial segments

TEST(SigmaInitialSegment, AllWordsUpToOrOfExactlyTheLength) {
  const std::shared_ptr<ADFA> exact = sigmaInitialSegment({"0", "1"}, 2, true);
  EXPECT_EQ(exact->size(), 3u);
  EXPECT_EQ(exact->States(), (std::vector<StateName>{"0", "1", "2"}));
  EXPECT_EQ(exact->Final, (IndexSet{2}));
  EXPECT_TRUE(languageIs(*exact, {"0", "1"}, 4, [](const std::string& w) { return w.size() == 2; }));
  const std::shared_ptr<ADFA> upTo = sigmaInitialSegment({"0", "1"}, 2);
  EXPECT_EQ(upTo->Final, (IndexSet{0, 1, 2}));
  EXPECT_TRUE(languageIs(*upTo, {"0", "1"}, 4, [](const std::string& w) { return w.size() <= 2; }));
  EXPECT_EQ(upTo->Sigma, (SymbolSet{"0", "1"}));
}

TEST(SigmaInitialSegment, LengthZeroGivesTheEmptyWord) {
  for (bool exact : {false, true}) {
    const std::shared_ptr<ADFA> segment = sigmaInitialSegment({"a"}, 0, exact);
    EXPECT_EQ(segment->size(), 1u);
    EXPECT_TRUE(languageIs(*segment, {"a"}, 3, [](const std::string& w) { return w.empty(); })) << exact;
  }
}

TEST(SigmaInitialSegment, RefusesHugeChainsAndEpsilon) {
  EXPECT_THROW((void)sigmaInitialSegment({"0", "1"}, std::size_t{1} << 40), ParRangError);
  EXPECT_THROW((void)sigmaInitialSegment({}, static_cast<std::size_t>(-1)), ParRangError);
  EXPECT_THROW((void)sigmaInitialSegment({"a", Epsilon}, 2), DFAepsilonRedefinition);
}

}  // namespace
}  // namespace orvex
