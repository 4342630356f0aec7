// Determinization, completion, complement, witness words and the Boolean
// products of DFAs.
//
// Completion routes every missing transition to one sink state. The rest of
// this file is filled in with the determinization work.
// Tested by tests/library/fa_determinize_test.cpp.
#include <algorithm>

#include "common/errors.h"
#include "common/interrupt.h"
#include "common/symbols.h"
#include "fa/fa.h"

namespace orvex {

namespace {

constexpr std::size_t kCheckEvery = 4096;

// The symbols of `sigma` that the row has no transition on, in sigma's order.
void missingSymbols(const DFAStateDelta& row, const SymbolSet& sigma, std::vector<const std::string*>& out) {
  out.clear();
  std::vector<const std::string*> present;
  present.reserve(row.size());
  for (const SymbolTarget& entry : row) present.push_back(&entry.symbol);
  std::sort(present.begin(), present.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  auto next = present.begin();
  for (const std::string& symbol : sigma) {
    while (next != present.end() && **next < symbol) ++next;
    if (next != present.end() && **next == symbol) continue;
    out.push_back(&symbol);
  }
}

}  // namespace

bool DFA::completeP() const {
  for (const DFAStateDelta& row : delta) {
    std::size_t known = 0;
    for (const SymbolTarget& entry : row) known += Sigma.count(entry.symbol);
    if (known != Sigma.size()) return false;
  }
  return true;
}

void DFA::complete(const StateName& dead) {
  if (completeP()) return;
  const bool existed = findState(dead).has_value();
  const std::size_t sink = stateIndex(dead, true);
  bool added = false;
  std::vector<const std::string*> missing;
  for (std::size_t s = 0; s < size(); ++s) {
    if (s % kCheckEvery == 0) checkInterrupt();
    missingSymbols(delta[s], Sigma, missing);
    for (const std::string* symbol : missing) delta[s].push_back(SymbolTarget{*symbol, sink});
    added = added || !missing.empty();
  }
  if (!added && !existed) deleteState(sink);
}

}  // namespace orvex
