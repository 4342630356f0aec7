// Products of transducers with automata and with each other: the relations
// against the brute-force oracle, the result alphabets, the Epsilon-loop
// cases, state numbering and the operand checks.
#include <gtest/gtest.h>

#include <random>

#include "common/errors.h"
#include "common/interrupt.h"
#include "common/symbols.h"
#include "library/fa_test_support.h"
#include "library/oracle/language_oracle.h"
#include "library/transducers_test_support.h"
#include "transducers/transducers.h"

namespace orvex {
namespace {

using fa_testing::OtherAutomaton;
using testing_support::nfaOf;
using testing_support::randomSFT;
using testing_support::Relation;
using testing_support::relationOf;
using testing_support::sftOf;

// Splits the text into one-character symbols, matching the plain strings that relationOf produces,
// so the empty text gives an empty symbol list and asks whether the automaton accepts the empty
// word.
bool acceptsText(const NFA& a, const std::string& text) {
  std::vector<std::string> symbols;
  for (char c : text) symbols.emplace_back(1, c);
  return oracle::accepts(a, symbols);
}

// Random automaton over {a, b, c}, built like randomSFT. When epsilons is set, about one label in
// five is Epsilon. There is one random initial state, and each state is final with chance one in
// three. The modulo by states needs states > 0.
std::shared_ptr<NFA> randomNFA(std::mt19937& random, std::size_t states, std::size_t transitions, bool epsilons) {
  static const std::vector<std::string> symbols{"a", "b", "c"};
  auto a = std::make_shared<NFA>();
  for (std::size_t i = 0; i < states; ++i) a->addState();
  for (std::size_t k = 0; k < transitions; ++k) {
    const std::string label = (epsilons && random() % 5 == 0) ? Epsilon : symbols[random() % symbols.size()];
    a->addTransition(random() % states, label, random() % states);
  }
  a->addInitial(random() % states);
  for (std::size_t i = 0; i < states; ++i) {
    if (random() % 3 == 0) a->addFinal(i);
  }
  return a;
}

// Oracle for the input intersection: keeps exactly the pairs of the transducer's relation whose
// input word the automaton accepts.
Relation restrictedInputs(const Relation& r, const NFA& a) {
  Relation out;
  for (const auto& pair : r) {
    if (acceptsText(a, pair.first)) out.insert(pair);
  }
  return out;
}

// Oracle for the output intersection: the same filter applied to the output word of each pair.
Relation restrictedOutputs(const Relation& r, const NFA& a) {
  Relation out;
  for (const auto& pair : r) {
    if (acceptsText(a, pair.second)) out.insert(pair);
  }
  return out;
}

// ------------------------------------------------------------ relations

TEST(TransducerProducts, RestrictionsMatchTheOracle) {
  // The fixed seed makes every round reproducible. Transducers get Epsilon labels on even rounds
  // and automata on every third round, so all four combinations occur. Both sides are cut at the
  // same word bounds, and a product only keeps runs of the transducer, so the cut-off cannot make
  // them differ.
  std::mt19937 random(21);
  for (int round = 0; round < 40; ++round) {
    auto t = randomSFT(random, 4, 9, round % 2 == 0);
    auto a = randomNFA(random, 3, 6, round % 3 == 0);
    const Relation r = relationOf(*t, 4, 4);
    const Relation byInput = restrictedInputs(r, *a);
    const Relation byOutput = restrictedOutputs(r, *a);
    EXPECT_EQ(relationOf(*t->inIntersection(a), 4, 4), byInput) << "round " << round;
    // The operator & is expected to give the same relation as the input intersection.
    EXPECT_EQ(relationOf(*(t & a), 4, 4), byInput);
    EXPECT_EQ(relationOf(*t->inIntersectionSlow(a), 4, 4), byInput);
    EXPECT_EQ(relationOf(*t->outIntersection(a), 4, 4), byOutput) << "round " << round;
    EXPECT_EQ(relationOf(*t->outIntersectionDerived(a), 4, 4), byOutput);
  }
}

TEST(TransducerProducts, CompositionMatchesTheOracle) {
  std::mt19937 random(22);
  for (int round = 0; round < 30; ++round) {
    auto first = randomSFT(random, 3, 7, true);
    auto second = randomSFT(random, 3, 7, round % 2 == 0);
    // The first reads a symbol on every move (so middle words are no longer
    // than inputs and the oracle sees them all) and writes over {a, b}, which
    // the second reads; it may still write Epsilon.
    for (std::size_t s = 0; s < first->size(); ++s) {
      // An Epsilon input becomes "b" and an output "c" becomes "a". For example, an arc Epsilon/c
      // becomes b/a.
      for (TransducerArc& arc : first->delta[s]) {
        if (arc.input == Epsilon) arc.input = "b";
        if (arc.output == "c") arc.output = "a";
      }
      // Rows are renormalized after the in-place edits, which can make two arcs of a row equal.
      Transducer::_normalizeRow(first->delta[s]);
    }
    // Each move of the first transducer reads one symbol and writes at most one, so every middle
    // word is no longer than its input. Inputs up to 3 therefore give middle words up to 3, which
    // the bounds of r2 cover.
    const Relation r1 = relationOf(*first, 3, 3);
    const Relation r2 = relationOf(*second, 3, 4);
    Relation expected;
    // The oracle composition joins on the middle word. For example, (ab, a) from r1 and (a, bc)
    // from r2 give (ab, bc).
    for (const auto& [u, v] : r1) {
      for (const auto& [v2, w] : r2) {
        if (v == v2) expected.emplace(u, w);
      }
    }
    EXPECT_EQ(relationOf(*first->composition(second), 3, 4), expected) << "round " << round;
  }
}

// ------------------------------------------------------------ shapes

TEST(TransducerProducts, PrefixImageOfOneWord) {
  // The input-altering prefix transducer over {0, 1}, run on the automaton for the single word
  // "00", yields the proper prefixes "" and "0". The image alphabet holds only the symbol actually
  // written.
  auto prefix = prefixTransducer({"0", "1"});
  auto word = nfaOf(3, {{0, "0", 1}, {1, "0", 2}}, {0}, {2});
  auto image = prefix->runOnNFA(word);
  EXPECT_EQ(image->Sigma, (SymbolSet{"0"}));
  EXPECT_TRUE(oracle::languageIs(*image, {"0", "1"}, 4, [](const std::string& w) { return w.empty() || w == "0"; }));
  auto product = prefix->inIntersection(word);
  // The size is 2 transducer states times 3 automaton states, since every pair gets an index.
  EXPECT_EQ(product->size(), 6u);
  EXPECT_EQ(product->Sigma, (SymbolSet{"0", "1"}));
  EXPECT_EQ(product->Output, (SymbolSet{"0"}));
  // Pair (s1, s2) lives at s1 * 3 + s2: 0 -0/0-> 0 meets 0 -0-> 1.
  EXPECT_TRUE(product->hasTransitionP(0, "0", "0", 1));
  // Index 1 is the pair (0, 1) and index 5 is the pair (1, 2): the transducer moves 0 -0/Epsilon->
  // 1 while the automaton reads its second "0".
  EXPECT_TRUE(product->hasTransitionP(1, "0", Epsilon, 5));
  // Only (1, 2) pairs two final states.
  EXPECT_EQ(product->Final, (IndexSet{5}));
}

TEST(TransducerProducts, RunOnWord) {
  // The preserving variant also relates the word to itself, so "011" is in its own image.
  auto prefix = prefixTransducer({"0", "1"}, true);
  EXPECT_TRUE(oracle::languageIs(*prefix->runOnWord("011"), {"0", "1"}, 4, [](const std::string& w) {
    return w.empty() || w == "0" || w == "01" || w == "011";
  }));
  // The input-altering suffix transducer relates the empty word to nothing;
  // the preserving one relates it to itself through its final start state.
  auto suffix = suffixTransducer({"0", "1"});
  // The result is the empty language: no word up to length 3 is accepted.
  EXPECT_TRUE(oracle::languageIs(*suffix->runOnWord(Epsilon), {"0", "1"}, 3, [](const std::string&) { return false; }));
  auto suffixP = suffixTransducer({"0", "1"}, true);
  EXPECT_TRUE(oracle::languageIs(*suffixP->runOnWord(Epsilon), {"0", "1"}, 3, [](const std::string& w) { return w.empty(); }));
  // A single final initial state relates "" to "" even though its loop reads "0".
  auto identity = sftOf(1, {{0, "0", "0", 0}}, {0}, {0});
  EXPECT_TRUE(oracle::languageIs(*identity->runOnWord(Epsilon), {"0"}, 3, [](const std::string& w) { return w.empty(); }));
}

// The intersected side gets the union of both alphabets, while the other side keeps only symbols
// on surviving arcs. The input side is {a, b, z} ∪ {a, c}; only a/x survives, so the output is
// {x}.
TEST(TransducerProducts, ResultAlphabets) {
  // Declared but unused input symbol "z"; outputs x and y, y never produced.
  auto t = sftOf(2, {{0, "a", "x", 1}, {0, "b", "y", 1}}, {0}, {1});
  t->addSigma("z");
  auto a = nfaOf(2, {{0, "a", 1}, {0, "c", 1}}, {0}, {1});
  auto in = t->inIntersection(a);
  EXPECT_EQ(in->Sigma, (SymbolSet{"a", "b", "c", "z"}));
  EXPECT_EQ(in->Output, (SymbolSet{"x"}));
  EXPECT_EQ(t->inIntersectionSlow(a)->Sigma, in->Sigma);
  EXPECT_EQ(t->inIntersectionSlow(a)->Output, in->Output);

  auto outs = nfaOf(2, {{0, "x", 1}, {0, "w", 1}}, {0}, {1});
  // Mirrored case: the output is {x, y} ∪ {x, w}, and the input keeps only "a", whose arc writes
  // x.
  auto out = t->outIntersection(outs);
  EXPECT_EQ(out->Sigma, (SymbolSet{"a"}));
  EXPECT_EQ(out->Output, (SymbolSet{"w", "x", "y"}));

  // The projections keep declared alphabets, including the unused "z" and the never-written "y".
  EXPECT_EQ(t->toInNFA()->Sigma, (SymbolSet{"a", "b", "z"}));
  EXPECT_EQ(t->toOutNFA()->Sigma, (SymbolSet{"x", "y"}));

  auto second = sftOf(2, {{0, "x", "p", 1}, {0, "q", "r", 1}}, {0}, {1});
  // The b arc writes y, which the second transducer does not read, so only a -> x -> p survives.
  auto composed = t->composition(second);
  EXPECT_EQ(composed->Sigma, (SymbolSet{"a"}));
  EXPECT_EQ(composed->Output, (SymbolSet{"p"}));
}

TEST(TransducerProducts, EpsilonLoopsGoWhereTheOtherSideMovesAlone) {
  // Transducer with an input-epsilon transition, automaton without: the
  // transducer is used as it is (its unused symbol stays in the alphabet).
  auto t = sftOf(3, {{0, Epsilon, "x", 1}, {1, "a", "y", 2}}, {0}, {2});
  t->addSigma("z");
  auto a = nfaOf(2, {{0, "a", 1}}, {0}, {1});
  // The product has 3 × 2 pairs. The Epsilon/x move advances the transducer while the automaton
  // stays put, then a/y meets the automaton's "a", giving (a, xy).
  auto p = t->inIntersection(a);
  EXPECT_EQ(p->size(), 6u);
  EXPECT_EQ(p->Sigma, (SymbolSet{"a", "z"}));
  EXPECT_EQ(relationOf(*p, 3, 3), (Relation{{"a", "xy"}}));

  // Automaton with an Epsilon transition: the transducer side is a rebuilt
  // copy with loops, so the unused symbol is lost.
  auto ae = nfaOf(3, {{0, Epsilon, 1}, {1, "a", 2}}, {0}, {2});
  auto q = t->inIntersection(ae);
  EXPECT_EQ(q->Sigma, (SymbolSet{"a"}));
  EXPECT_EQ(relationOf(*q, 3, 3), (Relation{{"a", "xy"}}));
  EXPECT_EQ(relationOf(*t->inIntersectionSlow(ae), 3, 3), (Relation{{"a", "xy"}}));
  // This automaton accepts "xy" from state 0 back to the final state 0, crossing its Epsilon arc
  // between the two symbols.
  EXPECT_EQ(relationOf(*t->outIntersection(nfaOf(3, {{0, "x", 1}, {1, Epsilon, 2}, {2, "y", 0}}, {0}, {0})), 3, 3),
            (Relation{{"a", "xy"}}));
}

TEST(TransducerProducts, MissingInitialStatesGiveEmptyProducts) {
  // The transducer has no initial state.
  auto t = sftOf(2, {{0, "a", "b", 1}}, {}, {1});
  auto a = nfaOf(3, {{0, "a", 1}}, {0}, {1});
  auto fast = t->inIntersection(a);
  // The fast product still lays out all 2 × 3 pairs but marks none initial. The slow one explores
  // from initial pairs, so it builds no states.
  EXPECT_EQ(fast->size(), 6u);
  EXPECT_TRUE(fast->Initial.empty());
  EXPECT_TRUE(fast->emptyP());
  EXPECT_EQ(t->inIntersectionSlow(a)->size(), 0u);
  auto noStart = nfaOf(3, {{0, "a", 1}}, {}, {1});
  auto other = sftOf(2, {{0, "a", "b", 1}}, {0}, {1});
  // The reverse case: an automaton with no start state also empties both products.
  EXPECT_TRUE(other->inIntersection(noStart)->emptyP());
  EXPECT_TRUE(other->outIntersection(noStart)->emptyP());
}

TEST(TransducerProducts, SlowProductsNamePairsByNameAndIndex) {
  auto t = std::make_shared<SFT>();
  t->addState(StateName("p"));
  t->addState(StateName("q"));
  t->addTransition(0, "a", "b", 1);
  t->setInitial({0});
  t->setFinal({1});
  auto a = nfaOf(2, {{0, "a", 1}}, {0}, {1});
  auto slow = t->inIntersectionSlow(a);
  // Each slow-product state is named by the transducer state's name paired with the automaton
  // state's index. Only (q, 1) is final in both operands.
  EXPECT_EQ(slow->States(), (std::vector<StateName>{StateName::pair("p", 0), StateName::pair("q", 1)}));
  EXPECT_EQ(slow->Final, (IndexSet{1}));
  // The product skeletons share the states but mark no final states.
  auto skeleton = t->productInputSlow(a);
  EXPECT_EQ(skeleton->States(), slow->States());
  EXPECT_TRUE(skeleton->Final.empty());
  EXPECT_TRUE(t->productInput(a)->Final.empty());
}

TEST(TransducerProducts, OperandKinds) {
  auto t = prefixTransducer({"a", "b"});
  auto dfa = std::make_shared<DFA>();
  dfa->addState();
  dfa->addState();
  dfa->addTransition(0, "a", 1);
  dfa->setInitial(0);
  dfa->addFinal(1);
  // The DFA accepts only "a". Its input intersection with the prefix transducer relates "a" to its
  // one proper prefix "".
  EXPECT_EQ(relationOf(*t->inIntersection(dfa), 2, 2), (Relation{{"a", ""}}));
  EXPECT_EQ(relationOf(*t->inIntersectionSlow(dfa), 2, 2), (Relation{{"a", ""}}));
  // Outputs restricted to "a": the inputs of length 2 whose proper prefix is "a".
  EXPECT_EQ(relationOf(*t->outIntersection(dfa), 2, 2), (Relation{{"aa", "a"}, {"ab", "a"}}));

  // Refused operands: another automaton kind, a transducer, and a null pointer. The fast product
  // must raise the exact message; the slow one only the error type.
  const std::vector<std::shared_ptr<FA>> refused{std::make_shared<OtherAutomaton>(), prefixTransducer({"a"}),
                                                 std::shared_ptr<FA>()};
  for (const auto& operand : refused) {
    try {
      (void)t->inIntersection(operand);
      FAIL() << "operand accepted";
    } catch (const OrvexGeneralError& e) {
      EXPECT_STREQ(e.what(), "Orvex: Incompatible objects");
    }
    EXPECT_THROW((void)t->inIntersectionSlow(operand), OrvexGeneralError);
  }
  auto general = std::make_shared<GFT>();
  general->addState();
  general->addTransition(0, "a", "a", 0);
  // Composition refuses the general transducer and a null operand.
  EXPECT_THROW((void)t->composition(general), OrvexGeneralError);
  EXPECT_THROW((void)t->composition(nullptr), OrvexGeneralError);
}

TEST(TransducerProducts, ProjectionsKeepTheStates) {
  // The two arcs a/x and a/y from 0 to 1 merge into one a-arc in the input projection. Together
  // with the Epsilon arc, that gives 2 transitions.
  auto t = sftOf(3, {{0, "a", "x", 1}, {0, "a", "y", 1}, {1, Epsilon, "z", 2}}, {0}, {2});
  auto in = t->toInNFA();
  auto out = t->toOutNFA();
  EXPECT_EQ(in->States(), t->States());
  EXPECT_EQ(in->countTransitions(), 2u);
  EXPECT_TRUE(oracle::languageIs(*in, {"a"}, 3, [](const std::string& w) { return w == "a"; }));
  EXPECT_TRUE(oracle::languageIs(*out, {"x", "y", "z"}, 3, [](const std::string& w) { return w == "xz" || w == "yz"; }));
}

// ------------------------------------------------------ exploration steps

TEST(TransducerProducts, ExplorationSteps) {
  SFT t;
  t.addState(StateName("s"));
  std::unordered_set<StateName> todo, done{StateName("old")};
  // "new" is unknown, so it is added as a state and queued. "old" is in done, so it is added as a
  // state but not queued. That gives 3 states in all.
  t.addTransitionQ(0, StateName("new"), "a", "b", todo, done);
  t.addTransitionQ(0, StateName("old"), "a", "c", todo, done);
  EXPECT_EQ(todo, (std::unordered_set<StateName>{StateName("new")}));
  EXPECT_EQ(t.size(), 3u);
  EXPECT_TRUE(t.hasTransitionP(0, "a", "b", t.stateIndex(StateName("new"))));

  SFT p;
  for (int k = 0; k < 4; ++k) p.addState();
  ProductFrontier frontier(4);
  // Both arcs reach state 3, which is queued only once. Epsilon is not put into Output, so only
  // "c" is.
  p.addTransitionProductQ(0, 3, "a", Epsilon, frontier);
  p.addTransitionProductQ(0, 3, "b", "c", frontier);
  EXPECT_EQ(frontier.queue, (std::vector<std::size_t>{3}));
  EXPECT_EQ(p.countTransitions(), 2u);
  EXPECT_EQ(p.Output, (SymbolSet{"c"}));
  // A target outside the 4 states raises DFAstateUnknown.
  EXPECT_THROW(p.addTransitionProductQ(0, 9, "a", "a", frontier), DFAstateUnknown);
}

TEST(TransducerProducts, LongExplorationsStopWhenInterrupted) {
  // A chain of 3000 states over {0, 1}: every product below explores more
  // than a few thousand pairs, so it reaches an interruption check.
  auto chain = std::make_shared<NFA>();
  // A chain of 3001 states. The label is "1" when k is a multiple of 3 and "0" otherwise, so it
  // accepts one word of length 3000.
  chain->addInitial(chain->addState());
  for (int k = 0; k < 3000; ++k) {
    const std::size_t next = chain->addState();
    chain->addTransition(next - 1, k % 3 ? "0" : "1", next);
  }
  chain->addFinal(chain->size() - 1);
  auto infix = infixTransducer({"0", "1"}, true);
  // This product is built before the flag is raised, so it serves as a ready operand below.
  const auto restricted = infix->inIntersection(chain);
  auto flag = makeInterruptFlag();
  flag->store(true);
  // While the scope is alive, the raised flag makes each long computation throw Interrupted.
  InterruptScope scope(flag);
  EXPECT_THROW((void)infix->inIntersection(chain), Interrupted);
  EXPECT_THROW((void)infix->inIntersectionSlow(chain), Interrupted);
  EXPECT_THROW((void)restricted->outIntersection(chain), Interrupted);
  EXPECT_THROW((void)restricted->nonEmptyW(), Interrupted);
  EXPECT_THROW((void)restricted->nonFunctionalW(), Interrupted);
}

}  // namespace
}  // namespace orvex
