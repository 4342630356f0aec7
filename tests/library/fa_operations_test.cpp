// Union, product, intersection, concatenation, star, reversal and epsilon
// elimination, checked for their state naming and against the language oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "fa/nfa_bisimulation.h"
#include "library/fa_test_support.h"
#include "library/oracle/language_oracle.h"
#include "transducers/transducers.h"

namespace orvex {
namespace {

using fa_testing::OtherAutomaton;
using fa_testing::addRandomStatesAndTransitions;
using oracle::accepts;
using oracle::allWords;
using oracle::languageIs;
using oracle::sameLanguage;

// An NFA for a single word: states 0 .. |word|, 0 initial, last final.
std::shared_ptr<NFA> wordNFA(const std::string& word) {
  // Builds a chain with one state per prefix of the word, so "bc" gives states 0, 1, 2 with 0 -b->
  // 1 -c-> 2 and state 2 final.
  auto nfa = std::make_shared<NFA>();
  nfa->addState();
  nfa->addInitial(0);
  for (char c : word) {
    // addState returns the index of the new state, so next - 1 is always the state added just
    // before it, which links each letter to the previous one.
    const std::size_t next = nfa->addState();
    nfa->addTransition(next - 1, std::string(1, c), next);
  }
  // For the empty word there is only state 0, which is then both initial and final and accepts
  // only the empty word.
  nfa->addFinal(nfa->size() - 1);
  return nfa;
}

// `states` must be at least 1 because it is used as a modulus; the callers always pass 2 or more.
std::shared_ptr<NFA> randomNFA(std::mt19937& random, std::size_t states, std::size_t transitions, bool epsilons) {
  auto nfa = std::make_shared<NFA>();
  addRandomStatesAndTransitions(random, *nfa, states, transitions, epsilons);
  nfa->addInitial(random() % states);
  // One time in three a second initial state is drawn, and it may be the same as the first.
  if (random() % 3 == 0) nfa->addInitial(random() % states);
  for (std::size_t i = 0; i < states; ++i) {
    // Each state is final with chance one in four, so the automaton may end up with no final state
    // and an empty language.
    if (random() % 4 == 0) nfa->addFinal(i);
  }
  return nfa;
}

// The parameter is taken by value, so the caller's string is not changed.
std::string reversed(std::string w) {
  std::reverse(w.begin(), w.end());
  return w;
}

// ----------------------------------------------------------------------- union

TEST(FAUnion, SevenStatesWithPairNamesAndFreshEnds) {
  auto left = wordNFA("a");    // 2 states
  auto right = wordNFA("bc");  // 3 states
  // The left operand has 2 states and the right has 3, so the operand states take indices 0 to 4
  // as (side, index) pairs and the two new ends become 5 (initial) and 6 (final).
  auto both = left | right;
  const std::vector<StateName> expected = {
      StateName::pair(0, 0), StateName::pair(0, 1), StateName::pair(1, 0), StateName::pair(1, 1),
      StateName::pair(1, 2), StateName("5"),        StateName("6")};
  EXPECT_EQ(both->States(), expected);
  EXPECT_EQ(both->Initial, (IndexSet{5}));
  EXPECT_EQ(both->Final, (IndexSet{6}));
  // After a union the epsilon flag is left Unknown rather than Free.
  EXPECT_EQ(both->epsilon_transitions, NFA::EpsilonFlag::Unknown);
  // Words over a, b, c up to length 4 are checked, and only "a" and "bc" may be accepted.
  EXPECT_TRUE(languageIs(*both, {"a", "b", "c"}, 4, [](const std::string& w) { return w == "a" || w == "bc"; }));

  // Chained unions do not nest names.
  auto three = both | wordNFA("c");
  // State 6 of `both` was named "6", but as the left operand it becomes pair(0, 6), so the pair is
  // built from side and index and not from the old name.
  EXPECT_EQ(three->stateName(6), StateName::pair(0, 6));
  EXPECT_TRUE(languageIs(*three, {"a", "b", "c"}, 4,
                         [](const std::string& w) { return w == "a" || w == "bc" || w == "c"; }));
}

TEST(FAUnion, AlphabetIsUsedLeftSymbolsPlusRightAlphabet) {
  auto left = wordNFA("a");
  left->addSigma("b");
  auto right = std::make_shared<NFA>();
  right->addState();
  right->addSigma("c");
  // "b" is only declared on the left and is dropped, while "c" is kept even though the right
  // operand has no transitions, so only the left's used symbols count but the right's whole
  // alphabet does.
  EXPECT_EQ((left | right)->Sigma, (SymbolSet{"a", "c"}));
}

TEST(FAUnion, DFAOperandsAreConvertedAndOtherKindsRefused) {
  auto dfa = wordNFA("ab")->toDFA();
  // A DFA on the right is accepted and converted, so the result accepts "b" or "ab".
  auto mixed = wordNFA("b") | dfa;
  EXPECT_TRUE(languageIs(*mixed, {"a", "b"}, 4, [](const std::string& w) { return w == "b" || w == "ab"; }));
  auto other = std::make_shared<OtherAutomaton>();
  // The unary plus turns each captureless lambda into a plain function pointer, so the braced list
  // has a single element type for the range loop.
  for (auto operation : {+[](const std::shared_ptr<NFA>& n, const std::shared_ptr<FA>& o) { (void)(n | o); },
                         +[](const std::shared_ptr<NFA>& n, const std::shared_ptr<FA>& o) { (void)(n & o); },
                         +[](const std::shared_ptr<NFA>& n, const std::shared_ptr<FA>& o) { (void)n->concat(o); }}) {
    try {
      operation(wordNFA("a"), other);
      // Reaching this line means the operation returned normally; FAIL also returns from the test,
      // so later operations are skipped only on failure.
      FAIL() << "expected OrvexGeneralError";
    } catch (const OrvexGeneralError& e) {
      EXPECT_STREQ(e.what(), "Orvex: Incompatible objects");
    }
  }
}

// Transducers derive from NFA but keep their arcs elsewhere; held as an NFA,
// a transducer is refused by every automaton operation, on either side,
// instead of being read as an automaton without transitions.
TEST(FAUnion, TransducersHeldAsNFAsAreRefusedEverywhere) {
  auto sft = std::make_shared<SFT>();
  sft->addState();
  sft->addState();
  sft->addInitial(0);
  sft->addFinal(1);
  sft->addTransition(0, "a", "b", 1);
  // Upcasting means every call below goes through the NFA interface, the way a caller holding an
  // NFA pointer would see it.
  const std::shared_ptr<NFA> t = sft;
  const auto n = wordNFA("a");
  const auto d = n->toDFA();
  // The closures capture t, n and d by reference, and each one runs a single operation with the
  // transducer on one side.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"toDFA", [&] { (void)t->toDFA(); }},
      {"deterministicP", [&] { (void)t->deterministicP(); }},
      {"witness", [&] { (void)t->witness(); }},
      {"complement", [&] { (void)~t; }},
      {"union", [&] { (void)(t | n); }},
      {"union, right", [&] { (void)(n | t); }},
      {"product", [&] { (void)t->product(n); }},
      {"product, right", [&] { (void)n->product(t); }},
      {"intersection", [&] { (void)(t & n); }},
      {"intersection, right", [&] { (void)(n & t); }},
      {"concat", [&] { (void)t->concat(n); }},
      {"concat, right", [&] { (void)n->concat(t); }},
      {"star", [&] { (void)t->star(); }},
      {"plus", [&] { (void)t->plus(); }},
      {"reversal", [&] { (void)t->reversal(); }},
      {"closeEpsilon", [&] { t->closeEpsilon(0); }},
      {"elimEpsilon", [&] { t->elimEpsilon(); }},
      {"eliminateEpsilonTransitions", [&] { t->eliminateEpsilonTransitions(); }},
      {"minimal", [&] { (void)t->minimal(); }},
      {"equality", [&] { (void)(*t == *n); }},
      {"equality, right", [&] { (void)(*n == *t); }},
      {"DFA equality, right", [&] { (void)(*d == *t); }},
      {"universalP", [&] { (void)t->universalP(); }},
      {"HKeqP", [&] { (void)t->HKeqP(*n); }},
      {"HKeqP, right", [&] { (void)n->HKeqP(*t); }},
      {"epsilonClosure", [&] { (void)t->epsilonClosure(0); }},
      {"evalSymbol", [&] { (void)t->evalSymbol({0}, "a"); }},
      {"transitions", [&] { (void)t->transitions(); }},
      {"transitionsA", [&] { (void)t->transitionsA(); }},
      {"reverseTransitions", [&] {
         // reverseTransitions writes into a separate automaton, so a local NFA is passed in to
         // receive the result.
         NFA into;
         t->reverseTransitions(into);
       }},
      {"hasTransitionP", [&] { (void)t->hasTransitionP(0); }},
      {"hasTransitionP, label", [&] { (void)t->hasTransitionP(0, "a"); }},
      {"hasTransitionP, target", [&] { (void)t->hasTransitionP(0, "a", 1); }},
      {"targets", [&] { (void)t->targets(0, "a"); }},
      {"delTransition", [&] { t->delTransition(0, "a", 1); }},
      {"mergeBisimilarStates", [&] { (void)mergeBisimilarStates(*t); }},
  };
  // ADD_FAILURE is used instead of FAIL, so a missing throw is recorded and the loop goes on with
  // the remaining operations.
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    try {
      operation();
      ADD_FAILURE() << "expected OrvexGeneralError";
    } catch (const OrvexGeneralError& e) {
      EXPECT_STREQ(e.what(), "Orvex: Incompatible objects");
    }
  }
  // Mutators such as delTransition and elimEpsilon are in the list, so this also checks that they
  // were refused before any arc was changed.
  EXPECT_EQ(sft->countTransitions(), 1u);  // nothing was changed
  EXPECT_TRUE(sft->hasTransitionP(0, "a", "b", 1));
}

// --------------------------------------------------- product and intersection

TEST(FAProduct, StoppedSidesAppearAsEmptySetPairs) {
  auto onlyA = wordNFA("a");
  auto onlyB = wordNFA("b");
  auto product = onlyA->product(onlyB);
  // No word is accepted by both "a" and "b", so the product has no final pair.
  EXPECT_TRUE(product->Final.empty());
  EXPECT_EQ(product->Sigma, (SymbolSet{"a", "b"}));
  EXPECT_EQ(product->stateName(0), StateName::pair(StateName("0"), StateName("0")));
  // After "a" the left side is in state 1 and the right side has no move, so the right half of the
  // pair becomes the EmptySet placeholder.
  EXPECT_TRUE(product->findState(StateName::pair(StateName("1"), StateName(EmptySet))).has_value());
  EXPECT_TRUE(product->findState(StateName::pair(StateName(EmptySet), StateName("1"))).has_value());
  EXPECT_EQ(product->Initial, (IndexSet{0}));
}

// The placeholder of a stopped side never takes the name of a state of that
// side, so a user's state named "@empty_set" stays a state of its own.
TEST(FAProduct, AStateNamedLikeThePlaceholderKeepsItsPairs) {
  // p -a-> "@empty_set" (final); q -a-> r (final) -c-> r. After a, the
  // first operand is in its state "@empty_set"; after ac it has stopped.
  auto named = std::make_shared<NFA>();
  named->addState(StateName("p"));
  named->addState(StateName(EmptySet));
  named->addInitial(0);
  named->addFinal(1);
  named->addTransition(0, "a", 1);
  auto other = std::make_shared<NFA>();
  other->addState(StateName("q"));
  other->addState(StateName("r"));
  other->addInitial(0);
  other->addFinal(1);
  other->addTransition(0, "a", 1);
  other->addTransition(1, "c", 1);
  // Both operand orders are run, because the placeholder can appear on either half of a pair.
  for (const bool namedLeft : {true, false}) {
    SCOPED_TRACE(namedLeft ? "named left" : "named right");
    const auto& left = namedLeft ? named : other;
    const auto& right = namedLeft ? other : named;
    const auto product = left->product(right);
    // If the placeholder matched the user's state, the pair after "a" and the stopped pair after
    // "ac" would merge, and only two states would remain.
    EXPECT_EQ(product->size(), 3u);  // the initial pair, the pair after a, one stopped pair
    const auto both = left & right;
    EXPECT_EQ(both->size(), 3u);
    // "ac" is rejected because the named side has stopped after "a", so only "a" is accepted.
    EXPECT_TRUE(languageIs(*both, {"a", "c"}, 4, [](const std::string& w) { return w == "a"; }));
  }
}

TEST(FAProduct, EpsilonOperandsAreRefusedUntilEliminated) {
  auto looped = wordNFA("ab");
  // From here on `looped` has epsilon transitions, which intersection and product refuse.
  looped->addEpsilonLoops();
  try {
    (void)(looped & wordNFA("ab"));
    FAIL() << "expected NFAerror";
  } catch (const NFAerror& e) {
    EXPECT_STREQ(e.what(), "Automata cannot have epsilon-transitions");
  }
  // Product refuses an epsilon operand on the right side as well.
  EXPECT_THROW(wordNFA("ab")->product(looped), NFAerror);
  // Once the epsilon transitions are removed, the same intersection succeeds.
  looped->elimEpsilon();
  auto both = looped & wordNFA("ab");
  EXPECT_TRUE(languageIs(*both, {"a", "b"}, 4, [](const std::string& w) { return w == "ab"; }));
  // Unlike the product, whose states have pair names, every state of the intersection has a plain
  // text name.
  for (const StateName& name : both->States()) EXPECT_EQ(name.kind(), StateName::Kind::Text);
}

TEST(FAProduct, IntersectionAgreesWithTheOracle) {
  // The fixed seed makes each round the same from run to run, so a failure can be reproduced.
  std::mt19937 random(23);
  for (int round = 0; round < 40; ++round) {
    // Epsilons are turned off because intersection refuses epsilon operands.
    auto a = randomNFA(random, 2 + random() % 6, random() % 16, false);
    auto b = randomNFA(random, 2 + random() % 6, random() % 16, false);
    auto both = a & b;
    // The same intersection is built with a DFA on the right side and must give the same answers.
    auto withDFA = a & b->toDFA();
    for (const auto& word : allWords({"a", "b"}, 6)) {
      const bool expected = accepts(*a, word) && accepts(*b, word);
      ASSERT_EQ(accepts(*both, word), expected) << oracle::text(word);
      ASSERT_EQ(accepts(*withDFA, word), expected) << oracle::text(word);
    }
  }
}

// -------------------------------------------------------------- concatenation

TEST(FAConcat, GlueStateAndLanguage) {
  auto left = wordNFA("a");
  left->addSigma("z");
  auto joined = left->concat(wordNFA("bc"));
  // The 2 states of "a" and the 3 states of "bc" are followed by one glue state at index 5, which
  // gives 6 states.
  EXPECT_EQ(joined->size(), 6u);
  EXPECT_EQ(joined->stateName(5), StateName("middle"));
  // "z" was only declared on the left and is not kept, the same rule as for union.
  EXPECT_EQ(joined->Sigma, (SymbolSet{"a", "b", "c"}));
  EXPECT_TRUE(languageIs(*joined, {"a", "b", "c"}, 5, [](const std::string& w) { return w == "abc"; }));
  // The right operand here is a DFA, and the glue state is given a chosen name instead of
  // "middle".
  auto named = left->concat(wordNFA("b")->toDFA(), StateName("glue"));
  EXPECT_TRUE(named->findState(StateName("glue")).has_value());

  std::mt19937 random(29);
  for (int round = 0; round < 20; ++round) {
    // Concatenation accepts epsilon operands, so the random automata may have them.
    auto a = randomNFA(random, 2 + random() % 4, random() % 10, true);
    auto b = randomNFA(random, 2 + random() % 4, random() % 10, true);
    auto ab = a->concat(b);
    for (const auto& word : allWords({"a", "b"}, 6)) {
      bool expected = false;
      // Every split point from 0 to |w| is tried, and the search stops at the first one that
      // works; for "ab" these are the cuts "" + "ab", "a" + "b" and "ab" + "".
      for (std::size_t cut = 0; cut <= word.size() && !expected; ++cut) {
        expected = accepts(*a, {word.begin(), word.begin() + static_cast<std::ptrdiff_t>(cut)}) &&
                   accepts(*b, {word.begin() + static_cast<std::ptrdiff_t>(cut), word.end()});
      }
      ASSERT_EQ(accepts(*ab, word), expected) << oracle::text(word);
    }
  }
}

// ------------------------------------------------------------------ star, plus

bool inStarOfAB(const std::string& w, bool plus) {
  // The empty word belongs to the star but not to the plus.
  if (w.empty()) return !plus;
  if (w.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < w.size(); i += 2) {
    // The word must be "ab" repeated, which is checked two letters at a time.
    if (w.compare(i, 2, "ab") != 0) return false;
  }
  return true;
}

TEST(FAStar, NFAStarAndPlusOfASingleWord) {
  auto ab = wordNFA("ab");
  auto star = ab->star();
  // Star adds two states: "ab" has 3 states, so the star has 5, and the new initial state is index
  // 4.
  EXPECT_EQ(star->size(), ab->size() + 2);
  EXPECT_EQ(star->Initial, (IndexSet{4}));
  // State 3 is the second added state, and it is final as well as the former final state 2.
  EXPECT_TRUE(star->finalP(3));
  EXPECT_TRUE(star->finalP(2));  // former finals stay final
  EXPECT_TRUE(languageIs(*star, {"a", "b"}, 6, [](const std::string& w) { return inStarOfAB(w, false); }));
  auto plus = ab->plus();
  // Plus adds three states, giving 6, with the new initial state at index 5.
  EXPECT_EQ(plus->size(), ab->size() + 3);
  EXPECT_EQ(plus->Initial, (IndexSet{5}));
  EXPECT_TRUE(languageIs(*plus, {"a", "b"}, 6, [](const std::string& w) { return inStarOfAB(w, true); }));
  EXPECT_FALSE(plus->evalWordP(Epsilon));
}

TEST(FAStar, DFAStarSpecialCases) {
  // This DFA has no final state, so its language is empty.
  auto empty = std::make_shared<DFA>();
  empty->addState();
  empty->setInitial(0);
  empty->addState();
  empty->addTransition(0, "a", 1);
  auto star = empty->star();
  // The star keeps the two states, named by their integer indices.
  EXPECT_EQ(star->States(), (std::vector<StateName>{StateName(0), StateName(1)}));
  EXPECT_TRUE(languageIs(*star, {"a"}, 4, [](const std::string& w) { return w.empty(); }));
  // The plus of an empty language stays empty.
  EXPECT_TRUE(empty->plus()->emptyP());

  auto all = std::make_shared<DFA>();
  all->addState();
  all->setInitial(0);
  all->addFinal(0);
  all->addTransition(0, "a", 0);
  // EXPECT_EQ on shared_ptr compares pointers, so a DFA already equal to its own star and plus is
  // returned as the same object, not a copy.
  EXPECT_EQ(all->star(), all);
  EXPECT_EQ(all->plus(), all);

  auto ab = wordNFA("ab")->toDFA();
  auto abStar = ab->star();
  // Starring a nonempty DFA puts a new state named "initial" at index 0, and the result is
  // complete.
  EXPECT_EQ(abStar->stateName(0), StateName("initial"));
  EXPECT_TRUE(abStar->completeP());
  EXPECT_TRUE(languageIs(*abStar, {"a", "b"}, 6, [](const std::string& w) { return inStarOfAB(w, false); }));
  EXPECT_TRUE(languageIs(*ab->plus(), {"a", "b"}, 6, [](const std::string& w) { return inStarOfAB(w, true); }));
}

TEST(FAStar, DFAStarAgreesWithNFAStarOnRandomLanguages) {
  std::mt19937 random(31);
  for (int round = 0; round < 30; ++round) {
    // Random NFAs with epsilons are made deterministic first, so the DFA star is checked against
    // the star of the same language built as an NFA.
    auto dfa = randomNFA(random, 2 + random() % 5, random() % 12, true)->toDFA();
    ASSERT_TRUE(sameLanguage(*dfa->star(), *dfa->toNFA()->star(), {"a", "b"}, 6)) << dfa->str();
    ASSERT_TRUE(sameLanguage(*dfa->plus(), *dfa->toNFA()->plus(), {"a", "b"}, 6)) << dfa->str();
  }
}

// -------------------------------------------------------------------- reversal

TEST(FAReversal, ReversesTheLanguageAndSwapsEnds) {
  std::mt19937 random(37);
  for (int round = 0; round < 20; ++round) {
    auto nfa = randomNFA(random, 2 + random() % 5, random() % 14, true);
    auto rev = nfa->reversal();
    // Reversal keeps every state under its own name and only swaps the initial and final sets.
    EXPECT_EQ(rev->Initial, nfa->Final);
    EXPECT_EQ(rev->Final, nfa->Initial);
    EXPECT_EQ(rev->States(), nfa->States());
    // Each word is reversed and split into symbols, then passed to the original automaton.
    ASSERT_TRUE(languageIs(*rev, {"a", "b"}, 6, [&](const std::string& w) { return accepts(*nfa, symbolsOf(reversed(w))); }));
    auto dfa = nfa->toDFA();
    // Reversing the DFA gives a different automaton but must give the same language as the NFA
    // reversal.
    ASSERT_TRUE(sameLanguage(*dfa->reversal(), *rev, {"a", "b"}, 6));
  }
}

// -------------------------------------------------------- epsilon elimination

std::shared_ptr<NFA> epsilonThenA() {
  // Builds 0 -epsilon-> 1 -a-> 2 with state 2 final, so the language is just "a".
  auto nfa = std::make_shared<NFA>();
  for (int i = 0; i < 3; ++i) nfa->addState();
  nfa->addInitial(0);
  nfa->addFinal(2);
  nfa->addTransition(0, Epsilon, 1);
  nfa->addTransition(1, "a", 2);
  return nfa;
}

TEST(FAEpsilon, ElimEpsilonKeepsStatesAndEliminateTrims) {
  auto kept = epsilonThenA();
  kept->elimEpsilon();
  // elimEpsilon keeps all three states, including state 1, which can no longer be reached.
  EXPECT_EQ(kept->size(), 3u);
  EXPECT_TRUE(kept->hasTransitionP(0, "a", 2));
  EXPECT_FALSE(kept->epsilonP());
  EXPECT_EQ(kept->epsilon_transitions, NFA::EpsilonFlag::Free);

  auto trimmed = epsilonThenA();
  trimmed->eliminateEpsilonTransitions();
  // eliminateEpsilonTransitions drops state 1, so state "2" moves to index 1, which explains the
  // transition 0 -a-> 1 and the flag left Unknown.
  EXPECT_EQ(trimmed->States(), (std::vector<StateName>{StateName("0"), StateName("2")}));
  EXPECT_TRUE(trimmed->hasTransitionP(0, "a", 1));
  EXPECT_EQ(trimmed->epsilon_transitions, NFA::EpsilonFlag::Unknown);
}

TEST(FAEpsilon, CloseEpsilonKeepsTheOwnLoop) {
  auto nfa = epsilonThenA();
  // Adds an epsilon loop on 0 and an epsilon edge back from the final state 2 to 0.
  nfa->addTransition(0, Epsilon, 0);
  nfa->addTransition(2, Epsilon, 0);
  nfa->closeEpsilon(0);
  EXPECT_TRUE(nfa->hasTransitionP(0, Epsilon, 0));
  EXPECT_FALSE(nfa->hasTransitionP(0, Epsilon, 1));
  EXPECT_TRUE(nfa->hasTransitionP(0, "a", 2));
  // State 1 is not final, so closing 0 over its epsilon successors does not make 0 final.
  EXPECT_FALSE(nfa->finalP(0));
  nfa->closeEpsilon(2);  // 2 reaches 0 and 1: nothing final among them
  EXPECT_TRUE(nfa->hasTransitionP(2, "a", 2));
}

TEST(FAEpsilon, BothEliminationsPreserveRandomLanguages) {
  std::mt19937 random(41);
  for (int round = 0; round < 40; ++round) {
    auto nfa = randomNFA(random, 2 + random() % 6, random() % 18, true);
    // Each elimination works on its own copy, so `nfa` stays unchanged as the reference language.
    auto first = nfa->dup();
    first->elimEpsilon();
    auto second = nfa->dup();
    second->eliminateEpsilonTransitions();
    EXPECT_FALSE(first->epsilonP());
    EXPECT_FALSE(second->epsilonP());
    ASSERT_TRUE(sameLanguage(*first, *nfa, {"a", "b"}, 6));
    ASSERT_TRUE(sameLanguage(*second, *nfa, {"a", "b"}, 6));
  }
}

}  // namespace
}  // namespace orvex
