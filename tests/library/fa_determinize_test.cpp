// Determinization, completion, complement, witness words and the Boolean
// operators of DFAs, checked against the brute-force language oracle.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "common/budget.h"
#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "library/fa_test_support.h"
#include "library/oracle/language_oracle.h"

namespace orvex {
namespace {

using fa_testing::addRandomStatesAndTransitions;
using fa_testing::dfaOf;
using oracle::accepts;
using oracle::languageIs;
using oracle::sameLanguage;

// A random NFA over {a, b} with some Epsilon transitions.
std::shared_ptr<NFA> randomNFA(std::mt19937& random, std::size_t states, std::size_t transitions, bool epsilons) {
  // Draws happen in a fixed order: states and transitions, then one or two initial states, then
  // finality per state, then the alphabet. With a fixed seed each round therefore rebuilds the
  // same NFA, and moving a draw changes every later round.
  auto nfa = std::make_shared<NFA>();
  addRandomStatesAndTransitions(random, *nfa, states, transitions, epsilons);
  // random() % states needs states > 0. Every caller passes 2 + something, so there are always at
  // least two states.
  nfa->addInitial(random() % states);
  // About half the time a second initial state is drawn. It may coincide with the first, in which
  // case the set keeps one member.
  if (random() % 2) nfa->addInitial(random() % states);
  for (std::size_t i = 0; i < states; ++i) {
    // Each state is final with chance about one in four, so an NFA may have no final state and an
    // empty language.
    if (random() % 4 == 0) nfa->addFinal(i);
  }
  // Fixing Sigma to {a, b} gives every NFA the same alphabet, whichever letters its random
  // transitions happen to use.
  nfa->setSigma({"a", "b"});
  return nfa;
}

// A DFA from (source, symbol, target) triples, initial 0.
std::shared_ptr<DFA> makeDFA(std::size_t states, const std::vector<std::tuple<int, std::string, int>>& edges,
                             const IndexSet& finals, const SymbolSet& sigma = {}) {
  // With states == 0 no initial state is set, which yields a DFA without a start, like the empty
  // case tested further down.
  auto dfa = std::make_shared<DFA>();
  for (std::size_t i = 0; i < states; ++i) dfa->addState();
  if (states > 0) dfa->setInitial(0);
  for (const auto& [s, c, t] : edges) dfa->addTransition(s, c, t);
  // Final is replaced as a whole rather than built through addFinal.
  dfa->Final = finals;
  // Symbols passed here widen the alphabet beyond the edge labels, leaving the DFA partial on
  // them.
  for (const std::string& symbol : sigma) dfa->addSigma(symbol);
  return dfa;
}

// ----------------------------------------------------------- determinization

TEST(FADeterminize, DeterministicNFAIsRelabelledAndTrimmed) {
  // State 1 has no outgoing transitions and is not final, so it never leads to acceptance and is
  // dropped. The two remaining states are renumbered by index, p to "0" and q to "1", so the final
  // set becomes {1}.
  auto nfa = std::make_shared<NFA>();
  for (const char* name : {"p", "dead", "q"}) nfa->addState(StateName(name));
  nfa->addInitial(0);
  nfa->addFinal(2);
  nfa->addTransition(0, "a", 2);
  nfa->addTransition(0, "b", 1);  // 1 leads nowhere
  nfa->addTransition(2, "a", 0);
  ASSERT_TRUE(nfa->deterministicP());
  auto dfa = nfa->toDFA();
  // The result names its states by their new index as strings, not by the NFA's names p and q.
  EXPECT_EQ(dfa->States(), (std::vector<StateName>{StateName("0"), StateName("1")}));
  EXPECT_EQ(dfa->Initial, std::optional<std::size_t>(0));
  EXPECT_EQ(dfa->Final, (IndexSet{1}));
  // b stays in the alphabet even though its only transition went into the dropped state, so toDFA
  // keeps the operand's Sigma rather than only the symbols that survive.
  EXPECT_EQ(dfa->Sigma, (SymbolSet{"a", "b"}));
  EXPECT_EQ(nfa->size(), 3u);  // the operand is untouched
  EXPECT_TRUE(sameLanguage(*dfa, *nfa, {"a", "b"}, 7));

  // No state is final here. The single initial state is kept so the DFA still has a start, but its
  // a-loop goes, leaving no transitions at all.
  auto empty = std::make_shared<NFA>();
  empty->addState();
  empty->addInitial(0);
  empty->addTransition(0, "a", 0);
  auto emptyDFA = empty->toDFA();
  EXPECT_EQ(emptyDFA->size(), 1u);
  EXPECT_EQ(emptyDFA->countTransitions(), 0u);
  EXPECT_TRUE(emptyDFA->Final.empty());
}

// Both states are initial, so the only subset is {0, 1}. It is named after its members and is
// final because it contains final state 1. With no transitions, nothing else is reachable.
TEST(FADeterminize, SubsetNamesAndFinality) {
  auto nfa = std::make_shared<NFA>();
  nfa->addState();
  nfa->addState();
  nfa->setInitial({0, 1});
  nfa->addFinal(1);
  EXPECT_FALSE(nfa->deterministicP());
  auto dfa = nfa->toDFA();
  ASSERT_EQ(dfa->size(), 1u);
  EXPECT_EQ(dfa->stateName(0), StateName::indexSet({0, 1}));
  EXPECT_EQ(dfa->Final, (IndexSet{0}));
  EXPECT_EQ(dfa->countTransitions(), 0u);

  // No initial state: the empty subset is the one, non-final state.
  auto none = std::make_shared<NFA>();
  none->addState();
  none->addFinal(0);
  none->addTransition(0, "a", 0);
  auto noneDFA = none->toDFA();
  EXPECT_EQ(noneDFA->size(), 1u);
  EXPECT_EQ(noneDFA->stateName(0), StateName::indexSet({}));
  // emptyP holds although NFA state 0 is final, because without an initial state the empty subset
  // is never left.
  EXPECT_TRUE(noneDFA->emptyP());
}

TEST(FADeterminize, SubsetConstructionPreservesLanguageOfRandomNFAs) {
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    // Epsilon transitions are switched on in even rounds only, so both kinds of input reach the
    // subset construction.
    auto nfa = randomNFA(random, 2 + random() % 7, random() % 20, round % 2 == 0);
    auto dfa = nfa->toDFA();
    // Only words over {a, b} up to length 7 are compared. ASSERT ends the whole test at the first
    // round that differs.
    ASSERT_TRUE(sameLanguage(*dfa, *nfa, {"a", "b"}, 7)) << "round " << round;
    // Every state is reachable and every transition deterministic by construction.
    EXPECT_EQ(dfa->initialComp().size(), dfa->size());
  }
}

// (a+b)* a (a+b)^k: its minimal DFA, and its subset DFA, have 2^(k+1) states.
std::shared_ptr<NFA> kthLastSymbolNFA(int k) {
  // States run from 0 to k + 1. State 0 loops on both letters and may guess the marked a into 1;
  // then k moves on any letter reach final state k + 1. For k = 3 there are five states.
  auto nfa = std::make_shared<NFA>();
  for (int i = 0; i <= k + 1; ++i) nfa->addState();
  nfa->addInitial(0);
  nfa->addFinal(k + 1);
  nfa->addTransition(0, "a", 0);
  nfa->addTransition(0, "b", 0);
  nfa->addTransition(0, "a", 1);
  for (int i = 1; i <= k; ++i) {
    nfa->addTransition(i, "a", i + 1);
    nfa->addTransition(i, "b", i + 1);
  }
  return nfa;
}

TEST(FADeterminize, SubsetConstructionOfTheKthLastSymbolLanguage) {
  // For k = 3 the reachable subsets number 2^(3 + 1) = 16. Each has a move on a and on b, giving
  // 16 * 2 = 32 transitions.
  auto dfa = kthLastSymbolNFA(3)->toDFA();
  EXPECT_EQ(dfa->size(), 16u);
  EXPECT_EQ(dfa->countTransitions(), 32u);
  // The character at w.size() - 4 is the marked a, because exactly three more symbols follow it.
  // For example, abbb is accepted and bbbb is not.
  EXPECT_TRUE(languageIs(*dfa, {"a", "b"}, 8, [](const std::string& w) {
    return w.size() >= 4 && w[w.size() - 4] == 'a';
  }));
}

// Every construction that can outgrow its operands counts what it holds
// against the thread's budget and stops there, giving every byte back.
TEST(FADeterminize, ConstructionsStopAtTheMemoryBudget) {
  // k = 10 gives 2^11 = 2048 subset states, far more than the 16 KiB budget below can hold.
  auto nfa = kthLastSymbolNFA(10);
  auto dfa = nfa->toDFA();  // 2^11 states, built before the budget is armed
  ASSERT_EQ(dfa->size(), 2048u);
  // Each lambda captures nfa and dfa by reference and throws its result away, so only the memory
  // counted while building matters.
  const std::vector<std::pair<const char*, std::function<void()>>> constructions = {
      {"subset construction", [&] { (void)nfa->toDFA(); }},
      {"NFA product", [&] { (void)dfa->toNFA()->product(dfa->toNFA()); }},
      {"DFA product", [&] { (void)dfa->product(*dfa); }},
      {"DFA intersection", [&] { (void)(dfa & dfa); }},
      {"DFA star", [&] { (void)dfa->star(); }},
  };
  // The one budget of 16 * 1024 = 16384 bytes is shared by all five constructions. It must return
  // to zero after each throw, or the next construction would start with less.
  auto budget = std::make_shared<MemoryBudget>(16 * 1024);
  for (const auto& [name, construct] : constructions) {
    SCOPED_TRACE(name);
    {
      // The scope arms the budget only inside this block, and leaving it disarms it. The final
      // unbudgeted toDFA relies on that.
      MemoryBudgetScope scope(budget);
      EXPECT_THROW(construct(), MemoryBudgetExceeded);
    }
    // Even after the exception, every byte counted during the failed construction must have been
    // given back.
    EXPECT_EQ(budget->used(), 0u);
  }
  EXPECT_EQ(nfa->toDFA()->size(), 2048u);  // unarmed again: no limit
}

// ----------------------------------------------------- completion, complement

TEST(FAComplete, CompletionAddsOrReusesTheSink) {
  // Two states with a from 0 to 1 and the extra symbol b. State 0 lacks b and state 1 lacks both a
  // and b, so a sink is needed.
  auto partial = makeDFA(2, {{0, "a", 1}}, {1}, {"b"});
  EXPECT_FALSE(partial->completeP());
  partial->complete();
  // The sink is appended at index 2 under DeadName. It is non-final and loops on every symbol,
  // which is why its a-move returns to 2.
  ASSERT_EQ(partial->size(), 3u);
  EXPECT_EQ(partial->stateName(2), StateName(DeadName));
  EXPECT_TRUE(partial->completeP());
  EXPECT_FALSE(partial->finalP(2));
  EXPECT_EQ(partial->Delta(2, "a"), std::optional<std::size_t>(2));
  EXPECT_EQ(partial->Delta(0, "b"), std::optional<std::size_t>(2));

  // An existing state with the sink's name is reused as it is.
  auto named = makeDFA(2, {{0, "a", 1}}, {1});
  // The reused sink is final state 1: completion keeps its finality and adds only the missing
  // a-loop, so no third state appears.
  named->renameState(1, StateName("sink"));
  named->complete(StateName("sink"));
  EXPECT_EQ(named->size(), 2u);
  EXPECT_EQ(named->Delta(1, "a"), std::optional<std::size_t>(1));
  EXPECT_TRUE(named->finalP(1));

  // No edges and an empty alphabet mean nothing is missing, so completeP already holds and
  // complete adds no sink.
  auto noSigma = makeDFA(1, {}, {});
  EXPECT_TRUE(noSigma->completeP());
  noSigma->complete();
  EXPECT_EQ(noSigma->size(), 1u);
}

TEST(FAComplement, ComplementOfTheSingleLetterDFA) {
  // Complement completes first, adding the DeaD sink at index 2, then flips finality. States 0 and
  // 2 become final and 1 does not, so the empty word and any word other than a are accepted.
  auto dfa = makeDFA(2, {{0, "a", 1}}, {1}, {"b"});
  auto comp = ~dfa;
  ASSERT_EQ(comp->size(), 3u);
  EXPECT_EQ(comp->stateName(2), StateName(DeadName));
  EXPECT_EQ(comp->Final, (IndexSet{0, 2}));
  EXPECT_EQ(comp->Delta(1, "a"), std::optional<std::size_t>(2));
  EXPECT_EQ(comp->Delta(1, "b"), std::optional<std::size_t>(2));
  EXPECT_EQ(comp->Delta(0, "b"), std::optional<std::size_t>(2));
  EXPECT_EQ(comp->Delta(0, "a"), std::optional<std::size_t>(1));
  EXPECT_TRUE(languageIs(*comp, {"a", "b"}, 5, [](const std::string& w) { return w != "a"; }));
  EXPECT_EQ(dfa->size(), 2u);  // the operand is untouched
}

TEST(FAComplement, AStateNamedDeaDIsKeptAsAnOrdinaryState) {
  // The user's state called DeadName is not taken as the sink. In the result it is renamed "2" and
  // stays non-final, a fresh DeaD sink takes index 2, and the operand keeps its own names.
  auto dfa = makeDFA(2, {{0, "a", 1}}, {1}, {"b"});
  dfa->renameState(1, StateName(DeadName));
  auto comp = ~dfa;
  ASSERT_EQ(comp->size(), 3u);
  EXPECT_EQ(comp->stateName(1), StateName("2"));
  EXPECT_EQ(comp->stateName(2), StateName(DeadName));
  EXPECT_FALSE(comp->finalP(1));
  EXPECT_TRUE(languageIs(*comp, {"a", "b"}, 5, [](const std::string& w) { return w != "a"; }));
  EXPECT_EQ(dfa->stateName(1), StateName(DeadName));
}

TEST(FAComplement, NFAComplementCountsUnusedAlphabetSymbols) {
  // The alphabet is {a, b, c} while c labels no transition, so the complement must accept every
  // word containing c, such as aac.
  auto nfa = std::make_shared<NFA>();
  nfa->addState();
  nfa->addState();
  nfa->addInitial(0);
  nfa->addFinal(1);
  nfa->addTransition(0, "a", 1);
  nfa->addTransition(0, "a", 0);
  nfa->addTransition(1, "b", 1);
  nfa->addSigma("c");
  auto comp = ~nfa;
  // The result has a single start and no Epsilon moves, yet its epsilon flag is left Unknown
  // rather than set.
  EXPECT_EQ(comp->Initial.size(), 1u);
  EXPECT_FALSE(comp->epsilonP());
  EXPECT_EQ(comp->epsilon_transitions, NFA::EpsilonFlag::Unknown);
  // The language is a+ b*; its complement over {a, b, c}.
  EXPECT_TRUE(languageIs(*comp, {"a", "b", "c"}, 5, [](const std::string& w) {
    // as is the first position that is not a. A word is in a+ b* when it starts with a and only
    // b's follow from that position, or when it is all a's.
    const std::size_t as = w.find_first_not_of('a');
    const bool inL = !w.empty() && w[0] == 'a' &&
                     (as == std::string::npos || w.find_first_not_of('b', as) == std::string::npos);
    return !inL;
  }));
  EXPECT_TRUE(comp->evalWordP("aac"));
}

TEST(FAComplement, ComplementTwiceGivesTheLanguageBack) {
  // Each complement completes its operand, so the double complement is complete and still matches
  // the NFA on words up to length 6.
  std::mt19937 random(5);
  for (int round = 0; round < 30; ++round) {
    auto nfa = randomNFA(random, 2 + random() % 6, random() % 16, true);
    auto twice = ~(~nfa->toDFA());
    ASSERT_TRUE(sameLanguage(*twice, *nfa, {"a", "b"}, 6));
    ASSERT_TRUE(twice->completeP());
  }
}

// -------------------------------------------------------------------- witness

TEST(FAWitness, WitnessWordsAreAcceptedOrAbsent) {
  // A single state that is both initial and final accepts the empty word, so the witness is the
  // Epsilon symbol.
  auto epsilonFinal = std::make_shared<NFA>();
  epsilonFinal->addState();
  epsilonFinal->addInitial(0);
  epsilonFinal->addFinal(0);
  EXPECT_EQ(epsilonFinal->witness(), std::optional<std::string>(Epsilon));

  // Final state 1 is unreachable from initial 0, so there is no witness. An NFA with no states has
  // none either.
  auto unreachable = makeDFA(2, {{1, "a", 1}}, {1});
  EXPECT_EQ(unreachable->witness(), std::nullopt);
  EXPECT_EQ(std::make_shared<NFA>()->witness(), std::nullopt);

  // Epsilon labels add nothing; multi-character symbols are concatenated.
  auto chain = std::make_shared<NFA>();
  for (int i = 0; i < 4; ++i) chain->addState();
  chain->addInitial(0);
  chain->addFinal(3);
  chain->addTransition(0, Epsilon, 1);
  chain->addTransition(1, "xy", 2);
  chain->addTransition(2, "z", 3);
  // The Epsilon move adds nothing, and the labels "xy" and "z" are joined in path order into xyz.
  EXPECT_EQ(chain->witness(), std::optional<std::string>("xyz"));

  std::mt19937 random(3);
  // A witness exists exactly when the language is nonempty, and the NFA must accept it. The DFA's
  // witness is checked only for existence and acceptance, not for being the same word.
  for (int round = 0; round < 40; ++round) {
    auto nfa = randomNFA(random, 2 + random() % 6, random() % 14, true);
    const auto word = nfa->witness();
    EXPECT_EQ(word.has_value(), !nfa->emptyP());
    if (word) {
      EXPECT_TRUE(nfa->evalWordP(*word)) << *word;
    }
    const auto dfaWord = nfa->toDFA()->witness();
    EXPECT_EQ(dfaWord.has_value(), word.has_value());
    if (dfaWord) {
      EXPECT_TRUE(nfa->evalWordP(*dfaWord));
    }
  }
}

// ------------------------------------------------------------- DFA products

TEST(FADFAProducts, UnionIsBuiltOnTheFullProductAndAcceptsBoth) {
  auto left = makeDFA(2, {{0, "a", 1}}, {1});                             // {a}
  auto right = makeDFA(3, {{0, "b", 1}, {1, "b", 2}}, {2});                // {bb}
  auto skeleton = left->product(*right);
  // 12 equals (2 + 1) * (3 + 1), the pair count when each operand has one more state than it was
  // built with. product sets no final states and joins the two alphabets.
  EXPECT_EQ(skeleton->size(), 12u);
  EXPECT_TRUE(skeleton->Final.empty());
  EXPECT_EQ(skeleton->Sigma, (SymbolSet{"a", "b"}));
  // The union is complete, and up to length 5 it accepts exactly a and bb.
  auto both = left | right;
  EXPECT_TRUE(both->completeP());
  EXPECT_TRUE(languageIs(*both, {"a", "b"}, 5, [](const std::string& w) { return w == "a" || w == "bb"; }));
  // With both flags false, disj keeps all 12 product states yet accepts the same words as the
  // trimmed union.
  auto untrimmed = left->disj(right, false, false);
  EXPECT_EQ(untrimmed->size(), 12u);
  EXPECT_TRUE(sameLanguage(*untrimmed, *both, {"a", "b"}, 5));
}

TEST(FADFAProducts, BooleanOperatorsAgreeWithTheOracle) {
  // Seed 17 gives 30 rounds of pairs of DFAs determinized from epsilon-free NFAs. Every operator
  // is checked against the oracle on all words up to length 6.
  std::mt19937 random(17);
  for (int round = 0; round < 30; ++round) {
    auto a = randomNFA(random, 2 + random() % 5, random() % 12, false)->toDFA();
    auto b = randomNFA(random, 2 + random() % 5, random() % 12, false)->toDFA();
    auto inter = a & b;
    // conjunction with true and false must give a complete DFA, while a & b only has to accept the
    // right words.
    auto interComplete = a->conjunction(b, true, false);
    auto diff = a - b;
    auto sym = a->simDiff(b);
    auto uni = a | b;
    for (const auto& word : oracle::allWords({"a", "b"}, 6)) {
      const bool inA = oracle::accepts(*a, word);
      const bool inB = oracle::accepts(*b, word);
      ASSERT_EQ(oracle::accepts(*inter, word), inA && inB);
      ASSERT_EQ(oracle::accepts(*interComplete, word), inA && inB);
      ASSERT_EQ(oracle::accepts(*diff, word), inA && !inB);
      ASSERT_EQ(oracle::accepts(*sym, word), inA != inB);
      ASSERT_EQ(oracle::accepts(*uni, word), inA || inB);
    }
    EXPECT_TRUE(interComplete->completeP());
  }
}

// The difference complements its right operand over both alphabets, so a
// word with a symbol only the left operand knows is kept.
TEST(FADFAProducts, DifferencesComplementOverBothAlphabets) {
  struct Case {
    std::shared_ptr<DFA> left;
    std::shared_ptr<DFA> right;
  };
  // In the first case left accepts c over {c} and right accepts nothing over {a}, so c lies
  // outside right's alphabet but must survive left - right. In the third case left has the extra
  // symbol b that no edge uses.
  const std::vector<Case> cases = {
      {dfaOf({"1"}, {{"0", "c", "1"}}), dfaOf({}, {{"0", "a", "0"}})},
      {dfaOf({"1"}, {{"0", "a", "1"}, {"0", "b", "0"}}), dfaOf({"1"}, {{"0", "b", "1"}, {"0", "c", "0"}})},
      {dfaOf({"0"}, {{"0", "a", "0"}}, {"b"}), dfaOf({"0"}, {{"0", "c", "0"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left->str() + c.right->str());
    // joint is the union of both alphabets. Words over it up to length 4 test each of the four
    // differences.
    SymbolSet joint = c.left->Sigma;
    joint.insert(c.right->Sigma.begin(), c.right->Sigma.end());
    const auto leftOnly = c.left - c.right;
    const auto rightOnly = c.right - c.left;
    const auto symmetric = c.left->simDiff(c.right);
    const auto symmetricBack = c.right->simDiff(c.left);
    EXPECT_EQ(leftOnly->Sigma, joint);
    for (const auto& word : oracle::allWords(oracle::Symbols(joint.begin(), joint.end()), 4)) {
      const bool inLeft = accepts(*c.left, word);
      const bool inRight = accepts(*c.right, word);
      ASSERT_EQ(accepts(*leftOnly, word), inLeft && !inRight) << oracle::text(word);
      ASSERT_EQ(accepts(*rightOnly, word), inRight && !inLeft) << oracle::text(word);
      ASSERT_EQ(accepts(*symmetric, word), inLeft != inRight) << oracle::text(word);
      ASSERT_EQ(accepts(*symmetricBack, word), inLeft != inRight) << oracle::text(word);
    }
  }
}

// A DFA read from "@DFA 0" has no initial state: it accepts nothing, and
// every operation treats it so (each result has a start of its own).
TEST(FADFAProducts, ADFAWithoutInitialStateIsTheEmptyLanguage) {
  // No setInitial is called, so Initial stays empty even though state 0 is final and loops on a.
  auto none = std::make_shared<DFA>();
  none->addState(StateName("0"));
  none->addFinal(0);
  none->addTransition(0, "a", 0);
  ASSERT_FALSE(none->Initial.has_value());
  auto all = dfaOf({"0"}, {{"0", "a", "0"}});
  const std::function<bool(const std::string&)> everything = [](const std::string&) { return true; };
  const std::function<bool(const std::string&)> nothing = [](const std::string&) { return false; };
  const std::function<bool(const std::string&)> onlyEmpty = [](const std::string& w) { return w.empty(); };
  const std::vector<std::tuple<const char*, std::shared_ptr<DFA>, std::function<bool(const std::string&)>>> cases = {
      {"all | none", all | none, everything},
      {"none | all", none | all, everything},
      {"none | none", none | none, nothing},
      {"~none", ~none, everything},
      {"all - none", all - none, everything},
      {"none - all", none - all, nothing},
      {"none & all", none & all, nothing},
      {"all & none, complete", all->conjunction(none, true), nothing},
      {"all simDiff none", all->simDiff(none), everything},
      {"none simDiff all", none->simDiff(all), everything},
      {"star of none", none->star(), onlyEmpty},
      {"plus of none", none->plus(), nothing},
  };
  // Every result must gain a start of its own and match its expected language over {a} up to
  // length 4.
  for (const auto& [name, result, language] : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(result->Initial.has_value());
    EXPECT_TRUE(languageIs(*result, {"a"}, 4, language));
  }
  // The operand itself is unchanged by the operations and still has no witness.
  EXPECT_EQ(none->witness(), std::nullopt);
}

TEST(FADFAProducts, OperandsOfAnotherKindAreRefused) {
  auto dfa = makeDFA(2, {{0, "a", 1}}, {1});
  std::shared_ptr<NFA> nfa = dfa->toNFA();
  // Unary plus turns each lambda without captures into a function pointer, so the three share one
  // type in the initializer list.
  for (auto operation : {+[](const std::shared_ptr<DFA>& d, const std::shared_ptr<NFA>& n) { (void)(d | n); },
                         +[](const std::shared_ptr<DFA>& d, const std::shared_ptr<NFA>& n) { (void)(d & n); },
                         +[](const std::shared_ptr<DFA>& d, const std::shared_ptr<NFA>& n) { (void)(d - n); }}) {
    // Mixing a DFA with an NFA must throw OrvexGeneralError with exactly this message. FAIL inside
    // the try catches an operation that returns normally.
    try {
      operation(dfa, nfa);
      FAIL() << "expected OrvexGeneralError";
    } catch (const OrvexGeneralError& e) {
      EXPECT_STREQ(e.what(), "Orvex: Incompatible objects");
    }
  }
}

}  // namespace
}  // namespace orvex
