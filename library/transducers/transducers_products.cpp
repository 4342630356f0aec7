// Products of standard-form transducers with automata and with each other:
// the input products (fast and pair-named), the output product, composition,
// the projections onto automata and the image of a language.
//
// Both sides are first flattened into rows of integer-labelled groups sorted
// by label id; a product state is then expanded by merging the two sorted
// group lists, so each created transition costs a constant plus one append.
// The fast input product addresses pair (s1, s2) as s1 * N2 + s2 and emits
// every row already in order; the others map pairs to states through a
// PairIndex and sort each new row once. Waiting until one side moves is done
// with Epsilon loops on the flattened view (no copy), except on the
// transducer side of an input or output product with an automaton that has
// Epsilon transitions, where the rebuilt copy is part of the result's shape.
// Every exploration is first-in first-out, bounded by the number of pairs.
// Tested by tests/library/transducers_products_test.cpp.
#include <algorithm>
#include <typeinfo>

#include "common/errors.h"
#include "common/budget.h"
#include "common/symbols.h"
#include "fa/fa_internal.h"
#include "fl/fl.h"
#include "transducers/transducers.h"
#include "transducers/transducers_internal.h"

namespace orvex {

using detail::FlatAutomaton;
using detail::FlatTransducer;
using detail::forEachCommonLabel;
using detail::LabelTable;

namespace {

// The fast product allocates every pair up front: its name and empty row.
constexpr std::size_t kFastStateBytes = 120;

// The two sides of an input or output product after preparation.
struct ProductSides {
  const SFT* transducer = nullptr;     // the operand, or `copy`
  std::shared_ptr<SFT> copy;           // rebuilt copy with Epsilon/Epsilon loops, when needed
  std::shared_ptr<NFA> automaton;      // the automaton operand as an NFA
  bool automatonLoops = false;         // flatten the automaton with Epsilon loops
};

// `transducerMovesAlone`: whether the transducer side has transitions the
// automaton must wait through (its matched label is Epsilon). The transducer
// side waits when the automaton has Epsilon transitions.
ProductSides prepareSides(const SFT& self, const std::shared_ptr<FA>& operand, bool transducerMovesAlone) {
  ProductSides sides;
  sides.automaton = detail::automatonOperand(operand);
  sides.automatonLoops = transducerMovesAlone;
  sides.transducer = &self;
  if (sides.automaton->epsilonP()) {
    sides.copy = self.rebuiltCopy();
    sides.copy->addEpsilonLoops();
    sides.transducer = sides.copy.get();
  }
  return sides;
}

LabelTable labelsOf(const Transducer& t, const NFA* a, const Transducer* other = nullptr) {
  std::vector<std::string> labels;
  detail::collectLabels(t, labels);
  if (a != nullptr) detail::collectLabels(*a, labels);
  if (other != nullptr) detail::collectLabels(*other, labels);
  return LabelTable(std::move(labels));
}

// The symbols (not Epsilon) whose ids are marked.
void addMarked(const LabelTable& labels, const std::vector<char>& marked, SymbolSet& into) {
  for (std::uint32_t id = 0; id < labels.count(); ++id) {
    if (marked[id] && id != labels.epsilon()) into.insert(labels.label(id));
  }
}

SymbolSet unionOf(const SymbolSet& a, const SymbolSet& b) {
  SymbolSet out = a;
  out.insert(b.begin(), b.end());
  return out;
}

// Pair-named product states created on first use and expanded in creation
// order (first in, first out). Names are collected and handed to the result
// in one go by finish(), so its name index is built once, at its final size.
class NamedPairs {
 public:
  NamedPairs(SFT& result, const FA& left, const FA& right, bool rightByIndex)
      : result_(result), left_(left), right_(right), rightByIndex_(rightByIndex), index_(left.size(), right.size()) {
    detail::pairSpace(left.size(), right.size());
  }

  std::size_t stateOf(std::size_t l, std::size_t r) {
    std::size_t state = index_.find(l, r);
    ticker_.tick();
    if (state != NoIndex) return state;
    charge_.add(detail::kExploredPairBytes);
    const StateName rightName = rightByIndex_ ? StateName(r) : right_.stateName(r);
    state = names_.size();
    names_.push_back(StateName::pair(left_.stateName(l), rightName));
    result_.delta.emplace_back();
    index_.set(l, r, state);
    components_.emplace_back(l, r);
    return state;
  }
  // The next state to expand, in creation order; false when none is left.
  bool next(std::size_t& state) {
    if (head_ == components_.size()) return false;
    state = head_++;
    return true;
  }
  std::pair<std::size_t, std::size_t> components(std::size_t state) const { return components_[state]; }
  // Gives the result its state names (pairs are unique, so are the names).
  void finish() { result_._setStates(std::move(names_)); }

 private:
  SFT& result_;
  const FA& left_;
  const FA& right_;
  bool rightByIndex_;  // automata are named by their indices in products
  detail::PairIndex index_;                                      // (l, r) -> result state
  std::vector<StateName> names_;                                 // result state -> its pair name
  std::vector<std::pair<std::size_t, std::size_t>> components_;  // result state -> (l, r)
  std::size_t head_ = 0;                                         // next state to expand
  MemoryCharge charge_;                                          // states created so far
  WorkTicker ticker_;                                            // one unit per arc looked up
};

std::vector<char> finalMarks(const FA& fa) {
  std::vector<char> marks(fa.size(), 0);
  for (std::size_t f : fa.Final) marks[f] = 1;
  return marks;
}

// Finals of a pair-named product: every existing pair of final states (found
// by scanning the created pairs, not all pairs of finals).
void markNamedFinals(SFT& result, const NamedPairs& pairs, const FA& left, const FA& right) {
  const std::vector<char> leftFinal = finalMarks(left);
  const std::vector<char> rightFinal = finalMarks(right);
  for (std::size_t state = 0; state < result.size(); ++state) {
    const auto [l, r] = pairs.components(state);
    if (leftFinal[l] && rightFinal[r]) result.Final.insert(result.Final.end(), state);
  }
}

// The rows of a flat view belonging to one state.
template <typename Flat>
auto groupsOf(const Flat& flat, std::size_t state) {
  return std::make_pair(flat.groups.data() + flat.rowStart[state], flat.groups.data() + flat.rowStart[state + 1]);
}

std::shared_ptr<SFT> fastSkeleton(const ProductSides& sides) {
  const SFT& t = *sides.transducer;
  const NFA& a = *sides.automaton;
  const std::size_t n2 = a.size();
  const std::size_t total = detail::pairSpace(t.size(), n2);
  MemoryCharge charge;
  if (total > SIZE_MAX / kFastStateBytes) throw MemoryBudgetExceeded();
  charge.add(total * kFastStateBytes);
  const LabelTable labels = labelsOf(t, &a);
  const FlatTransducer ft = detail::flattenTransducer(t, labels, false, false);
  const FlatAutomaton fa = detail::flattenAutomaton(a, labels, sides.automatonLoops);

  auto result = std::make_shared<SFT>();
  detail::setDefaultStates(*result, total);
  result->delta.resize(total);
  result->Sigma = unionOf(t.Sigma, a.Sigma);

  ProductFrontier frontier(total);
  for (std::size_t i1 : t.Initial) {
    for (std::size_t i2 : a.Initial) {
      result->addInitial(i1 * n2 + i2);
      frontier.push(i1 * n2 + i2);
    }
  }
  std::vector<char> outputUsed(labels.count(), 0);
  WorkTicker ticker;
  while (!frontier.empty()) {
    ticker.tick();
    const std::size_t pair = frontier.pop();
    const std::size_t s1 = pair / n2;
    const std::size_t s2 = pair % n2;
    TransducerRow& row = result->delta[pair];
    const auto [g1, g1End] = groupsOf(ft, s1);
    const auto [g2, g2End] = groupsOf(fa, s2);
    // Size the row first: one allocation per state instead of a few.
    std::size_t arcs = 0;
    forEachCommonLabel(g1, g1End, g2, g2End, [&](const FlatTransducer::Group& tg, const FlatAutomaton::Group& ag) {
      arcs += (tg.end - tg.begin) * (ag.end - ag.begin);
    });
    charge.add(arcs * detail::kProductArcBytes);
    row.reserve(arcs);
    // Groups meet in label order, arcs in (output, target) order and
    // automaton targets increase, so the row is produced sorted.
    forEachCommonLabel(g1, g1End, g2, g2End, [&](const FlatTransducer::Group& tg, const FlatAutomaton::Group& ag) {
      const std::string& input = labels.label(tg.key);
      for (std::size_t k = tg.begin; k < tg.end; ++k) {
        const FlatTransducer::Arc& arc = ft.arcs[k];
        outputUsed[arc.other] = 1;
        const std::string& output = labels.label(arc.other);
        for (std::size_t m = ag.begin; m < ag.end; ++m) {
          const std::size_t target = arc.target * n2 + fa.targets[m];
          ticker.tick();
          row.push_back(TransducerArc{input, output, target});
          frontier.push(target);
        }
      }
    });
  }
  addMarked(labels, outputUsed, result->Output);
  return result;
}

// Expands a pair-named product of two flattened sides into `result`, first
// in first out from the pairs of initial states: at each pair the groups of
// equal label meet, addArcs(group1, group2, row) appends the arcs they give,
// and the row is stored sorted. States are made (and finished) by `pairs`.
template <class Flat1, class Flat2, class AddArcs>
void expandNamedPairs(SFT& result, NamedPairs& pairs, const IndexSet& initial1, const IndexSet& initial2,
                      const Flat1& f1, const Flat2& f2, AddArcs addArcs) {
  for (std::size_t i1 : initial1) {
    for (std::size_t i2 : initial2) result.addInitial(pairs.stateOf(i1, i2));
  }
  TransducerRow pending;  // the row being built; states may be added meanwhile
  MemoryCharge arcs;      // the rows stored so far
  std::size_t state = 0;
  while (pairs.next(state)) {
    const auto [s1, s2] = pairs.components(state);
    const auto [g1, g1End] = groupsOf(f1, s1);
    const auto [g2, g2End] = groupsOf(f2, s2);
    pending.clear();
    forEachCommonLabel(g1, g1End, g2, g2End,
                       [&](const auto& group1, const auto& group2) { addArcs(group1, group2, pending); });
    Transducer::_normalizeRow(pending);
    arcs.add(pending.size() * detail::kProductArcBytes);
    result.delta[state] = pending;
  }
  pairs.finish();
}

// Expands the pair-named input product into `result`, states made by `pairs`.
void explorePairs(const ProductSides& sides, SFT& result, NamedPairs& pairs) {
  const SFT& t = *sides.transducer;
  const NFA& a = *sides.automaton;
  const LabelTable labels = labelsOf(t, &a);
  const FlatTransducer ft = detail::flattenTransducer(t, labels, false, false);
  const FlatAutomaton fa = detail::flattenAutomaton(a, labels, sides.automatonLoops);

  result.Sigma = unionOf(t.Sigma, a.Sigma);
  std::vector<char> outputUsed(labels.count(), 0);
  const auto addArcs = [&](const FlatTransducer::Group& tg, const FlatAutomaton::Group& ag, TransducerRow& pending) {
    for (std::size_t k = tg.begin; k < tg.end; ++k) {
      const FlatTransducer::Arc& arc = ft.arcs[k];
      outputUsed[arc.other] = 1;
      for (std::size_t m = ag.begin; m < ag.end; ++m) {
        const std::size_t target = pairs.stateOf(arc.target, fa.targets[m]);
        pending.push_back(TransducerArc{labels.label(tg.key), labels.label(arc.other), target});
      }
    }
  };
  expandNamedPairs(result, pairs, t.Initial, a.Initial, ft, fa, addArcs);
  addMarked(labels, outputUsed, result.Output);
}

}  // namespace

// ---------------------------------------------------------- input products

std::shared_ptr<SFT> SFT::productInput(const std::shared_ptr<FA>& automaton) const {
  return fastSkeleton(prepareSides(*this, automaton, epsilonP()));
}

std::shared_ptr<SFT> SFT::inIntersection(const std::shared_ptr<FA>& automaton) const {
  const ProductSides sides = prepareSides(*this, automaton, epsilonP());
  auto result = fastSkeleton(sides);
  const std::size_t n2 = sides.automaton->size();
  for (std::size_t f1 : sides.transducer->Final) {
    for (std::size_t f2 : sides.automaton->Final) result->addFinal(f1 * n2 + f2);
  }
  return result;
}

std::shared_ptr<SFT> SFT::productInputSlow(const std::shared_ptr<FA>& automaton) const {
  const ProductSides sides = prepareSides(*this, automaton, epsilonP());
  auto result = std::make_shared<SFT>();
  NamedPairs pairs(*result, *sides.transducer, *sides.automaton, true);
  explorePairs(sides, *result, pairs);
  return result;
}

std::shared_ptr<SFT> SFT::inIntersectionSlow(const std::shared_ptr<FA>& automaton) const {
  const ProductSides sides = prepareSides(*this, automaton, epsilonP());
  auto result = std::make_shared<SFT>();
  NamedPairs pairs(*result, *sides.transducer, *sides.automaton, true);
  explorePairs(sides, *result, pairs);
  markNamedFinals(*result, pairs, *sides.transducer, *sides.automaton);
  return result;
}

// ---------------------------------------------------------- output product

std::shared_ptr<SFT> SFT::outIntersection(const std::shared_ptr<FA>& automaton) const {
  const ProductSides sides = prepareSides(*this, automaton, epsilonOutP());
  const SFT& t = *sides.transducer;
  const NFA& a = *sides.automaton;
  const LabelTable labels = labelsOf(t, &a);
  const FlatTransducer ft = detail::flattenTransducer(t, labels, true, false);
  const FlatAutomaton fa = detail::flattenAutomaton(a, labels, sides.automatonLoops);

  auto result = std::make_shared<SFT>();
  result->Output = unionOf(Output, a.Sigma);
  NamedPairs pairs(*result, t, a, true);
  std::vector<char> inputUsed(labels.count(), 0);
  std::vector<char> outputUsed(labels.count(), 0);
  // Groups here are keyed by output: an output must be read by the automaton.
  const auto addArcs = [&](const FlatTransducer::Group& tg, const FlatAutomaton::Group& ag, TransducerRow& pending) {
    outputUsed[tg.key] = 1;
    for (std::size_t k = tg.begin; k < tg.end; ++k) {
      const FlatTransducer::Arc& arc = ft.arcs[k];
      inputUsed[arc.other] = 1;
      for (std::size_t m = ag.begin; m < ag.end; ++m) {
        const std::size_t target = pairs.stateOf(arc.target, fa.targets[m]);
        pending.push_back(TransducerArc{labels.label(arc.other), labels.label(tg.key), target});
      }
    }
  };
  expandNamedPairs(*result, pairs, t.Initial, a.Initial, ft, fa, addArcs);
  markNamedFinals(*result, pairs, t, a);
  addMarked(labels, inputUsed, result->Sigma);
  addMarked(labels, outputUsed, result->Output);
  return result;
}

std::shared_ptr<SFT> SFT::outIntersectionDerived(const std::shared_ptr<FA>& automaton) const {
  return inverse()->inIntersection(automaton)->inverse();
}

// -------------------------------------------------------------- composition

std::shared_ptr<SFT> SFT::composition(const std::shared_ptr<Transducer>& other) const {
  const Transducer* operand = other.get();
  if (operand == nullptr || typeid(*operand) != typeid(SFT)) throw OrvexGeneralError("Incompatible objects");
  const SFT& second = static_cast<const SFT&>(*other);
  // Each side waits, on an Epsilon/Epsilon loop, while the other moves alone.
  const bool firstWaits = second.epsilonP();
  const bool secondWaits = epsilonOutP();
  const LabelTable labels = labelsOf(*this, nullptr, &second);
  const FlatTransducer f1 = detail::flattenTransducer(*this, labels, true, firstWaits);
  const FlatTransducer f2 = detail::flattenTransducer(second, labels, false, secondWaits);

  auto result = std::make_shared<SFT>();
  NamedPairs pairs(*result, *this, second, false);
  const auto addArcs = [&](const FlatTransducer::Group& a, const FlatTransducer::Group& b, TransducerRow& pending) {
    for (std::size_t k = a.begin; k < a.end; ++k) {
      for (std::size_t m = b.begin; m < b.end; ++m) {
        const std::size_t target = pairs.stateOf(f1.arcs[k].target, f2.arcs[m].target);
        pending.push_back(TransducerArc{labels.label(f1.arcs[k].other), labels.label(f2.arcs[m].other), target});
      }
    }
  };
  expandNamedPairs(*result, pairs, Initial, second.Initial, f1, f2, addArcs);
  markNamedFinals(*result, pairs, *this, second);
  result->_alphabetsFromArcs();
  return result;
}

// -------------------------------------------------------------- projections

namespace {

// An NFA with the states, initial and final states of `t` over `sigma`; every
// arc of state s is handed to addArc(row of s, arc) to become a transition.
template <class AddArc>
std::shared_ptr<NFA> projection(const SFT& t, const SymbolSet& sigma, AddArc addArc) {
  auto nfa = std::make_shared<NFA>();
  nfa->_setStates(t.States());
  nfa->delta.resize(t.size());
  nfa->Sigma = sigma;
  nfa->Initial = t.Initial;
  nfa->Final = t.Final;
  WorkTicker ticker;
  for (std::size_t s = 0; s < t.size(); ++s) {
    ticker.tick();
    NFAStateDelta& row = nfa->delta[s];
    for (const TransducerArc& arc : t.delta[s]) addArc(row, arc);
  }
  return nfa;
}

}  // namespace

std::shared_ptr<NFA> SFT::toInNFA() const {
  return projection(*this, Sigma, [](NFAStateDelta& row, const TransducerArc& arc) {
    // Arcs of one input are contiguous, so each input opens one entry.
    if (row.empty() || row.back().label != arc.input) row.push_back(LabelTargets{arc.input, TargetSet{}});
    row.back().targets.insert(arc.target);
  });
}

std::shared_ptr<NFA> SFT::toOutNFA() const {
  return projection(*this, Output, [](NFAStateDelta& row, const TransducerArc& arc) {
    // A row has few distinct outputs; a short scan finds the entry.
    auto entry = std::find_if(row.begin(), row.end(), [&](const LabelTargets& e) { return e.label == arc.output; });
    if (entry == row.end()) {
      row.push_back(LabelTargets{arc.output, TargetSet{arc.target}});
    } else {
      entry->targets.insert(arc.target);
    }
  });
}

std::shared_ptr<NFA> SFT::runOnNFA(const std::shared_ptr<FA>& automaton) const {
  return inIntersection(automaton)->toOutNFA();
}

std::shared_ptr<NFA> SFT::runOnWord(const std::string& word) const {
  return runOnNFA(FL(std::vector<std::string>{word}).trieFA()->toNFA());
}

// ---------------------------------------------------------- exploration steps

void SFT::addTransitionQ(std::size_t source, const StateName& destination, const std::string& input,
                         const std::string& output, std::unordered_set<StateName>& todo,
                         const std::unordered_set<StateName>& done) {
  if (done.count(destination) == 0) todo.insert(destination);
  const std::size_t target = stateIndex(destination, true);
  addTransition(source, input, output, target);
}

void SFT::addTransitionProductQ(std::size_t source, std::size_t destination, const std::string& input,
                                const std::string& output, ProductFrontier& frontier) {
  if (destination >= frontier.seen.size()) throw DFAstateUnknown(StateName(destination));
  addTransition(source, input, output, destination);
  frontier.push(destination);
}

}  // namespace orvex
