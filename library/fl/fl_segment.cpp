// The initial segments of Sigma*: all words up to, or of exactly, a given
// length, as a chain of states where each state passes to the next on every
// symbol. Tested by tests/library/fl_adfa_test.cpp.
#include "common/errors.h"
#include "common/budget.h"
#include "common/symbols.h"
#include "fl/adfa.h"

namespace orvex {

namespace {

// Largest chain accepted, counted in transitions (states when the alphabet is
// empty): a few hundred megabytes at most.
constexpr std::size_t kMaxSegmentTransitions = std::size_t{1} << 23;

}  // namespace

std::shared_ptr<ADFA> sigmaInitialSegment(const SymbolSet& alphabet, std::size_t length, bool exact) {
  if (alphabet.count(Epsilon) != 0) throw DFAepsilonRedefinition();
  const std::size_t perState = alphabet.empty() ? 1 : alphabet.size();
  if (length >= kMaxSegmentTransitions / perState) throw ParRangError();
  const std::size_t states = length + 1;

  auto segment = std::make_shared<ADFA>();
  std::vector<StateName> names;
  names.reserve(states);
  for (std::size_t i = 0; i < states; ++i) names.emplace_back(std::to_string(i));
  segment->_setStates(std::move(names));
  segment->delta.resize(states);
  segment->Sigma = alphabet;
  segment->setInitial(0);
  WorkTicker ticker;
  for (std::size_t i = 0; i < length; ++i) {
    ticker.tick();
    DFAStateDelta& row = segment->delta[i];
    row.reserve(alphabet.size());
    for (const std::string& symbol : alphabet) row.push_back(SymbolTarget{symbol, i + 1});
    if (!exact) segment->addFinal(i);
  }
  // The last state ends every word of exactly `length` symbols, the empty
  // word included when the length is 0.
  segment->addFinal(length);
  return segment;
}

}  // namespace orvex
