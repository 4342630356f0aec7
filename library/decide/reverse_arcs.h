// Arcs grouped by target state: the reverse adjacency every backward search
// of decide/ walks (usefulness, shortest remaining lengths, live pairs).
//
// Built by counting sort in two passes over the arcs, so it costs two reads
// of the arcs and one array each of group starts and entries, with no
// allocation per state. Within a group the entries keep the order in which
// the arcs were given, so a search walking them visits in a fixed order.
// Tested by tests/library/decide_tables_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvex::decide {

template <class Entry>
struct ReverseArcs {
  std::vector<std::uint32_t> start;  // target -> its first entry; states + 1 entries
  std::vector<Entry> arcs;           // the entries, grouped by target

  std::span<const Entry> into(std::uint32_t target) const {
    return {arcs.data() + start[target], arcs.data() + start[target + 1]};
  }
  std::size_t bytes() const { return start.size() * sizeof(std::uint32_t) + arcs.size() * sizeof(Entry); }
};

// Groups the arcs of `states` states by target. `forEachArc(emit)` calls
// emit(target, entry) once per arc to keep, the same arcs in the same order
// each time it is called (it is called twice).
template <class Entry, class ForEachArc>
ReverseArcs<Entry> reverseArcs(std::size_t states, ForEachArc&& forEachArc) {
  ReverseArcs<Entry> out;
  out.start.assign(states + 1, 0);
  forEachArc([&](std::uint32_t target, const Entry&) { ++out.start[target + 1]; });
  for (std::size_t s = 0; s < states; ++s) out.start[s + 1] += out.start[s];
  out.arcs.resize(out.start[states]);
  std::vector<std::uint32_t> fill(out.start.begin(), out.start.end() - 1);
  forEachArc([&](std::uint32_t target, const Entry& entry) { out.arcs[fill[target]++] = entry; });
  return out;
}

// The sources of the arcs that `keep` selects, grouped by target, for an
// automaton or a transducer in compiled form.
template <class Rows, class Keep>
ReverseArcs<std::uint32_t> sourcesByTarget(const Rows& rows, Keep keep) {
  return reverseArcs<std::uint32_t>(rows.size(), [&](auto emit) {
    for (std::uint32_t s = 0; s < rows.size(); ++s) {
      for (const auto& arc : rows.row(s)) {
        if (keep(arc)) emit(arc.target, s);
      }
    }
  });
}

// The sources of all arcs, grouped by target.
template <class Rows>
ReverseArcs<std::uint32_t> sourcesByTarget(const Rows& rows) {
  return sourcesByTarget(rows, [](const auto&) { return true; });
}

}  // namespace orvex::decide
