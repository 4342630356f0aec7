// Shortest covered lengths of coverage pairs (see cover_lengths.h).
// Tested by tests/library/decide_maximality_test.cpp.
#include "decide/cover_lengths.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "decide/reverse_arcs.h"

namespace orvex::decide {

CoverLengths::CoverLengths(const CompiledTransducer& transducer, const CompiledAutomaton& language,
                           const IncomingArcs& intoLanguage, bool readsInput, MemoryCharge& charge)
    : width_(language.size()) {
  const std::size_t pairs = transducer.size() * width_;
  charge.add(pairs * sizeof(std::uint16_t));
  lengths_.assign(pairs, kNever);
  // The transducer's arcs by target: (source, read label, writes a symbol).
  struct Into {
    std::uint32_t source;
    std::uint32_t read;
    bool writes;
  };
  const ReverseArcs<Into> into = reverseArcs<Into>(transducer.size(), [&](auto emit) {
    for (std::uint32_t s = 0; s < transducer.size(); ++s) {
      for (const auto& arc : transducer.row(s)) {
        const std::uint32_t read = readsInput ? arc.input : arc.output;
        const std::uint32_t written = readsInput ? arc.output : arc.input;
        emit(arc.target, Into{s, read, written != SymbolTable::kEpsilon});
      }
    }
  });
  // Pairs whose length is settled or improved, nearest first: moves that
  // write nothing go to the front, the others to the back.
  std::deque<std::pair<std::uint32_t, std::uint32_t>> work;
  for (std::uint32_t t = 0; t < transducer.size(); ++t) {
    if (!transducer.final[t]) continue;
    for (std::uint32_t p = 0; p < width_; ++p) {
      if (language.final[p]) {
        lengths_[std::size_t{t} * width_ + p] = 0;
        work.emplace_back(t, p);
      }
    }
  }
  const auto relax = [&](std::uint32_t s, std::uint32_t q, std::uint16_t length, bool writes) {
    std::uint16_t& known = lengths_[std::size_t{s} * width_ + q];
    const std::uint16_t offered = writes ? static_cast<std::uint16_t>(std::min<int>(length + 1, kNever - 1)) : length;
    if (offered >= known) return;
    known = offered;
    if (writes) {
      work.emplace_back(s, q);
    } else {
      work.emplace_front(s, q);
    }
  };
  WorkTicker ticker;
  while (!work.empty()) {  // a pair re-enters only with a shorter length, at most kNever times
    const auto [t, p] = work.front();
    work.pop_front();
    const std::uint16_t length = lengths_[std::size_t{t} * width_ + p];
    for (const Into& arc : into.into(t)) {
      ticker.tick();
      if (arc.read == SymbolTable::kEpsilon) {
        relax(arc.source, p, length, arc.writes);
        continue;
      }
      const auto* first = intoLanguage.arcs.data() + intoLanguage.start[p];
      const auto* last = intoLanguage.arcs.data() + intoLanguage.start[p + 1];
      first = std::lower_bound(first, last, arc.read, [](const auto& x, std::uint32_t label) { return x.label < label; });
      for (; first != last && first->label == arc.read; ++first) relax(arc.source, first->source, length, arc.writes);
    }
  }
}

}  // namespace orvex::decide
