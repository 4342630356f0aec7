// Witness searches on standard-form transducers: a pair of the relation
// (nonEmptyW), an input with two different outputs (nonFunctionalW), the
// square they rest on, and membership of one word pair (evalWordP).
//
// nonEmptyW is a breadth-first search, so its pair labels a shortest path to
// a final state. nonFunctionalW builds the square (pairs of states reading
// the same input), keeps its useful part, and walks it breadth-first giving
// every pair the delay between its two outputs; a pair reached with two
// different delays, a divergence, or a final pair with a pending delay proves
// non-functionality, and a shortest completion to a final pair finishes the
// witness. Paths are kept as parent links, not as words, so memory stays
// linear in the square.
// Tested by tests/library/transducers_witness_test.cpp.
#include <algorithm>
#include <cstdint>

#include "common/errors.h"
#include "common/budget.h"
#include "common/symbols.h"
#include "common/word_utils.h"
#include "fl/fl.h"
#include "transducers/transducers.h"
#include "transducers/transducers_internal.h"

namespace orvex {

using detail::FlatTransducer;
using detail::LabelTable;

namespace {

// Epsilon for the empty word.
std::string wordText(std::string word) { return word.empty() ? Epsilon : word; }

// The label as a piece of a word: Epsilon contributes nothing.
const std::string& piece(const std::string& label) {
  static const std::string kEmpty;
  return label == Epsilon ? kEmpty : label;
}

// ------------------------------------------------------------------- square

// The square of a transducer, explored from the pairs of initial states in
// creation order; state s owns arcs [rowStart[s], rowStart[s+1]).
struct Square {
  struct Arc {
    std::uint32_t input;
    std::uint32_t first;   // output of the first run
    std::uint32_t second;  // output of the second run
    std::size_t target;
  };
  std::vector<std::pair<std::size_t, std::size_t>> states;  // square state -> (i1, i2)
  std::vector<std::size_t> rowStart;
  std::vector<Arc> arcs;
  std::vector<std::size_t> initial;  // square states made of two initial states
  std::vector<char> final;           // both components final
};

Square buildSquare(const Transducer& t, const FlatTransducer& ft) {
  Square square;
  detail::PairIndex index(t.size(), t.size());
  detail::pairSpace(t.size(), t.size());
  MemoryCharge charge;  // the square's states and arcs, while it is built
  WorkTicker ticker;    // one unit per arc
  auto stateOf = [&](std::size_t i1, std::size_t i2) {
    std::size_t state = index.find(i1, i2);
    ticker.tick();
    if (state == NoIndex) {
      charge.add(detail::kExploredPairBytes);
      state = square.states.size();
      index.set(i1, i2, state);
      square.states.emplace_back(i1, i2);
    }
    return state;
  };
  for (std::size_t i1 : t.Initial) {
    for (std::size_t i2 : t.Initial) square.initial.push_back(stateOf(i1, i2));
  }
  // States are expanded in creation order, so each one's arcs are contiguous.
  for (std::size_t s = 0; s < square.states.size(); ++s) {
    ticker.tick();
    const auto [i1, i2] = square.states[s];
    square.rowStart.push_back(square.arcs.size());
    square.final.push_back(t.finalP(i1) && t.finalP(i2));
    const FlatTransducer::Group* a = ft.groups.data() + ft.rowStart[i1];
    const FlatTransducer::Group* aEnd = ft.groups.data() + ft.rowStart[i1 + 1];
    const FlatTransducer::Group* b = ft.groups.data() + ft.rowStart[i2];
    const FlatTransducer::Group* bEnd = ft.groups.data() + ft.rowStart[i2 + 1];
    detail::forEachCommonLabel(a, aEnd, b, bEnd, [&](const FlatTransducer::Group& g1, const FlatTransducer::Group& g2) {
      for (std::size_t k = g1.begin; k < g1.end; ++k) {
        for (std::size_t m = g2.begin; m < g2.end; ++m) {
          const std::size_t target = stateOf(ft.arcs[k].target, ft.arcs[m].target);
          charge.add(sizeof(Square::Arc));
          square.arcs.push_back(Square::Arc{g1.key, ft.arcs[k].other, ft.arcs[m].other, target});
        }
      }
    });
  }
  square.rowStart.push_back(square.arcs.size());
  return square;
}

// Marks the square states from which a final state can be reached (every
// explored state is reachable, so these are the useful ones).
std::vector<char> usefulSquareStates(const Square& square) {
  const std::size_t n = square.states.size();
  std::vector<std::size_t> predStart(n + 1, 0);
  for (const Square::Arc& arc : square.arcs) ++predStart[arc.target + 1];
  for (std::size_t i = 0; i < n; ++i) predStart[i + 1] += predStart[i];
  std::vector<std::size_t> preds(square.arcs.size());
  {
    std::vector<std::size_t> fill(predStart.begin(), predStart.end() - 1);
    for (std::size_t s = 0; s < n; ++s) {
      for (std::size_t k = square.rowStart[s]; k < square.rowStart[s + 1]; ++k) preds[fill[square.arcs[k].target]++] = s;
    }
  }
  std::vector<char> useful(n, 0);
  std::vector<std::size_t> stack;  // each state is pushed once
  for (std::size_t s = 0; s < n; ++s) {
    if (square.final[s]) {
      useful[s] = 1;
      stack.push_back(s);
    }
  }
  WorkTicker ticker;
  while (!stack.empty()) {
    ticker.tick();
    const std::size_t t = stack.back();
    stack.pop_back();
    for (std::size_t k = predStart[t]; k < predStart[t + 1]; ++k) {
      if (!useful[preds[k]]) {
        useful[preds[k]] = 1;
        stack.push_back(preds[k]);
      }
    }
  }
  return useful;
}

// The words read and written along a list of square arcs.
struct Triple {
  std::string input, first, second;
  void append(const LabelTable& labels, const Square::Arc& arc) {
    input += piece(labels.label(arc.input));
    first += piece(labels.label(arc.first));
    second += piece(labels.label(arc.second));
  }
  void append(const Triple& more) {
    input += more.input;
    first += more.first;
    second += more.second;
  }
  WitnessTriple witness() const { return WitnessTriple{wordText(input), wordText(first), wordText(second)}; }
};

// The delay between the two outputs read so far: `side` 0 when they are
// equal, 1 when the first is the second followed by `rest`, 2 the reverse.
struct Delay {
  int side = 0;
  std::string rest;
  friend bool operator==(const Delay&, const Delay&) = default;
};

// The delay after appending b1 and b2 to the two outputs, or none when the
// outputs diverge (neither is a prefix of the other).
std::optional<Delay> nextDelay(const Delay& d, const std::string& b1, const std::string& b2) {
  const std::string x = (d.side == 1 ? d.rest : std::string()) + b1;
  const std::string y = (d.side == 2 ? d.rest : std::string()) + b2;
  if (x == y) return Delay{};
  if (y.size() > x.size() && y.compare(0, x.size(), x) == 0) return Delay{2, y.substr(x.size())};
  if (x.size() > y.size() && x.compare(0, y.size(), y) == 0) return Delay{1, x.substr(y.size())};
  return std::nullopt;
}

// The breadth-first walk of the useful square with delays.
class FunctionalitySearch {
 public:
  FunctionalitySearch(const Square& square, const LabelTable& labels)
      : square_(square), labels_(labels), useful_(usefulSquareStates(square)) {}

  bool hasUsefulFinal() const {
    for (std::size_t s = 0; s < square_.states.size(); ++s) {
      if (useful_[s] && square_.final[s]) return true;
    }
    return false;
  }

  WitnessTriple run() {
    const std::size_t n = square_.states.size();
    delay_.assign(n, Delay{});
    reached_.assign(n, 0);
    parentArc_.assign(n, NoIndex);
    std::vector<std::size_t> queue;  // each state enters once
    for (std::size_t s : square_.initial) {
      if (useful_[s] && !reached_[s]) {
        reached_[s] = 1;
        queue.push_back(s);
      }
    }
    WorkTicker ticker;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      ticker.tick();
      const std::size_t s = queue[head];
      for (std::size_t k = square_.rowStart[s]; k < square_.rowStart[s + 1]; ++k) {
        const Square::Arc& arc = square_.arcs[k];
        const std::size_t t = arc.target;
        if (!useful_[t]) continue;
        const std::optional<Delay> d =
            nextDelay(delay_[s], piece(labels_.label(arc.first)), piece(labels_.label(arc.second)));
        if (!d || (square_.final[t] && d->side != 0)) {
          // The outputs differ for good: any completion keeps them apart.
          Triple p = pathTo(s);
          p.append(labels_, arc);
          p.append(completion(t));
          return p.witness();
        }
        if (reached_[t]) {
          if (delay_[t] == *d) continue;
          // Two paths reach t with different delays: after one completion at
          // most one of them can end with equal outputs.
          const Triple c = completion(t);
          Triple q = pathTo(s);
          q.append(labels_, arc);
          q.append(c);
          if (q.first != q.second) return q.witness();
          Triple other = pathTo(t);
          other.append(c);
          return other.witness();
        }
        reached_[t] = 1;
        delay_[t] = *d;
        parentArc_[t] = k;
        queue.push_back(t);
      }
    }
    return WitnessTriple{};
  }

 private:
  // The words along the search tree from an initial state to s.
  Triple pathTo(std::size_t s) const {
    std::vector<std::size_t> arcs;
    for (std::size_t k = parentArc_[s]; k != NoIndex; k = parentArc_[sourceOf(k)]) arcs.push_back(k);
    Triple out;
    for (auto it = arcs.rbegin(); it != arcs.rend(); ++it) out.append(labels_, square_.arcs[*it]);
    return out;
  }

  // The state owning arc k (binary search in the row starts).
  std::size_t sourceOf(std::size_t k) const {
    const auto it = std::upper_bound(square_.rowStart.begin(), square_.rowStart.end(), k);
    return static_cast<std::size_t>(it - square_.rowStart.begin()) - 1;
  }

  // The words of a shortest path from s to a final state through useful
  // states (one exists, as s is useful).
  Triple completion(std::size_t s) const {
    const std::size_t n = square_.states.size();
    std::vector<std::size_t> via(n, NoIndex);  // arc by which a state was first reached
    std::vector<char> seen(n, 0);
    std::vector<std::size_t> queue{s};
    seen[s] = 1;
    WorkTicker ticker;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      ticker.tick();
      const std::size_t u = queue[head];
      if (square_.final[u]) {
        std::vector<std::size_t> arcs;
        for (std::size_t v = u; v != s; v = sourceOf(via[v])) arcs.push_back(via[v]);
        Triple out;
        for (auto it = arcs.rbegin(); it != arcs.rend(); ++it) out.append(labels_, square_.arcs[*it]);
        return out;
      }
      for (std::size_t k = square_.rowStart[u]; k < square_.rowStart[u + 1]; ++k) {
        const std::size_t t = square_.arcs[k].target;
        if (!useful_[t] || seen[t]) continue;
        seen[t] = 1;
        via[t] = k;
        queue.push_back(t);
      }
    }
    // Unreachable for a useful state; kept as the library's failure kind.
    throw TRError();
  }

  const Square& square_;
  const LabelTable& labels_;
  std::vector<char> useful_;          // can reach a final square state
  std::vector<Delay> delay_;          // delay of each reached state
  std::vector<char> reached_;         // has a delay (queued or expanded)
  std::vector<std::size_t> parentArc_;  // arc of the search tree into the state; NoIndex for roots
};

LabelTable labelsOf(const Transducer& t) {
  std::vector<std::string> labels;
  detail::collectLabels(t, labels);
  return LabelTable(std::move(labels));
}

std::shared_ptr<NFA> squareAutomaton(const Transducer& t, bool byNames) {
  const LabelTable labels = labelsOf(t);
  const Square square = buildSquare(t, detail::flattenTransducer(t, labels, false, false));
  auto nfa = std::make_shared<NFA>();
  std::vector<StateName> names;
  names.reserve(square.states.size());
  for (const auto& [i1, i2] : square.states) {
    names.push_back(byNames ? StateName::pair(t.stateName(i1), t.stateName(i2))
                            : StateName::pair(StateName(i1), StateName(i2)));
  }
  nfa->_setStates(std::move(names));
  nfa->delta.resize(nfa->size());
  for (std::size_t s : square.initial) nfa->addInitial(s);
  for (std::size_t s = 0; s < square.states.size(); ++s) {
    if (square.final[s]) nfa->addFinal(s);
    for (std::size_t k = square.rowStart[s]; k < square.rowStart[s + 1]; ++k) {
      const Square::Arc& arc = square.arcs[k];
      nfa->addTransition(s, squareLabel(labels.label(arc.input), labels.label(arc.first), labels.label(arc.second)),
                         arc.target);
    }
  }
  return nfa;
}

}  // namespace

// ------------------------------------------------------------ emptiness

WitnessPair SFT::nonEmptyW() const {
  const std::size_t n = size();
  std::vector<const TransducerArc*> via(n, nullptr);  // arc of first discovery
  std::vector<std::size_t> from(n, NoIndex);          // its source
  std::vector<char> seen(n, 0);
  std::vector<std::size_t> queue;  // each state enters once
  for (std::size_t i : Initial) {
    if (!seen[i]) {
      seen[i] = 1;
      queue.push_back(i);
    }
  }
  WorkTicker ticker;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    ticker.tick();
    const std::size_t s = queue[head];
    if (finalP(s)) {
      std::vector<const TransducerArc*> arcs;
      for (std::size_t v = s; via[v] != nullptr; v = from[v]) arcs.push_back(via[v]);
      std::string input, output;
      for (auto it = arcs.rbegin(); it != arcs.rend(); ++it) {
        input += piece((*it)->input);
        output += piece((*it)->output);
      }
      return WitnessPair{wordText(input), wordText(output)};
    }
    for (const TransducerArc& arc : delta[s]) {
      if (seen[arc.target]) continue;
      seen[arc.target] = 1;
      via[arc.target] = &arc;
      from[arc.target] = s;
      queue.push_back(arc.target);
    }
  }
  return WitnessPair{};
}

// ------------------------------------------------------------ functionality

WitnessTriple SFT::nonFunctionalW() const {
  // Epsilon/Epsilon loops let one run stand still while the other makes an
  // input-epsilon move; they change no word, so they are added to the view.
  const bool loops = epsilonP() || epsilonOutP();
  const LabelTable labels = labelsOf(*this);
  const Square square = buildSquare(*this, detail::flattenTransducer(*this, labels, false, loops));
  FunctionalitySearch search(square, labels);
  if (!search.hasUsefulFinal()) return WitnessTriple{};
  return search.run();
}

std::shared_ptr<NFA> SFT::square_fv() const { return squareAutomaton(*this, false); }

std::shared_ptr<NFA> SFT::square() const { return squareAutomaton(*this, true); }

// ------------------------------------------------------------ membership

namespace {

// The minimal acyclic automaton and the trie of a one-word language.
std::shared_ptr<FA> wordMADFA(const std::string& word) { return FL(std::vector<std::string>{word}).MADFA(); }
std::shared_ptr<FA> wordTrie(const std::string& word) { return FL(std::vector<std::string>{word}).trieFA()->toNFA(); }

}  // namespace

bool SFT::evalWordP(const std::pair<std::string, std::string>& words) const {
  const auto restricted = inIntersection(wordMADFA(words.first));
  return !restricted->outIntersection(wordMADFA(words.second))->emptyP();
}

bool SFT::evalWordSlowP(const std::pair<std::string, std::string>& words) const {
  const auto restricted = inIntersectionSlow(wordTrie(words.first));
  return !restricted->outIntersection(wordTrie(words.second))->emptyP();
}

}  // namespace orvex
