// Delay arithmetic of the decision searches. The word behind consumes the
// lead symbol by symbol: a symbol that differs from the lead's first one
// proves the two words different.
// Tested by tests/library/decide_test.cpp.
#include "decide/delays.h"

#include <cstring>

namespace orvex::decide {

Delays::Delays(MemoryCharge& charge, std::optional<std::size_t> longestWord)
    : charge_(charge),
      maxLength_(longestWord ? *longestWord : kMaxLength),
      maxDelays_(longestWord ? std::size_t{UINT32_MAX} : kMaxDelays),
      leads_(2) {}

std::uint32_t Delays::idOf(Lead lead) {
  if (lead.symbols.size() > maxLength_) throw DelayTooLong{};
  std::string key(1, static_cast<char>(lead.ahead));
  key.append(reinterpret_cast<const char*>(lead.symbols.data()), lead.symbols.size() * sizeof(std::uint32_t));
  const auto found = ids_.find(key);
  if (found != ids_.end()) return found->second;
  if (leads_.size() >= maxDelays_) throw DelayTooLong{};
  charge_.add(2 * key.size() + 128);
  const auto id = static_cast<std::uint32_t>(leads_.size());
  ids_.emplace(std::move(key), id);
  leads_.push_back(std::move(lead));
  return id;
}

std::uint32_t Delays::after(std::uint32_t delay, std::uint32_t first, std::uint32_t second) {
  if (delay == kDiverged) return kDiverged;
  if (first == 0 && second == 0) return delay;
  if (delay == kEqual) {
    if (first == second) return kEqual;
    if (first != 0 && second != 0) return kDiverged;
    return first != 0 ? idOf(Lead{1, {first}}) : idOf(Lead{2, {second}});
  }
  Lead lead = leads_[delay];
  // Orient the step as (symbol of the word ahead, symbol of the word behind).
  const std::uint32_t front = lead.ahead == 1 ? first : second;
  const std::uint32_t behind = lead.ahead == 1 ? second : first;
  if (front != 0) lead.symbols.push_back(front);
  if (behind != 0) {
    if (lead.symbols.front() != behind) return kDiverged;
    lead.symbols.erase(lead.symbols.begin());
  }
  if (lead.symbols.empty()) return kEqual;
  return idOf(std::move(lead));
}

std::uint32_t Delays::mirrored(std::uint32_t delay) {
  if (delay == kEqual || delay == kDiverged) return delay;
  if (delay < mirrors_.size() && mirrors_[delay] != 0) return mirrors_[delay];
  Lead lead = leads_[delay];
  lead.ahead = 3 - lead.ahead;
  const std::uint32_t other = idOf(std::move(lead));
  if (mirrors_.size() < leads_.size()) {
    charge_.add((leads_.size() - mirrors_.size()) * sizeof(std::uint32_t));
    mirrors_.resize(leads_.size(), 0);
  }
  mirrors_[delay] = other;
  mirrors_[other] = delay;
  return other;
}

}  // namespace orvex::decide
