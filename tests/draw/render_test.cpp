// Graphviz rendering: SVG naming every state, refusal of bad DOT text, calls
// from several threads, and the file formats of diagramFor.
#include "draw/render.h"

#include <gtest/gtest.h>

#include <thread>

#include "fio/fio.h"
#include "fa/fa.h"

namespace vandrel::draw {
namespace {

// Same helper as in the diagram tests: std::get throws if the text is not an automaton.
std::shared_ptr<orvex::FA> automatonOf(const std::string& text) {
  return std::get<std::shared_ptr<orvex::FA>>(orvex::readOneFromString(text));
}

const std::string kNamedNfa = "@NFA fin * start\nstart a middle\nmiddle b fin\nstart c fin\n";

TEST(RenderSvg, GivesAnSvgDocumentNamingEveryState) {
  const std::string svg = renderSvg(diagramDot(*automatonOf(kNamedNfa), {{"ab", "'ab' is traced"}}).dot);
  // Comparing rfind at position 0 checks that the SVG starts with the XML declaration.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  for (const std::string name : {"start", "middle", "fin"}) {
    EXPECT_NE(svg.find(">" + name + "</text>"), std::string::npos) << name;
  }
  EXPECT_NE(svg.find("&#39;ab&#39; is traced"), std::string::npos);
}

// Quotes, backslashes and markup in names reach the picture as they are.
TEST(RenderSvg, ShowsNamesFromUserInputAsTheyAre) {
  orvex::NFA nfa;
  nfa.addInitial(nfa.addState(orvex::StateName(std::string("a\"b\\N<c>"))));
  const std::string svg = renderSvg(diagramDot(nfa, {{"@epsilon", "<b>&'"}}).dot);
  // The quote, < and > come out as SVG entities. Because diagramDot escaped the backslash, \N
  // shows as typed and not as the node name.
  EXPECT_NE(svg.find(">a&quot;b\\N&lt;c&gt;</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("&lt;b&gt;&amp;&#39;"), std::string::npos) << svg;
}

TEST(RenderSvg, RefusesTextGraphvizCannotRead) {
  EXPECT_THROW(renderSvg("digraph { a -> "), DrawError);
  // Both a cut-off graph and empty text are refused with DrawError.
  EXPECT_THROW(renderSvg(""), DrawError);
  // The context stays usable after a refusal.
  EXPECT_NE(renderSvg("digraph { a -> b }").find("<svg"), std::string::npos);
}

TEST(RenderSvg, CallsFromSeveralThreadsTakeTurns) {
  const std::string dot = diagramDot(*automatonOf(kNamedNfa)).dot;
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  // Four threads render the same DOT text at once, and each must give the same SVG as the others.
  for (std::string& result : results) threads.emplace_back([&dot, &result] { result = renderSvg(dot); });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, results.front());
}

TEST(DiagramFor, WritesDotOrSvgByTheFileNameAndNothingAboveTheBound) {
  const auto nfa = automatonOf(kNamedNfa);
  // The format is chosen from the file name's extension regardless of case, since "DOT" gives DOT
  // text.
  EXPECT_EQ(diagramFor("picture.DOT", nfa, {}).contents.rfind("digraph automaton {", 0), 0u);
  EXPECT_NE(diagramFor("picture.svg", nfa, {}).contents.find("<svg"), std::string::npos);

  auto chain = std::make_shared<orvex::NFA>();
  for (std::size_t i = 0; i <= kMaxStates; ++i) chain->addState();
  // The state bound also holds here: 301 states give empty contents and a message naming the
  // count.
  const DiagramFile none = diagramFor("picture.svg", chain, {});
  EXPECT_TRUE(none.contents.empty());
  EXPECT_NE(none.message.find("301 states"), std::string::npos);
}

TEST(TrimmedCopy, DropsUselessStatesAndLeavesTheOriginal) {
  // State 2 is reached but leads to no final state, and state 3 is never reached from 0, so only 0
  // and 1 remain.
  const auto nfa = automatonOf("@NFA 1 * 0\n0 a 1\n0 b 2\n3 a 1\n");
  const auto trimmed = trimmedCopy(*nfa);
  EXPECT_EQ(trimmed->size(), 2u);
  EXPECT_EQ(nfa->size(), 4u);
}

}  // namespace
}  // namespace vandrel::draw
