// The automaton model: state naming and renaming, transitions, deletion,
// trimming, reachability, emptiness and word evaluation of NFA and DFA.
#include <gtest/gtest.h>

#include <random>

#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "library/oracle/language_oracle.h"

namespace orvex {
namespace {

// Adds each name in order, so state i gets names[i]; a named addState throws DuplicateName on a
// taken name, so the list must hold distinct names.
std::shared_ptr<NFA> nfaWithStates(const std::vector<StateName>& names) {
  auto nfa = std::make_shared<NFA>();
  for (const StateName& name : names) nfa->addState(name);
  return nfa;
}

// ------------------------------------------------------------------ naming

TEST(FAModelNames, DefaultNamesSkipTakenIntegersAndTexts) {
  // Pairs the names already present with the name an unnamed addState is expected to pick next.
  struct Case {
    std::vector<StateName> existing;
    StateName expected;
  };
  // The expected names show the choice starting at the current state count and stepping up while
  // that number is taken, either as text or as an integer: {"0","1","3"} has size 3, "3" is taken,
  // so "4"; {"a","b",3} has size 3, integer 3 blocks, so "4"; {0,1} has size 2, so "2".
  const std::vector<Case> cases = {
      {{}, StateName("0")},
      {{StateName("0")}, StateName("1")},
      {{StateName("0"), StateName("1"), StateName("2"), StateName("3"), StateName("4")}, StateName("5")},
      {{StateName("0"), StateName("1"), StateName("3")}, StateName("4")},
      {{StateName("a"), StateName("b"), StateName(3)}, StateName("4")},  // integers block too
      {{StateName(0), StateName(1)}, StateName("2")},
  };
  for (const Case& c : cases) {
    auto nfa = nfaWithStates(c.existing);
    // An unnamed addState returns the new index, which equals the state count before the call.
    const std::size_t index = nfa->addState();
    EXPECT_EQ(index, c.existing.size());
    EXPECT_EQ(nfa->stateName(index), c.expected);
  }
}

TEST(FAModelNames, AddingATakenNameRaisesDuplicateNameWithHolder) {
  auto dfa = std::make_shared<DFA>();
  dfa->addState(StateName("p"));
  dfa->addState(StateName("q"));
  try {
    dfa->addState(StateName("q"));
    FAIL() << "expected DuplicateName";
  } catch (const DuplicateName& e) {
    // number is the index of the state that already holds the name (1 for "q"), not the index the
    // new state would have had.
    EXPECT_EQ(e.number, 1u);
    EXPECT_STREQ(e.what(), "State  number 1 repeated");
  }
  // The refused addition leaves the automaton at its two states.
  EXPECT_EQ(dfa->size(), 2u);
  // Kinds are distinct: the integer 1 and the text "1" are different names.
  auto nfa = nfaWithStates({StateName(1)});
  EXPECT_NO_THROW(nfa->addState(StateName("1")));
}

// stateIndex throws DFAstateUnknown for an unknown name unless its second argument is true, in
// which case the name is appended as a new state.
TEST(FAModelNames, StateIndexCreatesOnlyWhenAsked) {
  auto nfa = nfaWithStates({StateName("a")});
  EXPECT_EQ(nfa->stateIndex(StateName("a")), 0u);
  try {
    nfa->stateIndex(StateName("q"));
    FAIL() << "expected DFAstateUnknown";
  } catch (const DFAstateUnknown& e) {
    EXPECT_EQ(e.stidx, StateName("q"));
    EXPECT_STREQ(e.what(), "State  q unknown");
  }
  EXPECT_EQ(nfa->size(), 1u);
  // The unknown name is appended, so its index is the old size, 1.
  EXPECT_EQ(nfa->stateIndex(StateName("q"), true), 1u);
  EXPECT_EQ(nfa->stateName(1), StateName("q"));
  // indexList returns an IndexSet, so the order of the request is lost: {q, a} gives {0, 1}.
  EXPECT_EQ(nfa->indexList({StateName("q"), StateName("a")}), (IndexSet{0, 1}));
  // Unlike stateIndex with true, indexList never creates states and throws on an unknown name.
  EXPECT_THROW(nfa->indexList({StateName("zz")}), DFAstateUnknown);
  EXPECT_TRUE(nfa->hasStateIndexP(1));
  EXPECT_FALSE(nfa->hasStateIndexP(2));
}

TEST(FAModelNames, RenamingResolvesCollisions) {
  // Integer collisions double and add one; text collisions get "+".
  auto ints = nfaWithStates({StateName(5), StateName(1)});
  ints->renameState(0, StateName(1));
  EXPECT_EQ(ints->stateName(0), StateName(3));
  EXPECT_EQ(ints->stateIndex(StateName(3)), 0u);
  EXPECT_THROW(ints->stateIndex(StateName(5)), DFAstateUnknown);

  auto texts = nfaWithStates({StateName("a"), StateName("b")});
  // Names are applied in order: state 0 asks for "b" while state 1 still holds it, so it gets
  // "b+"; state 1 can then take "a", which state 0 has just given up.
  texts->renameStates({StateName("b"), StateName("a")});
  EXPECT_EQ(texts->stateName(0), StateName("b+"));
  EXPECT_EQ(texts->stateName(1), StateName("a"));

  auto tuples = nfaWithStates({StateName::pair(0, 0), StateName::pair(0, 1)});
  // Pair names have no collision rule, so the rename throws DuplicateName and state 0 keeps its
  // old name.
  EXPECT_THROW(tuples->renameState(0, StateName::pair(0, 1)), DuplicateName);
  EXPECT_EQ(tuples->stateName(0), StateName::pair(0, 0));

  // Renaming to its own name changes nothing.
  texts->renameState(1, StateName("a"));
  EXPECT_EQ(texts->stateName(1), StateName("a"));
}

TEST(FAModelNames, RenameStatesWithoutListUsesIndicesAndShortListFails) {
  auto nfa = nfaWithStates({StateName(1), StateName(0), StateName("x")});
  // With no list, state i takes the integer name i, even where the current names 1 and 0 swap
  // places; the collision rule moves neither of them.
  nfa->renameStates();
  EXPECT_EQ(nfa->States(), (std::vector<StateName>{StateName(0), StateName(1), StateName(2)}));
  EXPECT_EQ(nfa->stateIndex(StateName(2)), 2u);
  EXPECT_THROW(nfa->renameStates({StateName("a")}), DFAerror);
  EXPECT_EQ(nfa->stateName(0), StateName(0));
}

TEST(FAModelNames, EliminateDeadNameRenamesTheSinkName) {
  auto dfa = std::make_shared<DFA>();
  dfa->addState(StateName("0"));
  dfa->addState(StateName(DeadName));
  // The sink keeps its index 1; only its name changes, here to the text "2".
  dfa->eliminateDeadName();
  EXPECT_EQ(dfa->stateName(1), StateName("2"));
  EXPECT_FALSE(dfa->findState(StateName(DeadName)).has_value());
}

TEST(FAModelNames, ReorderPermutesEverythingAndRefusesNonPermutations) {
  auto dfa = std::make_shared<DFA>();
  for (int i = 0; i < 3; ++i) dfa->addState();
  dfa->setInitial(2);
  dfa->addFinal(0);
  dfa->addTransition(2, "a", 0);
  dfa->addTransition(0, "b", 1);
  // reorder takes a map from old index to new index; a partial map is completed in place into a
  // full permutation, so {0→2, 2→0} gains 1→1.
  std::map<std::size_t, std::size_t> swap{{0, 2}, {2, 0}};
  dfa->reorder(swap);
  EXPECT_EQ(swap.size(), 3u);  // completed in place
  // Initial, finals, names, the name index and transitions move together: initial 2 becomes 0,
  // final 0 becomes 2, 2-a->0 becomes 0-a->2, and 0-b->1 becomes 2-b->1.
  EXPECT_EQ(dfa->Initial, std::optional<std::size_t>(0));
  EXPECT_EQ(dfa->Final, (IndexSet{2}));
  EXPECT_EQ(dfa->stateName(0), StateName("2"));
  EXPECT_EQ(dfa->stateIndex(StateName("2")), 0u);
  EXPECT_EQ(dfa->Delta(0, "a"), std::optional<std::size_t>(2));
  EXPECT_EQ(dfa->Delta(2, "b"), std::optional<std::size_t>(1));
  // "a" leads from initial 0 to final 2; "ab" goes on to 1, which is not final.
  EXPECT_TRUE(dfa->evalWordP("a"));
  EXPECT_FALSE(dfa->evalWordP("ab"));

  std::map<std::size_t, std::size_t> clash{{0, 1}};  // 0 and 1 would both land on 1
  EXPECT_THROW(dfa->reorder(clash), OrvexGeneralError);
  EXPECT_EQ(dfa->stateName(0), StateName("2"));
}

// The name index must follow every edit: after random additions, renames,
// deletions and reorders, each name is found at its own position.
TEST(FAModelNames, NameIndexFollowsRandomEdits) {
  // The fixed seed makes every run replay the same 3000 edits.
  std::mt19937 random(13);
  auto nfa = std::make_shared<NFA>();
  // Holds when every state's name leads back through findState to that state's own index.
  auto check = [&nfa]() {
    for (std::size_t i = 0; i < nfa->size(); ++i) {
      const auto found = nfa->findState(nfa->stateName(i));
      if (!found || *found != i) return false;
    }
    return true;
  };
  for (int step = 0; step < 3000; ++step) {
    // op 0-3 adds, 4-5 renames, 6-7 deletes one state, 8 deletes two, 9 swaps first and last.
    const unsigned op = random() % 10;
    // Forcing an addition below three states keeps random() % size away from zero, and keeps the
    // swap's first and last indices distinct.
    if (op < 4 || nfa->size() < 3) {
      if (random() % 2) {
        nfa->addState();
      } else {
        const StateName name = random() % 2 ? StateName(static_cast<int>(random() % 500))
                                            : StateName("s" + std::to_string(random() % 500));
        // A named addState throws on a taken name, so the name is checked first.
        if (!nfa->findState(name)) nfa->addState(name);
      }
    } else if (op < 6) {
      // Integer names below 500 are often taken, so renames keep hitting the collision rule.
      nfa->renameState(random() % nfa->size(), StateName(static_cast<int>(random() % 500)));
    } else if (op < 8) {
      nfa->deleteState(random() % nfa->size());
    } else if (op < 9) {
      // The two random indices may coincide.
      nfa->deleteStates({random() % nfa->size(), random() % nfa->size()});
    } else {
      std::map<std::size_t, std::size_t> swap{{0, nfa->size() - 1}, {nfa->size() - 1, 0}};
      nfa->reorder(swap);
    }
    ASSERT_TRUE(check()) << "after step " << step;
  }
  EXPECT_FALSE(nfa->findState(StateName("never")).has_value());
}

TEST(FAModelNames, BulkAppendedStatesBehaveAsAddedOneByOne) {
  // Appended after existing states, with rows for the new states, and found
  // through the index (large enough to be built in home order); a name in
  // use or repeated refuses the whole batch.
  auto nfa = nfaWithStates({StateName("x"), StateName(4)});
  std::vector<StateName> names;
  for (int i = 0; i < 20000; ++i) names.emplace_back(i % 3 ? StateName(std::to_string(i)) : StateName(i + 7));
  nfa->_appendStates(names);
  ASSERT_EQ(nfa->size(), 20002u);
  // delta gains one row for each appended state, matching size.
  EXPECT_EQ(nfa->delta.size(), 20002u);
  for (std::size_t i = 0; i < nfa->size(); ++i) ASSERT_EQ(nfa->stateIndex(nfa->stateName(i)), i);
  EXPECT_EQ(nfa->stateIndex(StateName(4)), 1u);
  EXPECT_FALSE(nfa->findState(StateName("3")).has_value());
  // A transition out of the last appended state shows that its row exists.
  nfa->addTransition(20001, "a", 0);
  // At size 20003 the default candidate is 20002; the integer 20002 (from i = 19995) blocks it,
  // and 20003 is free under both kinds, so the name is "20003".
  EXPECT_EQ(nfa->stateName(nfa->addState()), StateName("20003"));  // the integer 20002 is taken

  struct Case {
    std::vector<StateName> batch;
    std::size_t holder;
  };
  // holder is the index that meets the clash: "x" is held by state 0, and the second "y" clashes
  // with the first "y", which would have landed at 20003.
  const std::vector<Case> refused = {
      {{StateName("new"), StateName("x")}, 0},                    // in use
      {{StateName("y"), StateName("z"), StateName("y")}, 20003},  // repeated within the batch
  };
  for (const Case& c : refused) {
    try {
      nfa->_appendStates(c.batch);
      ADD_FAILURE() << "expected DuplicateName";
    } catch (const DuplicateName& e) {
      EXPECT_EQ(e.number, c.holder);
    }
    // A refused batch adds none of its names, neither "new" before the clash nor "y", so the whole
    // batch is refused.
    EXPECT_EQ(nfa->size(), 20003u);
    EXPECT_FALSE(nfa->findState(StateName("new")).has_value());
    EXPECT_FALSE(nfa->findState(StateName("y")).has_value());
  }
}

// ------------------------------------------------- finals and alphabet

TEST(FAModelSets, FinalsAndAlphabetEditing) {
  auto nfa = nfaWithStates({StateName("a"), StateName("b"), StateName("c")});
  // setFinal replaces the final set; finalsP holds for {0,2} and fails once the non-final 1 is
  // included.
  nfa->setFinal(std::vector<std::size_t>{0, 2});
  EXPECT_TRUE(nfa->finalsP({0, 2}));
  EXPECT_FALSE(nfa->finalsP({0, 1}));
  nfa->delFinal(0);
  nfa->delFinal(1);  // absent: nothing happens
  EXPECT_EQ(nfa->Final, (IndexSet{2}));
  nfa->delFinals();
  EXPECT_TRUE(nfa->Final.empty());

  // setSigma replaces the alphabet, and addSigma extends it.
  nfa->setSigma(std::vector<std::string>{"x", "y"});
  nfa->addSigma("z");
  EXPECT_EQ(nfa->Sigma, (SymbolSet{"x", "y", "z"}));
  EXPECT_THROW(nfa->addSigma(Epsilon), DFAepsilonRedefinition);
  EXPECT_EQ(nfa->Sigma.count(Epsilon), 0u);
}

// ------------------------------------------------------------ transitions

TEST(FAModelTransitions, NFATransitionsMaintainSigmaAndEntries) {
  auto nfa = nfaWithStates({StateName("0"), StateName("1"), StateName("2")});
  nfa->addTransition(0, "a", 1);
  nfa->addTransition(0, "a", 1);  // no change
  nfa->addTransition(0, "a", 2);
  nfa->addTransition(1, Epsilon, 2);
  nfa->addTransition(2, "b", 0);
  // addTransition puts each label into Sigma except Epsilon.
  EXPECT_EQ(nfa->Sigma, (SymbolSet{"a", "b"}));
  EXPECT_EQ(nfa->countTransitions(), 4u);
  EXPECT_EQ(nfa->inputS(1), (SymbolSet{Epsilon}));
  // Index 3 lies past the three states, and inputS returns an empty set instead of throwing.
  EXPECT_TRUE(nfa->inputS(3).empty());
  EXPECT_TRUE(nfa->epsilonP());
  EXPECT_TRUE(nfa->hasTransitionP(0));
  EXPECT_TRUE(nfa->hasTransitionP(0, "a"));
  EXPECT_FALSE(nfa->hasTransitionP(0, "b"));
  EXPECT_TRUE(nfa->hasTransitionP(0, "a", 2));
  EXPECT_FALSE(nfa->hasTransitionP(2, "b", 1));

  nfa->delTransition(2, "b", 0);
  EXPECT_EQ(nfa->Sigma, (SymbolSet{"a"}));  // b labels nothing any more
  EXPECT_FALSE(nfa->hasTransitionP(2));
  nfa->delTransition(0, "a", 1);
  EXPECT_EQ(nfa->Sigma, (SymbolSet{"a"}));  // still used by 0 -a-> 2
  nfa->delTransition(1, Epsilon, 2);
  EXPECT_FALSE(nfa->epsilonP());
  // Deleting a transition that does not exist leaves everything unchanged.
  nfa->delTransition(1, "zz", 0);  // absent: nothing happens
  EXPECT_EQ(nfa->transitions(), (std::vector<Transition>{{0, "a", 2}}));
}

TEST(FAModelTransitions, NFAHelpersForProductsAndLoops) {
  auto nfa = nfaWithStates({StateName("s")});
  nfa->setSigma({"a", "b", "c"});
  nfa->addState(StateName("t"));
  // Adds a transition from 0 to 1 on every Sigma symbol except the listed ones, here a and c.
  nfa->addTransitionStar(0, 1, {"b"});
  EXPECT_EQ(nfa->inputS(0), (SymbolSet{"a", "c"}));

  std::unordered_set<StateName> future;
  std::unordered_set<StateName> past{StateName("done")};
  // Targets are given by name, and unknown names are created; "new" is in neither set, so it is
  // recorded in future, while "done", found in past, is created (size 4) but not recorded.
  nfa->addTransitionQ(1, StateName("new"), "a", future, past);
  nfa->addTransitionQ(1, StateName("done"), "b", future, past);
  EXPECT_EQ(future, (std::unordered_set<StateName>{StateName("new")}));
  EXPECT_EQ(nfa->size(), 4u);
  EXPECT_TRUE(nfa->hasTransitionP(1, "b", nfa->stateIndex(StateName("done"))));

  nfa->addEpsilonLoops();
  for (std::size_t i = 0; i < nfa->size(); ++i) EXPECT_TRUE(nfa->hasTransitionP(i, Epsilon, i));
}

TEST(FAModelTransitions, DFATransitionRules) {
  auto dfa = std::make_shared<DFA>();
  for (int i = 0; i < 302; ++i) dfa->addState();
  dfa->addTransition(3, "a", 300);
  // Repeating the same DFA transition is accepted, but a second target for (3, a) throws DFAnotNFA
  // and keeps 300.
  EXPECT_NO_THROW(dfa->addTransition(3, "a", 300));
  try {
    dfa->addTransition(3, "a", 299);
    FAIL() << "expected DFAnotNFA";
  } catch (const DFAnotNFA& e) {
    EXPECT_STREQ(e.what(), "Not a DFA extra transition from (3, a)");
  }
  EXPECT_EQ(dfa->Delta(3, "a"), std::optional<std::size_t>(300));
  try {
    // A DFA refuses epsilon transitions outright.
    dfa->addTransition(0, Epsilon, 1);
    FAIL() << "expected DFAnotNFA";
  } catch (const DFAnotNFA& e) {
    EXPECT_STREQ(e.what(), "Not a DFA Invalid Epsilon transition from 0 to 1.");
  }
  EXPECT_EQ(dfa->countTransitions(), 1u);
  EXPECT_EQ(dfa->Sigma, (SymbolSet{"a"}));
  // Delta gives an empty optional where no transition exists, not an exception.
  EXPECT_FALSE(dfa->Delta(4, "a").has_value());

  // delTransition removes only when the target also matches.
  dfa->delTransition(3, "a", 299);  // wrong target: nothing happens
  EXPECT_EQ(dfa->countTransitions(), 1u);
  dfa->delTransition(3, "a", 300);
  EXPECT_EQ(dfa->countTransitions(), 0u);
  EXPECT_TRUE(dfa->Sigma.empty());
}

TEST(FAModelTransitions, DFAInverseMapListsSourcesPerSymbol) {
  auto dfa = std::make_shared<DFA>();
  for (int i = 0; i < 3; ++i) dfa->addState();
  dfa->addTransition(0, "a", 2);
  dfa->addTransition(1, "a", 2);
  dfa->addTransition(2, "b", 0);
  // delta_inv stays unset until _compute_delta_inv fills it.
  EXPECT_FALSE(dfa->delta_inv.has_value());
  dfa->_compute_delta_inv();
  const auto& inverse = *dfa->delta_inv;
  // Sources are listed in increasing order, and every Sigma symbol gets an entry even when no
  // source uses it, so at("b") on state 2 finds an empty list.
  EXPECT_EQ(inverse[2].at("a"), (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(inverse[2].at("b").empty());
  EXPECT_EQ(inverse[0].at("b"), (std::vector<std::size_t>{2}));
  EXPECT_TRUE(inverse[1].at("a").empty());
}

// ------------------------------------------------------- copies and views

TEST(FAModelCopies, DupIsIndependentAndToNFAOfNFAIsItself) {
  auto nfa = nfaWithStates({StateName("p"), StateName("q")});
  nfa->addInitial(0);
  nfa->addFinal(1);
  nfa->addTransition(0, "a", 1);
  nfa->epsilon_transitions = NFA::EpsilonFlag::Free;
  auto copy = nfa->dup();
  // dup resets epsilon_transitions to Unknown instead of copying Free.
  EXPECT_EQ(copy->epsilon_transitions, NFA::EpsilonFlag::Unknown);
  copy->addTransition(1, "b", 0);
  copy->renameState(0, StateName("r"));
  // Edits to the copy leave the original's transitions and names untouched.
  EXPECT_EQ(nfa->countTransitions(), 1u);
  EXPECT_EQ(nfa->stateName(0), StateName("p"));
  // toNFA on an NFA returns the same pointer, not a copy.
  EXPECT_EQ(nfa->toNFA(), nfa);
  EXPECT_NE(copy, nfa);
}

TEST(FAModelCopies, DFAToNFAKeepsStatesAndLanguage) {
  auto dfa = std::make_shared<DFA>();
  for (const char* name : {"x", "y"}) dfa->addState(StateName(name));
  dfa->setInitial(0);
  dfa->addFinal(1);
  dfa->addTransition(0, "a", 1);
  dfa->addTransition(1, "b", 0);
  dfa->addSigma("c");
  auto nfa = dfa->toNFA();
  // A DFA's toNFA builds a separate object with the same state names, the single initial turned
  // into a set, and the full Sigma including the unused "c".
  EXPECT_NE(static_cast<FA*>(nfa.get()), static_cast<FA*>(dfa.get()));
  EXPECT_EQ(nfa->States(), dfa->States());
  EXPECT_EQ(nfa->Initial, (IndexSet{0}));
  EXPECT_EQ(nfa->Sigma, dfa->Sigma);
  EXPECT_EQ(nfa->epsilon_transitions, NFA::EpsilonFlag::Unknown);
  EXPECT_TRUE(oracle::sameLanguage(*nfa, *dfa, {"a", "b", "c"}, 6));
  auto copy = dfa->dup();
  copy->_compute_delta_inv();
  // Computing the inverse on the copy leaves the original's delta_inv unset.
  EXPECT_FALSE(dfa->delta_inv.has_value());
  EXPECT_EQ(dfa->toDFA()->Initial, dfa->Initial);
}

// ---------------------------------------------------- deletion and trimming

TEST(FAModelDeletion, SingleDeletionRenumbers) {
  auto nfa = nfaWithStates({StateName("0"), StateName("1"), StateName("2")});
  nfa->addTransition(1, "a", 2);
  nfa->addTransition(0, "a", 1);
  nfa->addInitial(0);
  nfa->addInitial(2);
  nfa->addFinal(2);
  // Indices above the deleted one shift down by one: 1-a->2 becomes 0-a->1, the transition into 0
  // goes, initials {0,2} become {1}, and final 2 becomes 1.
  nfa->deleteState(0);
  EXPECT_EQ(nfa->transitions(), (std::vector<Transition>{{0, "a", 1}}));
  EXPECT_EQ(nfa->Initial, (IndexSet{1}));
  EXPECT_EQ(nfa->Final, (IndexSet{1}));
  EXPECT_EQ(nfa->stateIndex(StateName("2")), 1u);
  try {
    // Only indices 0 and 1 remain, so 2 is unknown, and the message quotes the index.
    nfa->deleteState(2);
    FAIL() << "expected DFAstateUnknown";
  } catch (const DFAstateUnknown& e) {
    EXPECT_STREQ(e.what(), "State  2 unknown");
  }

  auto dfa = std::make_shared<DFA>();
  for (int i = 0; i < 3; ++i) dfa->addState();
  dfa->setInitial(2);
  dfa->addTransition(2, "a", 1);
  dfa->addTransition(0, "b", 2);
  // Deleting 1 drops 2-a->1, moves the initial from 2 to 1, and turns 0-b->2 into 0-b->1.
  dfa->deleteState(1);
  EXPECT_EQ(dfa->Initial, std::optional<std::size_t>(1));
  EXPECT_EQ(dfa->Delta(0, "b"), std::optional<std::size_t>(1));
  EXPECT_EQ(dfa->countTransitions(), 1u);
  // Deleting the initial state leaves Initial empty.
  dfa->deleteState(1);
  EXPECT_FALSE(dfa->Initial.has_value());
}

// deleteStates rebuilds in one pass; it must agree with one-by-one deletion.
TEST(FAModelDeletion, BulkDeletionMatchesRepeatedSingleDeletion) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    auto nfa = std::make_shared<NFA>();
    const std::size_t n = 12;
    for (std::size_t i = 0; i < n; ++i) nfa->addState();
    for (int k = 0; k < 30; ++k) {
      // One label in five is Epsilon; the others are a or b.
      const std::string label = (random() % 5 == 0) ? Epsilon : std::string(1, static_cast<char>('a' + random() % 2));
      nfa->addTransition(random() % n, label, random() % n);
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (random() % 3 == 0) nfa->addInitial(i);
      if (random() % 3 == 0) nfa->addFinal(i);
    }
    std::vector<std::size_t> doomed;
    for (std::size_t i = 0; i < n; ++i) {
      // doomed is built in ascending order.
      if (random() % 3 == 0) doomed.push_back(i);
    }
    auto one = nfa->dup();
    // Deleting from the highest index down keeps the smaller indices in doomed valid after each
    // renumbering.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) one->deleteState(*it);
    nfa->deleteStates(doomed);
    EXPECT_EQ(nfa->States(), one->States());
    EXPECT_EQ(nfa->Initial, one->Initial);
    EXPECT_EQ(nfa->Final, one->Final);
    EXPECT_EQ(nfa->countTransitions(), one->countTransitions());
    EXPECT_TRUE(oracle::sameLanguage(*nfa, *one, {"a", "b"}, 5));
  }
}

TEST(FAModelDeletion, TrimmingEmptyNFAKeepsSmallestInitial) {
  auto nfa = std::make_shared<NFA>();
  for (int i = 0; i < 6; ++i) nfa->addState();
  nfa->setInitial({2, 5});
  nfa->addTransition(2, "a", 3);
  nfa->addTransition(5, "b", 0);
  nfa->addFinal(4);  // unreachable
  // The language is empty because final 4 is unreachable, so trim keeps just the smallest initial,
  // 2; it becomes index 0, keeps its name "2" and stays the sole initial.
  nfa->trim();
  ASSERT_EQ(nfa->size(), 1u);
  EXPECT_EQ(nfa->stateName(0), StateName("2"));
  EXPECT_EQ(nfa->Initial, (IndexSet{0}));
  EXPECT_TRUE(nfa->emptyP());
}

TEST(FAModelDeletion, TrimmingKeepsAccessibleCoaccessibleStates) {
  // 0 -a-> 1 -b-> 2 (final), 1 -a-> 3 (dead end), 4 unreachable -> 2.
  auto nfa = std::make_shared<NFA>();
  for (int i = 0; i < 5; ++i) nfa->addState();
  nfa->addInitial(0);
  nfa->addFinal(2);
  nfa->addTransition(0, "a", 1);
  nfa->addTransition(1, "b", 2);
  nfa->addTransition(1, "a", 3);
  nfa->addTransition(4, "a", 2);
  EXPECT_EQ(nfa->usefulStates(), (IndexSet{0, 1, 2}));
  // From the start set {4}, only 4 and its path to final 2 are both reachable and able to reach a
  // final.
  EXPECT_EQ(nfa->usefulStates(IndexSet{4}), (IndexSet{2, 4}));
  nfa->trim();
  EXPECT_EQ(nfa->States(), (std::vector<StateName>{StateName("0"), StateName("1"), StateName("2")}));
  EXPECT_TRUE(oracle::languageIs(*nfa, {"a", "b"}, 4, [](const std::string& w) { return w == "ab"; }));
}

TEST(FAModelDeletion, TrimmingEmptyDFAKeepsInitialAndItsCycle) {
  // 0 -a-> 1 -a-> 0, 1 -b-> 2 (no way back), no final state.
  auto dfa = std::make_shared<DFA>();
  for (int i = 0; i < 3; ++i) dfa->addState();
  dfa->setInitial(0);
  dfa->addTransition(0, "a", 1);
  dfa->addTransition(1, "a", 0);
  dfa->addTransition(1, "b", 2);
  // With no final state, the useful states here are initial 0 and 1, which leads back to 0; 2 has
  // no way back and is dropped.
  EXPECT_EQ(dfa->usefulStates(), (IndexSet{0, 1}));
  dfa->trim();
  EXPECT_EQ(dfa->size(), 2u);
  EXPECT_EQ(dfa->Initial, std::optional<std::size_t>(0));
  // An empty deletion list leaves the automaton unchanged.
  dfa->deleteStates({});
  EXPECT_EQ(dfa->size(), 2u);

  // A non-empty language: the usual accessible and co-accessible states.
  auto line = std::make_shared<DFA>();
  for (int i = 0; i < 4; ++i) line->addState();
  line->setInitial(1);
  line->addFinal(2);
  line->addTransition(1, "a", 2);
  line->addTransition(2, "a", 3);
  line->addTransition(0, "a", 1);
  // 0 cannot be reached from initial 1, and 3 cannot reach final 2; the kept states 1 and 2
  // renumber to 0 and 1, so the initial becomes 0.
  line->trim();
  EXPECT_EQ(line->States(), (std::vector<StateName>{StateName("1"), StateName("2")}));
  EXPECT_EQ(line->Initial, std::optional<std::size_t>(0));
}

// ----------------------------------------------- reachability and emptiness

TEST(FAModelReach, InitialCompListsInDiscoveryOrder) {
  auto nfa = std::make_shared<NFA>();
  for (int i = 0; i < 6; ++i) nfa->addState();
  nfa->setInitial({3, 1});
  nfa->addTransition(1, "b", 5);
  nfa->addTransition(1, "a", 4);
  nfa->addTransition(4, Epsilon, 0);
  // The initials come first in ascending order, although given as {3, 1}; then 5 and 4 from state
  // 1, then 0 through the epsilon move from 4.
  EXPECT_EQ(nfa->initialComp(), (std::vector<std::size_t>{1, 3, 5, 4, 0}));
  // No state is final yet, so the language is empty even though states are reachable.
  EXPECT_TRUE(nfa->emptyP());
  nfa->addFinal(0);
  EXPECT_FALSE(nfa->emptyP());
  EXPECT_TRUE(nfa->finalCompP());
  nfa->setInitial(std::vector<std::size_t>{});
  // With no initial state nothing is reachable.
  EXPECT_TRUE(nfa->initialComp().empty());
  EXPECT_TRUE(nfa->emptyP());

  auto dfa = std::make_shared<DFA>();
  dfa->addState();
  dfa->addFinal(0);
  // A final state alone is not enough; with no initial state the DFA counts as empty.
  EXPECT_TRUE(dfa->emptyP());  // no initial state
  dfa->setInitial(0);
  EXPECT_FALSE(dfa->emptyP());
  EXPECT_EQ(dfa->initialComp(), (std::vector<std::size_t>{0}));
  // initialIndex on a DFA without an initial state throws DFAnoInitial.
  EXPECT_THROW(std::make_shared<DFA>()->initialIndex(), DFAnoInitial);
}

// ----------------------------------------------------------------- running

std::shared_ptr<NFA> epsilonChain() {
  // 0 -eps-> 1 -a-> 2, 2 -eps-> 3 (final), 0 -b-> 0.
  auto nfa = std::make_shared<NFA>();
  for (int i = 0; i < 4; ++i) nfa->addState();
  nfa->addInitial(0);
  nfa->addFinal(3);
  nfa->addTransition(0, Epsilon, 1);
  nfa->addTransition(1, "a", 2);
  nfa->addTransition(2, Epsilon, 3);
  nfa->addTransition(0, "b", 0);
  return nfa;
}

TEST(FAModelRun, EpsilonClosureAndEvalSymbol) {
  auto nfa = epsilonChain();
  // The closure of 0 follows 0-eps->1; the closure of {0,2} adds 1 and 3.
  EXPECT_EQ(nfa->epsilonClosure(0), (IndexSet{0, 1}));
  EXPECT_EQ(nfa->epsilonClosure(IndexSet{0, 2}), (IndexSet{0, 1, 2, 3}));
  // The input set is not closed first: {0,1} reaches 2 on a, and the result is closed to {2,3}.
  // From {0} alone there is no a-transition, so the result is empty.
  EXPECT_EQ(nfa->evalSymbol({0, 1}, "a"), (IndexSet{2, 3}));
  EXPECT_EQ(nfa->evalSymbol({0}, "a"), IndexSet{});  // the given set is taken as closed
  try {
    nfa->evalSymbol({0}, "z");
    FAIL() << "expected DFAsymbolUnknown";
  } catch (const DFAsymbolUnknown& e) {
    EXPECT_STREQ(e.what(), "Symbol z is unknown");
  }
  EXPECT_TRUE(oracle::languageIs(*nfa, {"a", "b"}, 5, [](const std::string& w) {
    // The language is b*a: any number of b loops on 0, then the single a from 1.
    return !w.empty() && w.back() == 'a' && w.find('a') == w.size() - 1;
  }));
}

TEST(FAModelRun, NFAWordFormsAndEpsilonFlag) {
  auto nfa = std::make_shared<NFA>();
  nfa->addState();
  nfa->addState();
  nfa->addInitial(0);
  nfa->addFinal(1);
  nfa->addTransition(0, "a", 1);
  EXPECT_TRUE(nfa->evalWordP("a"));
  EXPECT_TRUE(nfa->evalWordP(std::vector<std::string>{"a"}));
  EXPECT_TRUE(nfa->evalWordP(Word("a")));
  // Epsilon as a word stands for the empty word, which is rejected here because 0 is not final.
  EXPECT_FALSE(nfa->evalWordP(Epsilon));
  EXPECT_THROW(nfa->evalWordP("b"), DFAsymbolUnknown);
  // After "a" the set is {1}; the second a empties it, and the run rejects without throwing.
  EXPECT_FALSE(nfa->evalWordP("aa"));  // the set empties before any unknown symbol
  nfa->epsilon_transitions = NFA::EpsilonFlag::Free;
  // With the flag set to Free, an unknown symbol gives a plain rejection instead of
  // DFAsymbolUnknown.
  EXPECT_FALSE(nfa->evalWordP("b"));
  EXPECT_TRUE(nfa->evalWordP("a"));
  nfa->addFinal(0);
  // With 0 now final, the empty word is accepted both as Epsilon and as an empty Word.
  EXPECT_TRUE(nfa->evalWordP(Epsilon));
  EXPECT_TRUE(nfa->evalWordP(Word()));
}

TEST(FAModelRun, MultiCharacterAndUtf8Symbols) {
  auto nfa = std::make_shared<NFA>();
  nfa->addState();
  nfa->addState();
  nfa->addInitial(0);
  nfa->addFinal(1);
  nfa->addTransition(0, "\xce\xb1", 1);  // Greek alpha, one UTF-8 character
  nfa->addTransition(1, "ab", 1);        // a multi-character symbol
  EXPECT_TRUE(nfa->evalWordP("\xce\xb1"));
  // Multi-character symbols can only be given through the vector form.
  EXPECT_TRUE(nfa->evalWordP(std::vector<std::string>{"\xce\xb1", "ab", "ab"}));
  EXPECT_THROW(nfa->evalWordP("\xce\xb1" "ab"), DFAsymbolUnknown);  // text reads a, b
}

TEST(FAModelRun, DFAStopsBeforeLaterUnknownSymbols) {
  auto dfa = std::make_shared<DFA>();
  dfa->addState();
  dfa->addState();
  dfa->setInitial(0);
  dfa->addFinal(1);
  dfa->addTransition(0, "a", 1);
  dfa->addSigma("b");
  struct Case {
    const char* word;
    int expected;  // 1 accept, 0 reject, -1 DFAsymbolUnknown
  };
  const std::vector<Case> cases = {
      {"a", 1}, {"", 0}, {"@epsilon", 0}, {"b", 0}, {"bz", 0}, {"az", -1}, {"z", -1}, {"aa", 0}, {"aaz", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    if (c.expected < 0) {
      EXPECT_THROW(dfa->evalWordP(c.word), DFAsymbolUnknown);
    } else {
      EXPECT_EQ(dfa->evalWordP(c.word), c.expected == 1);
    }
  }
  // Starting from state 1, the empty word is accepted because 1 is final, and "a" is rejected
  // because 1 has no a-transition.
  EXPECT_TRUE(dfa->evalWordP("", 1));
  EXPECT_FALSE(dfa->evalWordP("a", 1));
  EXPECT_EQ(dfa->evalWord("a"), std::optional<std::size_t>(1));
  // evalWord gives an empty optional for "az" instead of throwing.
  EXPECT_FALSE(dfa->evalWord("az").has_value());
  EXPECT_EQ(dfa->evalSymbol(0, "a"), 1u);
  // A known symbol with no transition throws DFAstopped.
  EXPECT_THROW(dfa->evalSymbol(1, "a"), DFAstopped);
  EXPECT_THROW(dfa->evalSymbol(1, "z"), DFAsymbolUnknown);  // alphabet checked first
  // evalSymbolL applies a DFA step to a set of states.
  EXPECT_EQ(dfa->evalSymbolL({0}, "a"), (IndexSet{1}));
}

// --------------------------------------------------------------- TargetSet

TEST(FAModelTargetSet, StaysSortedAcrossInlineAndHeapStorage) {
  TargetSet set;
  // Insertion keeps the elements sorted and unique, so the repeated 1 is ignored.
  for (std::size_t x : {5u, 1u, 9u, 1u, 3u, 7u}) set.insert(x);
  EXPECT_EQ(set.toVector(), (std::vector<std::size_t>{1, 3, 5, 7, 9}));
  EXPECT_TRUE(set.contains(7));
  // erase reports whether the element was present.
  EXPECT_FALSE(set.erase(4));
  EXPECT_TRUE(set.erase(5));
  TargetSet copy = set;
  // Each element is mapped, and those mapped to the given NoIndex are dropped: 1→0, 3 dropped,
  // 7→3, 9→4, giving {0,3,4}.
  set.remap([](std::size_t x) { return x == 3 ? NoIndex : x / 2; }, NoIndex);
  EXPECT_EQ(set.toVector(), (std::vector<std::size_t>{0, 3, 4}));
  // The copy made before remap keeps its own elements.
  EXPECT_EQ(copy.toVector(), (std::vector<std::size_t>{1, 3, 7, 9}));
  TargetSet moved = std::move(copy);
  EXPECT_EQ(moved.size(), 4u);
  TargetSet small{2};
  // Assignment replaces the contents, so small compares equal to moved.
  small = moved;
  EXPECT_EQ(small, moved);
}

}  // namespace
}  // namespace orvex
