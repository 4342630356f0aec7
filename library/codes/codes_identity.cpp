// The identity algebra of properties: implication between two names, the
// comparison of two properties by their names, equality, and the union of
// identities used by conjunction.
//
// Fixed names form a small fixed order (hypercodes below infix and outfix
// codes, those below prefix and suffix codes, those below uniquely decodable
// codes); a transducer's code name implies only itself. Two properties compare
// by set inclusion of their names first, then name by name through that order.
// Tested by tests/library/codes_model_test.cpp.
#include <algorithm>
#include <list>
#include <vector>

#include "codes/codes.h"

namespace orvex {

namespace {

bool fixedP(const PropertyName& name) { return name.first == FixedTag; }

bool subsetP(const PropertyID& small, const PropertyID& large) {
  return std::includes(large.begin(), large.end(), small.begin(), small.end());
}

// Whether every name of `implied` is implied by some name of `implying`.
bool everyNameImpliedP(const PropertyID& implying, const PropertyID& implied) {
  return std::all_of(implied.begin(), implied.end(), [&](const PropertyName& y) {
    return std::any_of(implying.begin(), implying.end(), [&](const PropertyName& x) { return fixedHierSubset(x, y); });
  });
}

}  // namespace

bool fixedHierSubset(const PropertyName& x, const PropertyName& y) {
  if (x == y) return true;
  if (!fixedP(x) || !fixedP(y)) return false;
  if (x == HypercodesName || y == UDCodesName) return true;
  if (x == UDCodesName || y == HypercodesName) return false;
  if (x == InfixCodesName) return y != OutfixCodesName;
  if (x == OutfixCodesName) return y != InfixCodesName;
  if (y == InfixCodesName || y == OutfixCodesName) return false;
  return x == y;
}

int isSubclass(const CodeProperty& p1, const CodeProperty& p2) {
  if (p1.Sigma != p2.Sigma) return 0;
  if (subsetP(p1.ID, p2.ID)) return p1.ID == p2.ID ? 3 : 2;
  if (subsetP(p2.ID, p1.ID)) return 1;
  if (everyNameImpliedP(p1.ID, p2.ID)) return 1;
  if (everyNameImpliedP(p2.ID, p1.ID)) return 2;
  return 0;
}

bool operator==(const CodeProperty& left, const CodeProperty& right) {
  return transducerPropertyP(right) && isSubclass(left, right) == 3;
}

bool operator!=(const CodeProperty& left, const CodeProperty& right) { return !(left == right); }

PropertyID unionOfIDs(const PropertyID& first, const PropertyID& second) {
  PropertyID result = first;
  std::vector<PropertyName> pending(first.begin(), first.end());  // X, taken from the front
  std::list<PropertyName> others(second.begin(), second.end());   // Y, in order
  for (const PropertyName& x : pending) {
    if (others.empty()) break;
    for (auto y = others.begin(); y != others.end();) {
      if (fixedHierSubset(x, *y)) {
        y = others.erase(y);  // x stays and already says it
        continue;
      }
      if (fixedHierSubset(*y, x)) {
        result.insert(*y);  // y says more than x: it replaces x
        result.erase(x);
        others.erase(y);
        break;
      }
      ++y;
    }
  }
  result.insert(others.begin(), others.end());
  return result;
}

}  // namespace orvex
