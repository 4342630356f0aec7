// The merge join of the decision engine: the pairs of elements with equal
// labels from two ranges sorted by label, in one pass over both.
// Tested through tests/library/decide_test.cpp.
#pragma once

namespace orvex::decide {

// Calls f(x, y) for every x of [x, xEnd) and y of [y, yEnd) whose labels
// (labelX(x), labelY(y)) are equal; both ranges are sorted by label.
template <typename ItX, typename ItY, typename LabelX, typename LabelY, typename F>
void forEachLabelMatch(ItX x, ItX xEnd, ItY y, ItY yEnd, LabelX labelX, LabelY labelY, F&& f) {
  while (x != xEnd && y != yEnd) {
    const auto label = labelX(*x);
    const auto other = labelY(*y);
    if (label < other) {
      ++x;
    } else if (other < label) {
      ++y;
    } else {
      const ItY group = y;
      for (; x != xEnd && labelX(*x) == label; ++x) {
        for (y = group; y != yEnd && labelY(*y) == label; ++y) f(*x, *y);
      }
    }
  }
}

}  // namespace orvex::decide
