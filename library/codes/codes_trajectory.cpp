// Trajectory properties: the insertion transducer of a trajectory automaton
// and the builder that reads a trajectory expression.
//
// A trajectory over {0, 1} says how a word is stretched: each 0 copies the
// next symbol of the word, each 1 inserts any symbol. The transducer runs the
// trajectory automaton on two copies of its states, (q, false) before any
// insertion and (q, true) after one; only true copies are final, so every
// related pair has had at least one insertion and the property is
// input-altering.
// Tested by tests/library/codes_trajectory_test.cpp.
#include <functional>
#include <memory>
#include <string>

#include "codes/codes.h"
#include "common/budget.h"
#include "reex/reex.h"

namespace orvex {

namespace {

const std::string kCopy = "0";
const std::string kInsert = "1";

// Calls visit(label, target) for each transition of the state, labels in the
// order of the state's label map.
using TransitionVisitor = std::function<void(const std::string&, std::size_t)>;

void forEachTransition(const FA& trajectory, std::size_t state, const TransitionVisitor& visit) {
  if (const auto* nfa = dynamic_cast<const NFA*>(&trajectory)) {
    for (const LabelTargets& entry : nfa->delta[state]) {
      for (std::size_t target : entry.targets) visit(entry.label, target);
    }
  } else if (const auto* dfa = dynamic_cast<const DFA*>(&trajectory)) {
    for (const SymbolTarget& entry : dfa->delta[state]) visit(entry.symbol, entry.target);
  }
}

}  // namespace

std::shared_ptr<SFT> TrajProp::trajToTransducer(const FA& trajectory, const SymbolSet& alphabet) {
  if (dynamic_cast<const Transducer*>(&trajectory) != nullptr) {
    throw PropertyTypeError("a trajectory property needs a trajectory automaton, not a transducer");
  }
  auto insertion = std::make_shared<SFT>();
  insertion->setSigma(alphabet);
  // The index of the copy of trajectory state q, created when first met.
  const auto copyOf = [&](std::size_t q, bool inserted) {
    return insertion->stateIndex(StateName::pair(trajectory.stateName(q), StateName::boolean(inserted)), true);
  };
  WorkTicker ticker;
  for (std::size_t q = 0; q < trajectory.size(); ++q) {
    ticker.tick();
    const std::size_t before = copyOf(q, false);
    const std::size_t after = copyOf(q, true);
    if (trajectory.finalP(q)) insertion->addFinal(after);
    if (trajectory.initialP(q)) insertion->addInitial(before);
    forEachTransition(trajectory, q, [&](const std::string& label, std::size_t r) {
      for (const std::string& symbol : alphabet) {
        const std::size_t targetBefore = copyOf(r, false);
        const std::size_t targetAfter = copyOf(r, true);
        if (label == kCopy) {
          insertion->addTransition(before, symbol, symbol, targetBefore);
          insertion->addTransition(after, symbol, symbol, targetAfter);
        } else if (label == kInsert) {
          insertion->addTransition(before, Epsilon, symbol, targetAfter);
          insertion->addTransition(after, Epsilon, symbol, targetAfter);
        }
      }
    });
  }
  return insertion;
}

std::shared_ptr<TrajProp> buildTrajPropS(std::string_view expression, const SymbolSet& alphabet) {
  return std::make_shared<TrajProp>(str2regexp(expression)->toNFA(), alphabet);
}

}  // namespace orvex
