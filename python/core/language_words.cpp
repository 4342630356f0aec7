// Words up to a length: breadth first, one layer per length; a layer sorted
// by word gives a sorted next layer when each state's transitions are taken
// in symbol order. The count: a language is finite when no cycle joins its
// live states; the count of a state is its own acceptance plus the counts of
// its successors, summed in reverse topological order (Kahn's algorithm on an
// explicit queue, no recursion).
// Tested by tests/python/test_language.py.
#include "python/core/language_words.h"

#include <algorithm>
#include <stdexcept>

#include "common/budget.h"

namespace vandrel::python {

namespace {

// Each state's transitions in symbol order, restricted to live targets.
using Moves = std::vector<std::vector<const orvex::SymbolTarget*>>;

// States from which a final state can be reached, by a backward search.
std::vector<char> liveStates(const orvex::DFA& dfa) {
  std::vector<std::vector<std::size_t>> sources(dfa.size());
  for (std::size_t state = 0; state < dfa.size(); ++state) {
    for (const orvex::SymbolTarget& move : dfa.delta[state]) sources[move.target].push_back(state);
  }
  std::vector<char> live(dfa.size(), 0);
  std::vector<std::size_t> stack;  // each state is pushed once
  for (std::size_t state : dfa.Final) {
    live[state] = 1;
    stack.push_back(state);
  }
  orvex::WorkTicker ticker;
  while (!stack.empty()) {
    const std::size_t state = stack.back();
    stack.pop_back();
    for (std::size_t source : sources[state]) {
      ticker.tick();
      if (!live[source]) {
        live[source] = 1;
        stack.push_back(source);
      }
    }
  }
  return live;
}

Moves liveMoves(const orvex::DFA& dfa, const std::vector<char>& live) {
  Moves moves(dfa.size());
  for (std::size_t state = 0; state < dfa.size(); ++state) {
    for (const orvex::SymbolTarget& move : dfa.delta[state]) {
      if (live[move.target]) moves[state].push_back(&move);
    }
    std::sort(moves[state].begin(), moves[state].end(),
              [](const auto* a, const auto* b) { return a->symbol < b->symbol; });
  }
  return moves;
}

struct Partial {
  std::size_t state;
  std::string word;
};

}  // namespace

std::vector<std::string> wordsUpTo(const orvex::DFA& dfa, std::size_t maxLength) {
  std::vector<std::string> words;
  if (!dfa.Initial) return words;
  const std::vector<char> live = liveStates(dfa);
  if (!live[*dfa.Initial]) return words;
  const Moves moves = liveMoves(dfa, live);

  orvex::MemoryCharge found;       // the words found
  orvex::MemoryCharge layerCharge;  // the layer being extended and the next one
  orvex::WorkTicker ticker;
  std::vector<Partial> layer{{*dfa.Initial, ""}};
  for (std::size_t length = 0;; ++length) {
    for (const Partial& partial : layer) {
      if (!dfa.finalP(partial.state)) continue;
      found.add(sizeof(std::string) + partial.word.size());
      words.push_back(partial.word);
    }
    if (length == maxLength) break;
    const std::size_t layerBytes = layerCharge.bytes();
    std::vector<Partial> next;
    for (const Partial& partial : layer) {
      for (const orvex::SymbolTarget* move : moves[partial.state]) {
        ticker.tick();
        layerCharge.add(sizeof(Partial) + partial.word.size() + move->symbol.size());
        next.push_back({move->target, partial.word + move->symbol});
      }
    }
    layerCharge.setTo(layerCharge.bytes() - layerBytes);  // the old layer goes
    if (next.empty()) break;
    layer = std::move(next);
  }
  return words;
}

std::optional<std::uint64_t> wordCount(const orvex::DFA& dfa) {
  if (!dfa.Initial) return 0;
  const std::vector<char> live = liveStates(dfa);
  if (!live[*dfa.Initial]) return 0;
  const Moves moves = liveMoves(dfa, live);

  // Kahn's order over the live states reachable from the initial one.
  std::vector<char> reached(dfa.size(), 0);
  std::vector<std::size_t> stack{*dfa.Initial};  // each state is pushed once
  reached[*dfa.Initial] = 1;
  std::vector<std::size_t> incoming(dfa.size(), 0);
  orvex::WorkTicker ticker;
  while (!stack.empty()) {
    const std::size_t state = stack.back();
    stack.pop_back();
    for (const orvex::SymbolTarget* move : moves[state]) {
      ticker.tick();
      ++incoming[move->target];
      if (!reached[move->target]) {
        reached[move->target] = 1;
        stack.push_back(move->target);
      }
    }
  }
  std::vector<std::size_t> order;
  // States whose predecessors are all ordered; a cycle through the initial
  // state leaves it out from the start.
  std::vector<std::size_t> ready;
  if (incoming[*dfa.Initial] == 0) ready.push_back(*dfa.Initial);
  while (!ready.empty()) {
    const std::size_t state = ready.back();
    ready.pop_back();
    order.push_back(state);
    for (const orvex::SymbolTarget* move : moves[state]) {
      ticker.tick();
      if (--incoming[move->target] == 0) ready.push_back(move->target);
    }
  }
  const auto reachable = static_cast<std::size_t>(std::count(reached.begin(), reached.end(), 1));
  if (order.size() < reachable) return std::nullopt;  // a cycle kept some states out

  std::vector<std::uint64_t> count(dfa.size(), 0);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    std::uint64_t total = dfa.finalP(*it) ? 1 : 0;
    for (const orvex::SymbolTarget* move : moves[*it]) {
      if (__builtin_add_overflow(total, count[move->target], &total)) {
        throw std::overflow_error("The language has more than 2^64 - 1 words.");
      }
    }
    count[*it] = total;
  }
  return count[*dfa.Initial];
}

}  // namespace vandrel::python
