// Laying out DOT text with Graphviz and rendering it as SVG, in memory.
// Tested by tests/draw/render_test.cpp.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "draw/diagram.h"

namespace vandrel::draw {

// Graphviz refused the DOT text or could not lay it out.
class DrawError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The SVG text of the graph laid out by `dot`. Safe to call from any thread:
// Graphviz keeps global state, so one context serves every call, one call at
// a time. Throws DrawError when the text does not parse or the layout fails.
std::string renderSvg(const std::string& dot);

// A diagram in the format its file name asks for: DOT text for a name ending
// in ".dot" (any case), SVG otherwise; or the sentence saying why there is
// none (the automaton is too large).
struct DiagramFile {
  std::string contents;  // empty when there is no diagram
  std::string message;   // why there is none
};
DiagramFile diagramFor(const std::string& fileName, const std::shared_ptr<orvex::FA>& automaton,
                       const std::vector<TracedWord>& words);

// An independent copy of the automaton without the states that lie on no
// path from an initial to a final state.
std::shared_ptr<orvex::FA> trimmedCopy(const orvex::FA& automaton);

}  // namespace vandrel::draw
