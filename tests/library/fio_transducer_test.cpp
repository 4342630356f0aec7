// Transducers in Orvex text: reading SFT and GFT objects (kind detection,
// header lists, type lines), the writer's layout, and write-then-read round
// trips compared by structure and by relation.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fio/fio.h"
#include "library/fio_test_support.h"
#include "library/transducers_test_support.h"

namespace orvex {
namespace {

using fio_testing::readSingle;
using testing_support::relationOf;

std::vector<std::string> namesOf(const FA& automaton) {
  std::vector<std::string> names;
  for (const StateName& name : automaton.States()) names.push_back(name.str());
  return names;
}

std::set<std::string> namesOf(const FA& automaton, const IndexSet& indices) {
  std::set<std::string> out;
  for (std::size_t i : indices) out.insert(automaton.stateName(i).str());
  return out;
}

using NamedArc = std::tuple<std::string, std::string, std::string, std::string>;

std::set<NamedArc> namedArcs(const GFT& transducer) {
  std::set<NamedArc> out;
  for (const TransducerTransition& t : transducer.listOfTransitions()) {
    out.emplace(transducer.stateName(t.source).str(), t.input, t.output, transducer.stateName(t.target).str());
  }
  return out;
}

// The lines after the header, sorted.
std::multiset<std::string> sortedLines(const std::string& text) {
  std::multiset<std::string> lines;
  std::size_t start = text.find('\n') + 1;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.insert(text.substr(start, end - start));
  }
  return lines;
}

// ------------------------------------------------------------------ reading

TEST(FioTransducer, HelpExampleReadsAsAStandardTransducer) {
  auto sft = std::dynamic_pointer_cast<SFT>(readSingle(
      "@Transducer 2 3\n1 a @epsilon 2\n1 b @epsilon 2\n2 a @epsilon 2\n2 b @epsilon 2\n"
      "2 a a 3\n2 b b 3\n3 a a 3\n3 b b 3\n"));
  ASSERT_NE(sft, nullptr);
  EXPECT_EQ(namesOf(*sft), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(sft->Initial, (IndexSet{0}));
  EXPECT_EQ(sft->Final, (IndexSet{1, 2}));
  EXPECT_EQ(sft->Sigma, (SymbolSet{"a", "b"}));
  EXPECT_EQ(sft->Output, (SymbolSet{"a", "b"}));
  EXPECT_EQ(sft->countTransitions(), 8u);
  // The relation: drop a non-empty prefix, keep the rest.
  EXPECT_TRUE(sft->evalWordP(std::pair<std::string, std::string>("ab", "b")));
  EXPECT_TRUE(sft->evalWordP(std::pair<std::string, std::string>("ab", Epsilon)));
  EXPECT_FALSE(sft->evalWordP(std::pair<std::string, std::string>("ab", "ab")));
}

TEST(FioTransducer, OneWordLabelMakesTheWholeTransducerGeneral) {
  struct Case {
    const char* text;
    bool general;
  };
  const std::vector<Case> cases = {
      {"@Transducer 1\n0 a b 1\n0 @epsilon @epsilon 1\n", false},
      {"@Transducer 1\n0 \xC3\xA9 b 1\n", false},  // one character, two bytes
      {"@Transducer 1\n0 a b 1\n1 ab b 1\n", true},
      {"@Transducer 1\n0 a b 1\n1 a @epsilon 0\n0 b xyz 1\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto object = readSingle(c.text);
    ASSERT_NE(std::dynamic_pointer_cast<GFT>(object), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<SFT>(object) == nullptr, c.general);
  }
  // In a general transducer each character of a word label is a symbol.
  auto gft = std::dynamic_pointer_cast<GFT>(readSingle("@Transducer 1\n0 ab xyz 1\n"));
  ASSERT_NE(gft, nullptr);
  EXPECT_EQ(gft->Sigma, (SymbolSet{"a", "b"}));
  EXPECT_EQ(gft->Output, (SymbolSet{"x", "y", "z"}));
  EXPECT_EQ(namedArcs(*gft), (std::set<NamedArc>{{"0", "ab", "xyz", "1"}}));
}

TEST(FioTransducer, HeaderListsGiveInitialsAndBothAlphabets) {
  auto sft = std::dynamic_pointer_cast<SFT>(readSingle("@Transducer f * i j $ a b c $ x y\ni a x f\n"));
  ASSERT_NE(sft, nullptr);
  EXPECT_EQ(namesOf(*sft), (std::vector<std::string>{"i", "j", "f"}));
  EXPECT_EQ(sft->Initial, (IndexSet{0, 1}));
  EXPECT_EQ(sft->Final, (IndexSet{2}));
  EXPECT_EQ(sft->Sigma, (SymbolSet{"a", "b", "c"}));
  EXPECT_EQ(sft->Output, (SymbolSet{"x", "y"}));

  // "*" written against the last final, with nothing after it; a final
  // state without transitions is created last.
  auto noInitial = std::dynamic_pointer_cast<SFT>(readSingle("@Transducer 0 9*\n0 a a 1\n"));
  ASSERT_NE(noInitial, nullptr);
  EXPECT_EQ(namesOf(*noInitial), (std::vector<std::string>{"0", "1", "9"}));
  EXPECT_TRUE(noInitial->Initial.empty());
  EXPECT_EQ(noInitial->Final, (IndexSet{0, 2}));
}

TEST(FioTransducer, TypeLineBeforeTheTransducerIsSkipped) {
  for (const char* text : {"@ErrorDetecting\n@Transducer 1\n0 a b 1\n",
                           "@InputAltering # the property type\n\n# comment\n@Transducer 1\n0 a b 1\n",
                           "@NFA 1\n0 a 1\n@ErrorCorrecting\n@Transducer 1\n0 a b 1\n"}) {
    SCOPED_TRACE(text);
    const FAList objects = readAllFromString(text);
    ASSERT_FALSE(objects.empty());
    auto sft = std::dynamic_pointer_cast<SFT>(objects.back());
    ASSERT_NE(sft, nullptr);
    EXPECT_EQ(sft->countTransitions(), 1u);
  }
}

TEST(FioTransducer, BuildErrorsAreWrapped) {
  // "@epsilon" cannot be written in an alphabet, so the one build error a
  // transducer text can meet comes from its automaton rules, e.g. a DFA
  // after it in the same text: nothing is returned.
  try {
    readOneFromString("@Transducer 1\n0 a b 1\n@DFA 1\n0 @epsilon 1\n");
    FAIL() << "expected ObjectBuildError";
  } catch (const ObjectBuildError& e) {
    EXPECT_TRUE(e.carries<DFAepsilonRedefinition>());
  }
}

// ------------------------------------------------------------------ writing

TEST(FioTransducer, WriterLayoutEndsWithAnEmptyLine) {
  auto sft = readSingle("@Transducer 1 * 0\n0 a b 1\n0 a @epsilon 1\n0 b a 0\n2\n");
  ASSERT_NE(sft, nullptr);
  // Inputs in insertion order, the pairs of one input in their stored order;
  // state 2 has no transition and is neither initial nor final: not written.
  EXPECT_EQ(saveToString(sft), "@Transducer 1 * 0 \n0 a @epsilon 1\n0 a b 1\n0 b a 0\n\n");

  auto bare = std::make_shared<SFT>();
  bare->addState(StateName(10));
  bare->addInitial(0);
  bare->addFinal(0);
  EXPECT_EQ(saveToString(bare), "@Transducer \"10\" * \"10\" \n\n");
}

TEST(FioTransducer, WrittenTransducersReadBackWithTheirRelation) {
  std::mt19937 random(7);
  std::vector<std::shared_ptr<GFT>> transducers;
  for (int round = 0; round < 30; ++round) {
    transducers.push_back(testing_support::randomSFT(random, 1 + random() % 5, 2 + random() % 10, round % 2 == 0));
  }
  transducers.push_back(std::dynamic_pointer_cast<GFT>(readSingle("@Transducer 1 * 0\n0 ab c 1\n1 @epsilon de 0\n")));
  for (const auto& transducer : transducers) {
    ASSERT_NE(transducer, nullptr);
    const std::string text = saveToString(transducer);
    SCOPED_TRACE(text);
    auto back = std::dynamic_pointer_cast<GFT>(readSingle(text));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<SFT>(back) == nullptr, std::dynamic_pointer_cast<SFT>(transducer) == nullptr);
    EXPECT_EQ(namedArcs(*back), namedArcs(*transducer));
    EXPECT_EQ(namesOf(*back, back->Initial), namesOf(*transducer, transducer->Initial));
    EXPECT_EQ(namesOf(*back, back->Final), namesOf(*transducer, transducer->Final));
    EXPECT_EQ(relationOf(*back, 4, 4), relationOf(*transducer, 4, 4));
    // The same transition lines, though states may be numbered in another order.
    EXPECT_EQ(sortedLines(saveToString(back)), sortedLines(text));
  }
}

TEST(FioTransducer, TransducersAndAutomataShareOneText) {
  auto nfa = readSingle("@NFA 1 * 0\n0 a 1\n");
  auto sft = readSingle("@Transducer 1 * 0\n0 a b 1\n");
  const std::string text = saveToString(nfa) + saveToString(sft) + saveToString(nfa);
  const FAList objects = readAllFromString(text);
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(std::dynamic_pointer_cast<Transducer>(objects[0]), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<SFT>(objects[1]), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<Transducer>(objects[2]), nullptr);
}

}  // namespace
}  // namespace orvex
