// Rational constructions on standard-form transducers: inverse, reversal,
// union, concatenation and star.
//
// Union, concatenation and star copy their operands under names (tag, name),
// creating each state the first time a transition, initial or final mark
// needs it, and glue the parts with Epsilon/Epsilon transitions. Arcs are
// pushed in bulk and each row is put in order once at the end, so the
// constructions are linear (plus a sort per row).
// Tested by tests/library/transducers_model_test.cpp.
#include "common/errors.h"
#include "common/budget.h"
#include "common/symbols.h"
#include "transducers/transducers.h"
#include "transducers/transducers_internal.h"

namespace orvex {


namespace {

// The states of one operand copied into a result under the names (tag, name).
class TaggedCopy {
 public:
  TaggedCopy(SFT& into, const SFT& from, int tag) : into_(into), from_(from), tag_(tag), index_(from.size(), NoIndex) {}

  // The result state of operand state s, created on first use.
  std::size_t stateOf(std::size_t s) {
    if (index_[s] == NoIndex) index_[s] = into_.addState(StateName::pair(StateName(tag_), from_.stateName(s)));
    return index_[s];
  }

  // Every operand transition, sources in index order; rows are left unordered.
  void copyArcs() {
    WorkTicker ticker;
    for (std::size_t s = 0; s < from_.size(); ++s) {
      ticker.tick();
      for (const TransducerArc& arc : from_.delta[s]) {
        const std::size_t p = stateOf(s);
        const std::size_t q = stateOf(arc.target);
        into_.delta[p].push_back(TransducerArc{arc.input, arc.output, q});
      }
    }
  }

 private:
  SFT& into_;
  const SFT& from_;
  int tag_;                        // 0 for the left operand, 1 for the right one
  std::vector<std::size_t> index_;  // operand index -> result index, NoIndex until created
};

void pushEpsilonArc(SFT& t, std::size_t from, std::size_t to) {
  t.delta[from].push_back(TransducerArc{Epsilon, Epsilon, to});
}

void finish(SFT& t) {
  t._normalizeRows();
  t._alphabetsFromArcs();
}

const SFT& operandOf(const std::shared_ptr<SFT>& other) {
  if (!other) throw OrvexGeneralError("Incompatible objects");
  return *other;
}

}  // namespace

std::shared_ptr<SFT> SFT::inverse() const {
  auto result = std::make_shared<SFT>();
  result->_copyFrame(*this);
  result->Sigma = Output;
  result->Output = Sigma;
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick();
    for (const TransducerArc& arc : delta[s]) result->delta[s].push_back(TransducerArc{arc.output, arc.input, arc.target});
  }
  result->_normalizeRows();
  return result;
}

std::shared_ptr<SFT> SFT::reversal() const {
  auto result = std::make_shared<SFT>();
  result->_copyFrame(*this);
  result->Sigma = Output;
  result->Output = Sigma;
  result->Initial = Final;
  result->Final = Initial;
  WorkTicker ticker;
  for (std::size_t s = 0; s < size(); ++s) {
    ticker.tick();
    for (const TransducerArc& arc : delta[s]) {
      result->delta[arc.target].push_back(TransducerArc{arc.output, arc.input, s});
    }
  }
  result->_normalizeRows();
  return result;
}

std::shared_ptr<SFT> SFT::disj(const std::shared_ptr<SFT>& other) const {
  const SFT& right = operandOf(other);
  auto result = std::make_shared<SFT>();
  TaggedCopy left(*result, *this, 0);
  left.copyArcs();
  for (std::size_t i : Initial) result->addInitial(left.stateOf(i));
  for (std::size_t f : Final) result->addFinal(left.stateOf(f));
  TaggedCopy second(*result, right, 1);
  second.copyArcs();
  for (std::size_t i : right.Initial) result->addInitial(second.stateOf(i));
  for (std::size_t f : right.Final) result->addFinal(second.stateOf(f));
  finish(*result);
  return result;
}

std::shared_ptr<SFT> SFT::concat(const std::shared_ptr<SFT>& other) const {
  const SFT& right = operandOf(other);
  auto result = std::make_shared<SFT>();
  TaggedCopy left(*result, *this, 0);
  left.copyArcs();
  for (std::size_t i : Initial) result->addInitial(left.stateOf(i));
  TaggedCopy second(*result, right, 1);
  second.copyArcs();
  for (std::size_t f : right.Final) result->addFinal(second.stateOf(f));
  for (std::size_t f : Final) {
    for (std::size_t i : right.Initial) {
      const std::size_t from = left.stateOf(f);
      const std::size_t to = second.stateOf(i);
      pushEpsilonArc(*result, from, to);
    }
  }
  finish(*result);
  return result;
}

std::shared_ptr<SFT> SFT::star(bool flag) const {
  auto result = std::make_shared<SFT>();
  TaggedCopy copy(*result, *this, 0);
  copy.copyArcs();
  const std::size_t start = result->addState(StateName("Initial"));
  result->addInitial(start);
  for (std::size_t i : Initial) {
    const std::size_t to = copy.stateOf(i);
    pushEpsilonArc(*result, start, to);
  }
  for (std::size_t f : Final) {
    const std::size_t from = copy.stateOf(f);
    pushEpsilonArc(*result, from, start);
    result->addFinal(from);
  }
  if (!flag) result->addFinal(start);
  finish(*result);
  return result;
}

}  // namespace orvex
