// Diagrams of automata and transducers as Graphviz DOT text, with witness
// words traced on them.
//
// States are circles named by their state names (initial states get an
// arrow from a blank point, final states a double circle); the transitions
// between two states become one edge whose label joins theirs ("a, b";
// transducer arcs "in/out"; the empty word shown as ε). A traced word is one
// run of the automaton on it, found by a breadth-first search over (state,
// position) pairs, so no recursion follows the word or the automaton; its
// edges get the word's colour and the legend names it.
// Tested by tests/draw/diagram_test.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fa/fa.h"

namespace vandrel::draw {

// Above these sizes nothing is laid out: the layout of a larger graph takes
// too long to wait for and its picture cannot be read anyway. Graphviz's time
// follows the edges far more than the states: 300 states in a chain take a
// tenth of a second, 300 states with 600 random edges several seconds even
// with the quick settings below.
inline constexpr std::size_t kMaxStates = 300;
inline constexpr std::size_t kMaxEdges = 600;  // merged (source, target) edges
// Above this many edges the layout trades looks for time: fewer crossing and
// ranking passes, straight edges (curved routing alone takes minutes on a few
// hundred random edges).
inline constexpr std::size_t kDetailedEdges = 40;

// A word to trace and the legend's text for it.
struct TracedWord {
  std::string word;     // symbols one after another; Epsilon for the empty word
  std::string caption;  // "'ab' violates with 'a'"
};

// One edge of the diagram: every transition from `source` to `target`.
struct Edge {
  std::size_t source;
  std::size_t target;
  std::vector<std::string> labels;  // shown labels, in order of first appearance, each once
};

// One run of an automaton on a word: the transitions it takes, as indices
// into the diagram's edges, and how far it got.
struct Trace {
  std::vector<std::size_t> edges;  // edge indices in the order the run takes them
  std::size_t symbolsRead = 0;     // characters of the word the run reads
  bool accepted = false;           // the run reads the whole word and ends in a final state
};

// The edges of the automaton (a transducer's arcs labelled "in/out"), sources
// increasing, or nullopt once more than kMaxEdges of them turn up.
std::optional<std::vector<Edge>> diagramEdges(const orvex::FA& automaton);

// An accepting run on the word when there is one (the fewest transitions),
// else a run reading the longest prefix that some run reads. Labels match the
// word's text symbol by symbol, so symbols of several characters work too.
// Transducers are not traced (their runs read pairs of words): an empty trace.
Trace traceWord(const orvex::FA& automaton, const std::vector<Edge>& edges, const std::string& word);

// The DOT text of a diagram, or the sentence saying why there is none.
struct DotText {
  std::string dot;      // empty when the automaton is too large
  std::string message;  // "The automaton has 1234 states; ..." when dot is empty
};

// The diagram of the automaton with the words traced on it, in the colours
// of wordColour, and a legend naming them.
DotText diagramDot(const orvex::FA& automaton, const std::vector<TracedWord>& words = {});

// The colour of the n-th traced word (a short cycle of distinct colours).
std::string wordColour(std::size_t n);

// The text as a double-quoted DOT string that Graphviz shows as it is.
std::string dotQuoted(const std::string& text);

}  // namespace vandrel::draw
