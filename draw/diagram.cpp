// Diagrams of automata and transducers as DOT text, with witness words traced
// on them. The transitions are listed once (bounded), merged per (source,
// target) pair, and a word's run is found by a breadth-first search over
// (state, position) pairs whose parents give the path back.
// Tested by tests/draw/diagram_test.cpp.
#include "draw/diagram.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "common/budget.h"
#include "common/symbols.h"
#include "transducers/transducers.h"

namespace vandrel::draw {

namespace {

// Transitions listed before an automaton counts as too large; beyond it the
// edge labels alone would be unreadable.
constexpr std::size_t kMaxTransitions = 20 * kMaxEdges;
// (state, position) pairs a trace may visit; a witness word is short, so this
// only stops pathological nondeterministic cases, with the best run so far.
constexpr std::size_t kMaxTraceNodes = std::size_t{1} << 21;

// One transition as the diagram sees it.
struct RawTransition {
  std::size_t source;
  std::string input;  // the symbol read (Epsilon for none): what a trace matches
  std::string shown;  // its label on the diagram
  std::size_t target;
};

std::string shownSymbol(const std::string& symbol) { return symbol == orvex::Epsilon ? "ε" : symbol; }

// Every transition, sources increasing; nullopt above kMaxTransitions.
std::optional<std::vector<RawTransition>> listTransitions(const orvex::FA& automaton) {
  std::vector<RawTransition> list;
  auto add = [&list](std::size_t source, const std::string& input, std::string shown, std::size_t target) {
    if (list.size() == kMaxTransitions) return false;
    list.push_back(RawTransition{source, input, std::move(shown), target});
    return true;
  };
  if (const auto* transducer = dynamic_cast<const orvex::Transducer*>(&automaton)) {
    for (std::size_t s = 0; s < transducer->delta.size(); ++s) {
      for (const orvex::TransducerArc& arc : transducer->delta[s]) {
        if (!add(s, arc.input, shownSymbol(arc.input) + "/" + shownSymbol(arc.output), arc.target)) return std::nullopt;
      }
    }
  } else if (const auto* nfa = dynamic_cast<const orvex::NFA*>(&automaton)) {
    for (std::size_t s = 0; s < nfa->delta.size(); ++s) {
      for (const orvex::LabelTargets& entry : nfa->delta[s]) {
        for (std::size_t target : entry.targets) {
          if (!add(s, entry.label, shownSymbol(entry.label), target)) return std::nullopt;
        }
      }
    }
  } else if (const auto* dfa = dynamic_cast<const orvex::DFA*>(&automaton)) {
    for (std::size_t s = 0; s < dfa->delta.size(); ++s) {
      for (const orvex::SymbolTarget& entry : dfa->delta[s]) {
        if (!add(s, entry.symbol, entry.symbol, entry.target)) return std::nullopt;
      }
    }
  }
  return list;
}

// (source, target) -> edge index.
using EdgeIndex = std::map<std::pair<std::size_t, std::size_t>, std::size_t>;

EdgeIndex indexEdges(const std::vector<Edge>& edges) {
  EdgeIndex index;
  for (std::size_t e = 0; e < edges.size(); ++e) index.emplace(std::make_pair(edges[e].source, edges[e].target), e);
  return index;
}

// A move of the trace search: read `input` (nothing for Epsilon), go to `target` along edge `edge`.
struct Move {
  std::string input;
  std::size_t target;
  std::size_t edge;
};

// How a (state, position) pair was first reached.
struct Parent {
  std::uint64_t from;  // the previous pair's key; itself for a start pair
  std::size_t edge;    // edge taken from it
};

std::string wordText(const std::string& word) { return word == orvex::Epsilon ? std::string() : word; }

}  // namespace

std::optional<std::vector<Edge>> diagramEdges(const orvex::FA& automaton) {
  const std::optional<std::vector<RawTransition>> transitions = listTransitions(automaton);
  if (!transitions) return std::nullopt;
  std::vector<Edge> edges;
  EdgeIndex index;
  for (const RawTransition& t : *transitions) {
    const auto [where, added] = index.emplace(std::make_pair(t.source, t.target), edges.size());
    if (added) {
      if (edges.size() == kMaxEdges) return std::nullopt;
      edges.push_back(Edge{t.source, t.target, {}});
    }
    std::vector<std::string>& labels = edges[where->second].labels;
    bool known = false;
    for (const std::string& label : labels) known = known || label == t.shown;
    if (!known) labels.push_back(t.shown);
  }
  return edges;
}

Trace traceWord(const orvex::FA& automaton, const std::vector<Edge>& edges, const std::string& word) {
  Trace trace;
  if (dynamic_cast<const orvex::Transducer*>(&automaton) != nullptr) return trace;
  const std::optional<std::vector<RawTransition>> transitions = listTransitions(automaton);
  if (!transitions) return trace;

  const EdgeIndex index = indexEdges(edges);
  std::vector<std::vector<Move>> moves(automaton.size());
  for (const RawTransition& t : *transitions) {
    const auto found = index.find({t.source, t.target});
    if (found != index.end()) moves[t.source].push_back(Move{t.input, t.target, found->second});
  }

  const std::string text = wordText(word);
  const std::uint64_t width = text.size() + 1;
  auto key = [width](std::size_t state, std::size_t position) { return state * width + position; };

  // Breadth first, so the run found has the fewest transitions; each pair
  // enters the queue once, and at most kMaxTraceNodes pairs are kept.
  std::unordered_map<std::uint64_t, Parent> parents;
  std::deque<std::uint64_t> queue;
  for (std::size_t start : automaton.initialSet()) {
    if (parents.emplace(key(start, 0), Parent{key(start, 0), 0}).second) queue.push_back(key(start, 0));
  }
  if (queue.empty()) return trace;
  std::uint64_t best = queue.front();
  std::uint64_t reached = best;
  bool accepted = false;
  orvex::WorkTicker ticker;
  while (!queue.empty()) {
    const std::uint64_t node = queue.front();
    queue.pop_front();
    ticker.tick();
    const std::size_t state = node / width;
    const std::size_t position = node % width;
    if (position > best % width) best = node;
    if (position == text.size() && automaton.Final.count(state) != 0) {
      reached = node;
      accepted = true;
      break;
    }
    for (const Move& move : moves[state]) {
      std::size_t next = position;
      if (move.input != orvex::Epsilon) {
        if (move.input.empty() || text.compare(position, move.input.size(), move.input) != 0) continue;
        next = position + move.input.size();
      }
      const std::uint64_t nextKey = key(move.target, next);
      if (parents.size() == kMaxTraceNodes) break;
      if (parents.emplace(nextKey, Parent{node, move.edge}).second) queue.push_back(nextKey);
    }
  }
  if (!accepted) reached = best;

  trace.accepted = accepted;
  trace.symbolsRead = reached % width;
  // The path back through the parents: at most one step per pair visited.
  for (std::uint64_t node = reached; parents.at(node).from != node; node = parents.at(node).from) {
    trace.edges.push_back(parents.at(node).edge);
  }
  std::reverse(trace.edges.begin(), trace.edges.end());
  return trace;
}

std::string wordColour(std::size_t n) {
  static const char* const kColours[] = {"#d62728", "#1f77b4", "#2ca02c", "#9467bd",
                                         "#ff7f0e", "#17becf", "#8c564b", "#e377c2"};
  return kColours[n % (sizeof kColours / sizeof kColours[0])];
}

std::string dotQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";  // a lone backslash would start a Graphviz escape (\N, \G, \l)
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? separator : "") + parts[i];
  return out;
}

// The legend's line for a word, saying how far an unaccepted word is read.
std::string legendLine(const TracedWord& word, const Trace& trace) {
  if (trace.accepted) return word.caption;
  const std::string text = wordText(word.word);
  if (trace.symbolsRead == 0) return word.caption + " (not accepted; no run reads any of it)";
  return word.caption + " (not accepted; the run drawn reads '" + text.substr(0, trace.symbolsRead) + "')";
}

// The legend: one line of text per word, in its colour. Invisible edges
// from the final states put it in a column right of them; plain labels and
// no rank constraints, which cost Graphviz memory it never gives back.
std::string legend(const orvex::FA& automaton, const std::vector<TracedWord>& words,
                   const std::vector<Trace>& traces) {
  std::string text;
  for (std::size_t w = 0; w < words.size(); ++w) {
    // "\l" ends a left-justified line; the text itself is escaped first.
    std::string label = dotQuoted("━━ " + legendLine(words[w], traces[w]));
    label.insert(label.size() - 1, "\\l");
    const std::string node = "legend" + std::to_string(w);
    text += "  " + node + " [shape=plaintext, label=" + label + ", fontcolor=" + dotQuoted(wordColour(w)) + "];\n";
    for (std::size_t f : automaton.Final) text += "  s" + std::to_string(f) + " -> " + node + " [style=invis];\n";
  }
  return text;
}

}  // namespace

DotText diagramDot(const orvex::FA& automaton, const std::vector<TracedWord>& words) {
  if (automaton.size() > kMaxStates) {
    return {"", "The automaton has " + std::to_string(automaton.size()) + " states; diagrams are drawn for at most " +
                    std::to_string(kMaxStates) + "."};
  }
  const std::optional<std::vector<Edge>> edges = diagramEdges(automaton);
  if (!edges) {
    return {"", "The automaton has " + std::to_string(automaton.size()) +
                    " states but too many transitions to draw; diagrams are drawn for at most " +
                    std::to_string(kMaxEdges) + " edges."};
  }

  std::vector<Trace> traces;
  std::vector<std::vector<std::string>> edgeColours(edges->size());
  for (std::size_t w = 0; w < words.size(); ++w) {
    traces.push_back(traceWord(automaton, *edges, words[w].word));
    std::vector<char> used(edges->size(), 0);
    for (std::size_t e : traces.back().edges) {
      if (!used[e]) edgeColours[e].push_back(wordColour(w));
      used[e] = 1;
    }
  }

  std::string dot = "digraph automaton {\n  rankdir=LR;\n  node [shape=circle, fontname=\"Helvetica\"];\n"
                    "  edge [fontname=\"Helvetica\"];\n";
  if (edges->size() > kDetailedEdges) {
    dot += "  mclimit=0.05;\n  nslimit=2;\n  nslimit1=2;\n  searchsize=10;\n  splines=line;\n";
  }
  const orvex::IndexSet initial = automaton.initialSet();
  for (std::size_t s = 0; s < automaton.size(); ++s) {
    dot += "  s" + std::to_string(s) + " [label=" + dotQuoted(automaton.stateName(s).str()) +
           (automaton.finalP(s) ? ", shape=doublecircle" : "") + "];\n";
  }
  for (std::size_t s : initial) {
    dot += "  start" + std::to_string(s) + " [shape=point, style=invis];\n  start" + std::to_string(s) + " -> s" +
           std::to_string(s) + ";\n";
  }
  for (std::size_t e = 0; e < edges->size(); ++e) {
    const Edge& edge = (*edges)[e];
    dot += "  s" + std::to_string(edge.source) + " -> s" + std::to_string(edge.target) +
           " [label=" + dotQuoted(joined(edge.labels, ", "));
    if (!edgeColours[e].empty()) dot += ", color=" + dotQuoted(joined(edgeColours[e], ":")) + ", penwidth=2.5";
    dot += "];\n";
  }
  if (!words.empty()) dot += legend(automaton, words, traces);
  dot += "}\n";
  return {dot, ""};
}

}  // namespace vandrel::draw
