// DOT text of small automata and transducers, traced witness words and the
// size bound of diagrams.
#include "draw/diagram.h"

#include <gtest/gtest.h>

#include <random>

#include "common/symbols.h"
#include "fio/fio.h"
#include "transducers/transducers.h"

namespace vandrel::draw {
namespace {

// Takes the finite-automaton alternative of whatever the text reads as; std::get throws
// std::bad_variant_access if the text reads as some other kind of object, so each test text must
// be an automaton or a transducer.
std::shared_ptr<orvex::FA> automatonOf(const std::string& text) {
  return std::get<std::shared_ptr<orvex::FA>>(orvex::readOneFromString(text));
}

// 0 -a,b-> 1 -@epsilon-> 2 (final), 0 -a-> 2: merged labels, epsilon, two runs on "a".
const std::string kSmallNfa = "@NFA 2 * 0\n0 a 1\n0 b 1\n1 @epsilon 2\n0 a 2\n2 c 0\n";

// Each case lists whole lines that the DOT text must contain. Symbols of one source-target pair
// share one edge, joined by ", ". Only the final state gets doublecircle, and transducer labels
// read input/output with ε for @epsilon.
TEST(DiagramDot, MarksEndsMergesLabelsAndShowsEpsilon) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;  // each must be a line of the DOT text
  };
  const std::vector<Case> cases = {
      {kSmallNfa,
       {"  s0 [label=\"0\"];", "  s2 [label=\"2\", shape=doublecircle];", "  start0 -> s0;",
        "  s0 -> s1 [label=\"a, b\"];", "  s1 -> s2 [label=\"ε\"];", "  s0 -> s2 [label=\"a\"];"}},
      {"@DFA 1\n0 x 1\n1 y 1\n1 z 1\n",
       {"  s1 [label=\"1\", shape=doublecircle];", "  start0 -> s0;", "  s1 -> s1 [label=\"y, z\"];"}},
      {"@Transducer 1 * 0\n0 a b 1\n0 a @epsilon 1\n1 @epsilon c 1\n",
       {"  s0 -> s1 [label=\"a/ε, a/b\"];", "  s1 -> s1 [label=\"ε/c\"];"}},
  };
  for (const Case& c : cases) {
    const std::string dot = diagramDot(*automatonOf(c.text)).dot;
    // The line break is appended so that a plain line cannot match the front of a longer one, such
    // as the same edge with colour attributes added.
    for (const std::string& line : c.lines) EXPECT_NE(dot.find(line + "\n"), std::string::npos) << line << "\n" << dot;
    // Every case has exactly one initial state, so a second start arrow would show up as start1.
    EXPECT_EQ(dot.find("start1"), std::string::npos) << "only the initial state gets an arrow\n" << dot;
  }
}

TEST(DiagramDot, NamesFromUserInputCannotBreakTheText) {
  orvex::NFA nfa;
  // The name holds a quote, a backslash, the Graphviz escape \N and angle brackets. The expected
  // labels show the quote and backslash escaped with a backslash, so Graphviz prints \N literally
  // instead of putting the node name in its place.
  const std::size_t odd = nfa.addState(orvex::StateName(std::string("a\"b\\N<c>")));
  nfa.addInitial(odd);
  nfa.addFinal(odd);
  nfa.addTransition(odd, "\"", odd);
  // The second argument pairs a word with its legend text. The legend line starts with ━━, ends
  // with the left-justifying \l, and has its own quote and backslash escaped the same way.
  const std::string dot = diagramDot(nfa, {{"\"", "'\"' <is> & \\N"}}).dot;
  EXPECT_NE(dot.find("[label=\"a\\\"b\\\\N<c>\", shape=doublecircle]"), std::string::npos) << dot;
  EXPECT_NE(dot.find("[label=\"\\\"\""), std::string::npos) << dot;
  EXPECT_NE(dot.find("legend0 [shape=plaintext, label=\"━━ '\\\"' <is> & \\\\N\\l\", fontcolor="), std::string::npos) << dot;
}

// The edge indices of the DOT text drawn in a colour, as (source, target).
std::vector<std::pair<std::size_t, std::size_t>> pathOf(const std::vector<Edge>& edges, const Trace& trace) {
  // Turns edge indices into source-target pairs, so the expected paths do not depend on how
  // diagramEdges numbers its edges.
  std::vector<std::pair<std::size_t, std::size_t>> path;
  for (std::size_t e : trace.edges) path.emplace_back(edges[e].source, edges[e].target);
  return path;
}

TEST(TraceWord, FollowsTheWordThroughEpsilonMovesOrStopsWhereItCannotRead) {
  const auto nfa = automatonOf(kSmallNfa);
  const std::vector<Edge> edges = *diagramEdges(*nfa);
  using Path = std::vector<std::pair<std::size_t, std::size_t>>;
  struct Case {
    std::string word;
    Path path;
    bool accepted;
    std::size_t read;
  };
  // In kSmallNfa, "a" has two runs. 0-a->2 uses one edge, while 0-a->1-ε->2 uses two, and the
  // trace takes the one edge. For "acc", the run reads a to 2 and c to 0, then finds no c out of
  // 0, so two symbols are read. The empty word stops at state 0, which is not final.
  const std::vector<Case> cases = {
      {"a", Path{{0, 2}}, true, 1},                      // the shorter of two runs
      {"b", Path{{0, 1}, {1, 2}}, true, 1},              // through the epsilon move
      {"bca", Path{{0, 1}, {1, 2}, {2, 0}, {0, 2}}, true, 3},
      {"acc", Path{{0, 2}, {2, 0}}, false, 2},           // the longest prefix some run reads
      {orvex::Epsilon, Path{}, false, 0},
  };
  for (const Case& c : cases) {
    const Trace trace = traceWord(*nfa, edges, c.word);
    EXPECT_EQ(pathOf(edges, trace), c.path) << c.word;
    EXPECT_EQ(trace.accepted, c.accepted) << c.word;
    EXPECT_EQ(trace.symbolsRead, c.read) << c.word;
  }
}

// On random automata with epsilon moves, a word's trace is accepted exactly
// when the automaton accepts the word, and an accepted trace is a path from
// an initial to a final state.
TEST(TraceWord, AcceptedExactlyForWordsOfTheLanguage) {
  // A fixed seed makes the twenty random automata the same on every run.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    orvex::NFA nfa;
    nfa.setSigma({"a", "b"});
    for (int i = 0; i < 5; ++i) nfa.addState();
    for (int k = 0; k < 10; ++k) {
      // pick ranges over 0 to 4. Zero gives an epsilon move (one in five), 1 and 3 give "a", and 2
      // and 4 give "b".
      const unsigned pick = random() % 5;
      nfa.addTransition(random() % 5, pick == 0 ? orvex::Epsilon : (pick % 2 ? "a" : "b"), random() % 5);
    }
    nfa.addInitial(0);
    nfa.addFinal(random() % 5);
    const std::vector<Edge> edges = *diagramEdges(nfa);
    for (const std::string word : {"", "a", "b", "ab", "ba", "aab", "bba", "abab"}) {
      // The empty word is handed to traceWord as orvex::Epsilon, while evalWordP gets an empty
      // symbol list.
      const Trace trace = traceWord(nfa, edges, word.empty() ? orvex::Epsilon : word);
      std::vector<std::string> symbols;
      for (char c : word) symbols.emplace_back(1, c);
      ASSERT_EQ(trace.accepted, nfa.evalWordP(symbols)) << word;
      // An accepted trace with no edges is the empty word on a state that is both initial and
      // final, which leaves no path to check.
      if (!trace.accepted || trace.edges.empty()) continue;
      EXPECT_TRUE(nfa.initialP(edges[trace.edges.front()].source));
      EXPECT_TRUE(nfa.finalP(edges[trace.edges.back()].target));
      for (std::size_t i = 1; i < trace.edges.size(); ++i) {
        EXPECT_EQ(edges[trace.edges[i - 1]].target, edges[trace.edges[i]].source);
      }
    }
  }
}

TEST(DiagramDot, ColoursExactlyTheEdgesOfEachWordAndNamesThemInTheLegend) {
  const auto nfa = automatonOf(kSmallNfa);
  // Colours follow the order of the words, so "b", listed first, takes wordColour(0) on 0->1 and
  // on the ε edge, and "a" takes wordColour(1) on 0->2.
  const std::string dot = diagramDot(*nfa, {{"b", "'b' violates with 'a'"}, {"a", "'a' violates with 'b'"}}).dot;
  const std::string first = wordColour(0);
  const std::string second = wordColour(1);
  EXPECT_NE(dot.find("s0 -> s1 [label=\"a, b\", color=\"" + first + "\", penwidth=2.5];"), std::string::npos) << dot;
  EXPECT_NE(dot.find("s1 -> s2 [label=\"ε\", color=\"" + first + "\", penwidth=2.5];"), std::string::npos) << dot;
  EXPECT_NE(dot.find("s0 -> s2 [label=\"a\", color=\"" + second + "\", penwidth=2.5];"), std::string::npos) << dot;
  EXPECT_NE(dot.find("s2 -> s0 [label=\"c\"];"), std::string::npos) << "an edge no word takes stays plain\n" << dot;
  EXPECT_NE(dot.find("legend0 [shape=plaintext, label=\"━━ 'b' violates with 'a'\\l\", fontcolor=\"" + first + "\"];"),
            std::string::npos)
      << dot;

  // Two words on one edge draw it in both colours; a word of no run says so.
  const std::string shared = diagramDot(*nfa, {{"bc", "one"}, {"ac", "two"}, {"cc", "'cc' can be added"}}).dot;
  // Both "bc" and "ac" end on 2->0, so that edge carries both colours joined by ":" in word order.
  EXPECT_NE(shared.find("s2 -> s0 [label=\"c\", color=\"" + first + ":" + second + "\""), std::string::npos) << shared;
  // State 0 has no c edge, so "cc" reads nothing and its legend line says so.
  EXPECT_NE(shared.find("'cc' can be added (not accepted; no run reads any of it)\\l"), std::string::npos) << shared;
}

TEST(DiagramDot, DrawsNothingAboveTheSizeBound) {
  orvex::NFA chain;
  // kMaxStates + 1 states, 301 by the expected message, one more than the bound.
  for (std::size_t i = 0; i <= kMaxStates; ++i) chain.addState();
  chain.addInitial(0);
  for (std::size_t i = 0; i < kMaxStates; ++i) chain.addTransition(i, "a", i + 1);
  const DotText tooLarge = diagramDot(chain);
  EXPECT_TRUE(tooLarge.dot.empty());
  EXPECT_EQ(tooLarge.message, "The automaton has 301 states; diagrams are drawn for at most 300.");

  // Deleting the last state leaves exactly kMaxStates, which shows that the bound itself is still
  // drawn.
  chain.deleteState(kMaxStates);
  const std::string drawn = diagramDot(chain).dot;
  EXPECT_FALSE(drawn.empty()) << "300 states are drawn";
  EXPECT_NE(drawn.find("splines=line;"), std::string::npos) << "many edges: the quick layout";
  EXPECT_EQ(diagramDot(*automatonOf(kSmallNfa)).dot.find("splines"), std::string::npos);

  // Few states but more edges than the bound.
  orvex::NFA dense;
  dense.setSigma({"a"});
  // 25 states with an edge from each to each gives 625 transitions, refused by the transition
  // bound even though the state count is small.
  for (int i = 0; i < 25; ++i) dense.addState();
  for (std::size_t i = 0; i < 25; ++i) {
    for (std::size_t j = 0; j < 25; ++j) dense.addTransition(i, "a", j);
  }
  EXPECT_TRUE(diagramDot(dense).dot.empty());
  EXPECT_NE(diagramDot(dense).message.find("too many transitions"), std::string::npos);
}

}  // namespace
}  // namespace vandrel::draw
