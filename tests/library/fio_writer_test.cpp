// Writing automata as Orvex text: the exact header and line layout, the DFA
// renumbering, state name rendering and quoting, refusal of names and labels
// that would not read back, and write-then-read round trips compared by
// structure and by language.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "fio/fio.h"
#include "library/oracle/language_oracle.h"

namespace orvex {
namespace {

// Reads a text that should hold exactly one automaton. When the result holds something else, such
// as a list, it records a non-fatal failure that shows the text and returns null, so the caller's
// ASSERT_NE stops the test.
std::shared_ptr<FA> readBack(const std::string& text) {
  ReadResult result = readOneFromString(text);
  EXPECT_TRUE(std::holds_alternative<std::shared_ptr<FA>>(result)) << text;
  return std::holds_alternative<std::shared_ptr<FA>>(result) ? std::get<std::shared_ptr<FA>>(result) : nullptr;
}

// Names rendered as text: what a read-back automaton should hold.
std::set<std::string> textNames(const FA& automaton) {
  // A set ignores order and numbering. Names are compared through str(), so a number or pair built
  // in code can be matched with the text name that a read-back automaton holds.
  std::set<std::string> names;
  for (const StateName& name : automaton.States()) names.insert(name.str());
  return names;
}

using NamedTransition = std::tuple<std::string, std::string, std::string>;

// Transitions are gathered through toNFA, so a DFA and an NFA compare in one form, and gathering
// them into a set drops order and duplicates. toNFA is called on a non-const reference, hence the
// const_cast.
std::set<NamedTransition> namedTransitions(const FA& automaton) {
  std::set<NamedTransition> out;
  std::shared_ptr<NFA> nfa = const_cast<FA&>(automaton).toNFA();
  for (const Transition& t : nfa->transitions()) {
    out.emplace(nfa->stateName(t.source).str(), t.label, nfa->stateName(t.target).str());
  }
  return out;
}

// Maps state indices to their text names, so initial and final sets of two automata with different
// numbering can be compared.
std::set<std::string> namesOf(const FA& automaton, const IndexSet& indices) {
  std::set<std::string> out;
  for (std::size_t i : indices) out.insert(automaton.stateName(i).str());
  return out;
}

// Same states (by text name), initial and final states and transitions.
void expectSameStructure(const FA& written, const FA& read) {
  // Everything is compared by name, because reading back may number states differently from the
  // written object. initialSet gives one shape for a DFA's single optional initial state and an
  // NFA's set.
  EXPECT_EQ(textNames(written), textNames(read));
  EXPECT_EQ(namesOf(written, written.initialSet()), namesOf(read, read.initialSet()));
  EXPECT_EQ(namesOf(written, written.Final), namesOf(read, read.Final));
  EXPECT_EQ(namedTransitions(written), namedTransitions(read));
}

// ------------------------------------------------------------------ layout

TEST(FioWriter, NfaLayoutHasTwoBlanksBeforeTheStarAndTrailingBlanks) {
  // Trace: state "1" is index 0 and initial, "2" is final. The header lists the finals, then two
  // blanks, "*", the initials and a trailing blank. Transition lines carry no trailing blank.
  auto nfa = std::get<std::shared_ptr<FA>>(readOneFromString("@NFA 2 * 1\n1 a 2\n2 b 2\n"));
  EXPECT_EQ(saveToString(nfa), "@NFA 2  * 1 \n1 a 2\n2 b 2\n");

  // With no finals the header is just the marks. The lone state "s" has no transition, so it gets
  // a declaration line "s " to exist on read-back.
  auto bare = std::make_shared<NFA>();  // no finals, no initials, one lone state
  bare->addState(StateName("s"));
  EXPECT_EQ(saveToString(bare), "@NFA  * \ns \n");

  // The b targets come out as 1 then 2 although 2 was added first. The epsilon label follows b,
  // its insertion order. States 1 and 2 have no outgoing transition and are written as declaration
  // lines.
  auto wide = std::make_shared<NFA>();  // one line per target, labels in insertion order
  for (const char* name : {"0", "1", "2"}) wide->addState(StateName(name));
  wide->addTransition(0, "b", 2);
  wide->addTransition(0, "b", 1);
  wide->addTransition(0, Epsilon, 0);
  wide->setInitial({0, 1});
  wide->setFinal({1, 2});
  EXPECT_EQ(saveToString(wide), "@NFA 1 2  * 0 1 \n0 b 1\n0 b 2\n0 @epsilon 0\n1 \n2 \n");
}

TEST(FioWriter, DfaIsRenumberedSoThatItsInitialStateComesFirst) {
  // The initial state is index 2 ("r"). Writing swaps it with index 0 ("p"), giving 0=r, 1=q, 2=p.
  // A DFA header has no "*", so the first line's source is the initial state. q has no transition
  // and is declared as "q ", and p's b then a follow their insertion order.
  auto dfa = std::make_shared<DFA>();
  for (const char* name : {"p", "q", "r"}) dfa->addState(StateName(name));
  dfa->addTransition(2, "a", 0);
  dfa->addTransition(0, "b", 1);
  dfa->addTransition(0, "a", 2);
  dfa->setInitial(2);
  dfa->addFinal(1);
  // saveToString renumbers the caller's own DFA. After the swap p's b edge still reaches q, so
  // Delta(2, "b") is 1.
  EXPECT_EQ(saveToString(dfa), "@DFA q \nr a p\nq \np b q\np a r\n");
  // The caller's automaton was renumbered: r and p swapped places.
  EXPECT_EQ(dfa->stateName(0), StateName("r"));
  EXPECT_EQ(dfa->stateName(2), StateName("p"));
  EXPECT_EQ(dfa->Initial, std::optional<std::size_t>(0));
  EXPECT_EQ(dfa->Final, (IndexSet{1}));
  EXPECT_EQ(dfa->Delta(2, "b"), std::optional<std::size_t>(1));
  // Already first: written as is.
  EXPECT_EQ(saveToString(dfa), "@DFA q \nr a p\nq \np b q\np a r\n");
}

TEST(FioWriter, ObjectsThatCannotBeWrittenAreRefused) {
  // A null object throws DFAerror, and a DFA with no initial state throws DFAnoInitial before
  // anything is written.
  EXPECT_THROW(saveToString(std::shared_ptr<FA>()), DFAerror);
  auto noInitial = std::make_shared<DFA>();
  noInitial->addState(StateName("0"));
  EXPECT_THROW(saveToString(noInitial), DFAnoInitial);
}

// ------------------------------------------------------------------- names

TEST(FioWriter, NamesAreRenderedWithStatePPAndReadBackAsText) {
  auto nfa = std::make_shared<NFA>();
  // Names of several kinds: integers, a pair, an index set and texts. On read-back every one is a
  // text name, and "a b" is written, and so read, as "ab".
  const std::vector<StateName> names = {StateName(7),
                                        StateName(10),
                                        StateName::pair(StateName(0), StateName(3)),
                                        StateName("a b"),
                                        StateName::indexSet({0, 1}),
                                        StateName("12")};
  for (const StateName& name : names) nfa->addState(name);
  for (std::size_t i = 0; i + 1 < names.size(); ++i) nfa->addTransition(i, "x", i + 1);
  nfa->setInitial({0});
  nfa->setFinal({1});
  // The header holds final "10" before the "*" and initial 7 after it. "12" has no outgoing
  // transition and ends the text as a declaration line.
  EXPECT_EQ(saveToString(nfa),
            "@NFA \"10\"  * 7 \n"
            "7 x \"10\"\n"
            "\"10\" x \"(0,3)\"\n"
            "\"(0,3)\" x \"ab\"\n"
            "\"ab\" x \"{0,1}\"\n"
            "\"{0,1}\" x \"12\"\n"
            "\"12\" \n");
  auto back = readBack(saveToString(nfa));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->States(), (std::vector<StateName>{StateName("7"), StateName("10"), StateName("(0,3)"),
                                                    StateName("ab"), StateName("{0,1}"), StateName("12")}));
}

TEST(FioWriter, OneCharacterNamesThatLookLikeMarksAreQuoted) {
  auto nfa = std::make_shared<NFA>();
  // Single-character names that match marks, a tab, the empty name and a two-byte character.
  // Finals 3 and 4 are "@" and tab, and initial 0 is "#", each quoted in the header as traced
  // below.
  const std::vector<std::string> names = {"#", "*", "$", "@", "\t", "", "é", "a"};
  for (const std::string& name : names) nfa->addState(StateName(name));
  for (std::size_t i = 0; i + 1 < names.size(); ++i) nfa->addTransition(i, "x", i + 1);
  nfa->setInitial({0});
  nfa->setFinal({3, 4});
  const std::string text = saveToString(nfa);
  EXPECT_EQ(text.substr(0, text.find('\n')), "@NFA \"@\" \"\t\"  * \"#\" ");
  auto back = readBack(text);
  ASSERT_NE(back, nullptr);
  expectSameStructure(*nfa, *back);
}

// Each case must throw OrvexGeneralError and leave the DFA untouched.
TEST(FioWriter, NamesAndLabelsThatWouldNotReadBackAreRefusedBeforeAnyChange) {
  struct Case {
    std::vector<StateName> names;
    std::string label;
  };
  const std::vector<Case> cases = {
      {{StateName("a\"b"), StateName("c")}, "x"},              // a quote inside quotes
      {{StateName("\""), StateName("c")}, "x"},                // a lone quote
      {{StateName("two\nlines"), StateName("c")}, "x"},        // a line end
      {{StateName("ab"), StateName("a b")}, "x"},              // both written "ab"
      {{StateName(1), StateName("1")}, "x"},                   // both written 1
      {{StateName("p"), StateName("q")}, "a b"},               // labels are bare words
      {{StateName("p"), StateName("q")}, "#"},
      {{StateName("p"), StateName("q")}, "@x"},
      {{StateName("p"), StateName("q")}, "a\"b"},
      {{StateName("p"), StateName("q")}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[0].str() + " / " + c.label);
    auto dfa = std::make_shared<DFA>();
    for (const StateName& name : c.names) dfa->addState(name);
    // The initial state is index 1, so a successful write would swap it to index 0. The checks on
    // Initial and on name 0 below show the refusal comes before any renumbering.
    dfa->addTransition(1, c.label, 0);
    dfa->setInitial(1);
    EXPECT_THROW(saveToString(dfa), OrvexGeneralError);
    EXPECT_EQ(dfa->Initial, std::optional<std::size_t>(1));  // not renumbered
    EXPECT_EQ(dfa->stateName(0), c.names[0]);
  }
}

// ---------------------------------------------------------------- alphabets

// The "$" list is written exactly when the alphabet holds a symbol that no
// transition uses, so the text reads back with the same alphabet (and thus
// the same complement, universality and equality); other texts are as before.
TEST(FioWriter, AnAlphabetWithUnusedSymbolsIsDeclared) {
  // Each case pairs a text to read with the exact text it must be written as.
  struct Case {
    std::string read;
    std::string written;
  };
  // Trace "@DFA 0 $ b" with "0 a 0": the alphabet becomes {a, b}, b is unused, so "$ a b" is
  // written. For "$ a" with only a used, no list is written. In a general transducer with unused
  // input c, both lists are written, the output list included.
  const std::vector<Case> cases = {
      {"@DFA 1 $ a b c\n0 a 1\n", "@DFA 1 $ a b c \n0 a 1\n1 \n"},
      {"@DFA 0 $ b\n0 a 0\n", "@DFA 0 $ a b \n0 a 0\n"},
      {"@DFA 1 $ a\n0 a 1\n", "@DFA 1 \n0 a 1\n1 \n"},
      {"@NFA 1 * 0 $ a b\n0 a 1\n", "@NFA 1  * 0 $ a b \n0 a 1\n1 \n"},
      {"@NFA 1 $ c\n0 a 1\n", "@NFA 1  * 0 $ a c \n0 a 1\n1 \n"},
      {"@NFA * $ a\n", "@NFA  * $ a \n"},
      {"@NFA 1 * 0 $ a\n0 a 1\n", "@NFA 1  * 0 \n0 a 1\n1 \n"},
      {"@Transducer 1 * 0 $ a b $ x\n0 a x 1\n", "@Transducer 1 * 0 $ a b $ x \n0 a x 1\n\n"},
      {"@Transducer 1 * 0 $ a $ x y\n0 a x 1\n", "@Transducer 1 * 0 $ a $ x y \n0 a x 1\n\n"},
      {"@Transducer 1 * 0 $ a b c\n0 ab x 1\n", "@Transducer 1 * 0 $ a b c $ x \n0 ab x 1\n\n"},
      {"@Transducer 1 * 0 $ a b $ x\n0 ab x 1\n", "@Transducer 1 * 0 \n0 ab x 1\n\n"},
      {"@Transducer 1 * 0\n0 a x 1\n", "@Transducer 1 * 0 \n0 a x 1\n\n"},
  };
  // Read, write, read again: the kind, both alphabets and the written text must all be fixed
  // points.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    auto original = readBack(c.read);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(saveToString(original), c.written);
    auto back = readBack(c.written);
    ASSERT_NE(back, nullptr);
    const FA& readObject = *back;
    const FA& writtenObject = *original;
    EXPECT_EQ(typeid(readObject), typeid(writtenObject));
    EXPECT_EQ(back->Sigma, original->Sigma);
    if (auto transducer = std::dynamic_pointer_cast<Transducer>(original)) {
      EXPECT_EQ(std::dynamic_pointer_cast<Transducer>(back)->Output, transducer->Output);
    }
    EXPECT_EQ(saveToString(back), c.written);
  }

  // What the alphabet decides survives the round trip.
  auto loop = std::dynamic_pointer_cast<DFA>(readBack("@DFA 0 $ a b\n0 a 0\n"));
  // State 0 loops on a and is final, with alphabet {a, b}. Only because b survives is the DFA not
  // universal, and its complement accepts "b".
  ASSERT_NE(loop, nullptr);
  auto loopBack = std::dynamic_pointer_cast<DFA>(readBack(saveToString(loop)));
  ASSERT_NE(loopBack, nullptr);
  EXPECT_FALSE(loopBack->universalP());
  EXPECT_TRUE(*loopBack == *loop);
  EXPECT_TRUE((~loopBack)->evalWordP("b"));
}

// ------------------------------------------------------------- round trips

TEST(FioWriter, HandPickedAutomataRoundTrip) {
  std::vector<std::shared_ptr<FA>> automata;
  // A DFA whose initial state has no transition but others do: the
  // declaration line written first keeps it initial.
  auto lonelyStart = std::make_shared<DFA>();
  // x goes by a to y, and s is initial and final with no transition. Writing first renumbers s to
  // index 0, and its declaration line keeps it initial.
  for (const char* name : {"x", "s", "y"}) lonelyStart->addState(StateName(name));
  lonelyStart->addTransition(0, "a", 2);
  lonelyStart->setInitial(1);
  lonelyStart->setFinal({1});
  automata.push_back(lonelyStart);
  // A DFA with no transition at all and an isolated state.
  auto still = std::make_shared<DFA>();
  // No transitions at all; state 1 is isolated and only state 0 is initial.
  still->addState(StateName("0"));
  still->addState(StateName("1"));
  still->setInitial(0);
  automata.push_back(still);
  // NFAs: without initial states, with several, with epsilon transitions.
  for (const char* text : {"@NFA 1 *\n0 a 1\n", "@NFA 2 * 0 1\n0 a 2\n1 @epsilon 2\n2 b 2\n9\n",
                           "@NFA 10 11 * 10\n10 @epsilon 11\n11 b \"12\"\n\"12\" a 10\n"}) {
    // A text that fails to read is reported, and the remaining texts are still tried.
    try {
      automata.push_back(std::get<std::shared_ptr<FA>>(readOneFromString(text)));
    } catch (const std::exception& e) {
      ADD_FAILURE() << text << ": " << e.what();
    }
  }
  for (const auto& automaton : automata) {
    // The round trip must keep the kind, the structure and the language on {a, b} with bound 5.
    // Writing the read-back object must reproduce the text exactly.
    const std::string text = saveToString(automaton);
    SCOPED_TRACE(text);
    auto back = readBack(text);
    ASSERT_NE(back, nullptr);
    const FA& readObject = *back;
    const FA& writtenObject = *automaton;
    EXPECT_EQ(typeid(readObject), typeid(writtenObject));
    expectSameStructure(*automaton, *back);
    EXPECT_TRUE(oracle::sameLanguage(*automaton, *back, {"a", "b"}, 5));
    EXPECT_EQ(saveToString(back), text);  // writing is stable
  }
}

TEST(FioWriter, RandomAutomataRoundTripWithTheirLanguages) {
  // A fixed seed keeps the random automata the same on every run.
  std::mt19937 random(20240611);
  const std::vector<std::string> alphabet = {"a", "b", "c"};
  for (int round = 0; round < 60; ++round) {
    // Between 1 and 7 states.
    const std::size_t states = 1 + random() % 7;
    std::shared_ptr<FA> automaton;
    if (round % 2 == 0) {
      auto dfa = std::make_shared<DFA>();
      // DFA states are named 0, 3, 6 and so on. Each state and symbol pair gets at most one
      // transition, with chance 2/3, so no DFA conflict can arise.
      for (std::size_t i = 0; i < states; ++i) dfa->addState(StateName(static_cast<int>(i * 3)));
      for (std::size_t i = 0; i < states; ++i) {
        for (const std::string& symbol : alphabet) {
          if (random() % 3 != 0) dfa->addTransition(i, symbol, random() % states);
        }
        if (random() % 3 == 0) dfa->addFinal(i);
      }
      dfa->setInitial(random() % states);
      automaton = dfa;
    } else {
      auto nfa = std::make_shared<NFA>();
      for (std::size_t i = 0; i < states; ++i) nfa->addState();
      for (std::size_t k = 0; k < states * 3; ++k) {
        // Index 3, one past the alphabet, stands for Epsilon, so a quarter of NFA labels are
        // empty-word transitions.
        const std::size_t label = random() % (alphabet.size() + 1);
        nfa->addTransition(random() % states, label == alphabet.size() ? Epsilon : alphabet[label], random() % states);
      }
      // Finals come with chance 1/3 and initials with 1/4, so an NFA may have no initial state.
      for (std::size_t i = 0; i < states; ++i) {
        if (random() % 3 == 0) nfa->addFinal(i);
        if (random() % 4 == 0) nfa->addInitial(i);
      }
      automaton = nfa;
    }
    const std::string text = saveToString(automaton);
    SCOPED_TRACE(text);
    auto back = readBack(text);
    ASSERT_NE(back, nullptr);
    expectSameStructure(*automaton, *back);
    EXPECT_TRUE(oracle::sameLanguage(*automaton, *back, alphabet, 5));
  }
}

}  // namespace
}  // namespace orvex
