// The flat store behind the trie and minimal acyclic constructions, and the
// default-name bookkeeping. Free names are found with two levels of bit sets
// (one bit per name, one bit per full word of names), so looking for the
// smallest free name skips 4096 held names per step.
// Tested through tests/library/fl_language_test.cpp.
#include "fl/fl_builder.h"

#include <algorithm>
#include <bit>

#include "common/errors.h"
#include "common/budget.h"
#include "fl/adfa.h"

namespace orvex::detail {

namespace {

constexpr std::uint64_t kAllSet = ~std::uint64_t{0};

}  // namespace

// ---------------------------------------------------------- default names

std::uint64_t DefaultNames::firstFree(std::uint64_t from) {
  const std::uint64_t word = from / 64;
  if (word >= used_.size()) return from;
  const std::uint64_t here = ~used_[word] & (kAllSet << (from % 64));
  if (here != 0) return word * 64 + static_cast<std::uint64_t>(std::countr_zero(here));
  // Look for the next word of used_ that is not full.
  std::uint64_t candidate = word + 1;
  while (candidate < used_.size()) {
    const std::uint64_t summary = candidate / 64;
    const std::uint64_t open = ~full_[summary] & (kAllSet << (candidate % 64));
    if (open == 0) {
      candidate = (summary + 1) * 64;
      continue;
    }
    candidate = summary * 64 + static_cast<std::uint64_t>(std::countr_zero(open));
    if (candidate >= used_.size()) break;
    return candidate * 64 + static_cast<std::uint64_t>(std::countr_zero(~used_[candidate]));
  }
  // Every word after `word` is full: the first name past them is free.
  return static_cast<std::uint64_t>(used_.size()) * 64;
}

std::uint64_t DefaultNames::take(std::uint64_t live) {
  const std::uint64_t name = firstFree(live);
  const std::uint64_t word = name / 64;
  if (word >= used_.size()) {
    used_.resize(word + 1, 0);
    full_.resize((used_.size() + 63) / 64, 0);
  }
  used_[word] |= std::uint64_t{1} << (name % 64);
  if (used_[word] == kAllSet) full_[word / 64] |= std::uint64_t{1} << (word % 64);
  return name;
}

void DefaultNames::release(std::uint64_t name) {
  const std::uint64_t word = name / 64;
  used_[word] &= ~(std::uint64_t{1} << (name % 64));
  full_[word / 64] &= ~(std::uint64_t{1} << (word % 64));
}

// --------------------------------------------------------------- symbols

std::uint32_t SymbolNumbers::id(const std::string& symbol) {
  const auto [at, added] = ids_.emplace(symbol, static_cast<std::uint32_t>(symbols_.size()));
  if (added) symbols_.push_back(symbol);
  return at->second;
}

// ----------------------------------------------------------------- store

void AcyclicBuilder::reserve(std::size_t states, std::size_t edges) {
  states_.reserve(std::min<std::size_t>(states, None));
  edges_.reserve(std::min<std::size_t>(edges, None));
}

std::uint32_t AcyclicBuilder::addState() {
  if (states_.size() >= None) throw OrvexGeneralError("Finite language too large for one automaton");
  State state;
  state.name = names_.take(live_);
  ++live_;
  states_.push_back(state);
  return static_cast<std::uint32_t>(states_.size() - 1);
}

void AcyclicBuilder::removeState(std::uint32_t state) {
  states_[state].removed = true;
  names_.release(states_[state].name);
  --live_;
}

void AcyclicBuilder::addEdge(std::uint32_t state, std::uint32_t symbol, std::uint32_t target) {
  if (edges_.size() >= None) throw OrvexGeneralError("Finite language too large for one automaton");
  const auto index = static_cast<std::uint32_t>(edges_.size());
  edges_.push_back(Edge{symbol, target, None});
  State& from = states_[state];
  if (from.last == None) {
    from.first = index;
  } else {
    edges_[from.last].next = index;
  }
  from.last = index;
}

std::uint32_t AcyclicBuilder::find(std::uint32_t state, std::uint32_t symbol) const {
  // With sorted words the match, if any, is the newest edge: try it first.
  const State& from = states_[state];
  if (from.last == None) return None;
  if (edges_[from.last].symbol == symbol) return edges_[from.last].target;
  for (std::uint32_t e = from.first; e != None; e = edges_[e].next) {
    if (edges_[e].symbol == symbol) return edges_[e].target;
  }
  return None;
}

std::shared_ptr<ADFA> AcyclicBuilder::build(const SymbolSet& sigma) const {
  auto adfa = std::make_shared<ADFA>();
  std::vector<std::uint32_t> newIndex(states_.size(), None);  // store state -> ADFA index
  std::vector<StateName> names;
  names.reserve(live_);
  for (std::size_t s = 0; s < states_.size(); ++s) {
    if (states_[s].removed) continue;
    newIndex[s] = static_cast<std::uint32_t>(names.size());
    names.emplace_back(std::to_string(states_[s].name));
  }
  adfa->_setStates(std::move(names));
  adfa->delta.resize(adfa->size());
  adfa->Sigma = sigma;
  for (std::uint32_t id = 0; id < symbols_.count(); ++id) adfa->Sigma.insert(symbols_.symbol(id));
  WorkTicker ticker;
  for (std::size_t s = 0; s < states_.size(); ++s) {
    ticker.tick();
    if (states_[s].removed) continue;
    const std::size_t index = newIndex[s];
    DFAStateDelta& row = adfa->delta[index];
    for (std::uint32_t e = states_[s].first; e != None; e = edges_[e].next) {
      row.push_back(SymbolTarget{symbols_.symbol(edges_[e].symbol), newIndex[edges_[e].target]});
    }
    if (states_[s].final) adfa->Final.insert(adfa->Final.end(), index);
  }
  if (adfa->size() != 0) adfa->setInitial(0);
  return adfa;
}

}  // namespace orvex::detail
