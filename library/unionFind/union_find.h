// UnionFind: a disjoint-set forest over arbitrary hashable elements, with
// union by rank and path compression. Minimisation and the Hopcroft-Karp
// equivalence tests of automata use it, and so does the expression
// equivalence test. find() is iterative, so long parent chains are safe.
// Tested by tests/library/fa_minimal_test.cpp.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvex {

template <typename T, typename Hash = std::hash<T>>
class UnionFind {
 public:
  explicit UnionFind(bool auto_create = false) : auto_create(auto_create) {}

  // x becomes its own root with rank 0 (an existing x is reset).
  void make_set(const T& x) {
    if (p.find(x) == p.end()) order_.push_back(x);
    p[x] = x;
    rank[x] = 0;
  }

  // The root of x's tree; every element on the path is linked to the root.
  // An unknown x is created when auto_create is set, else std::out_of_range.
  T find(const T& x) {
    auto at = p.find(x);
    if (at == p.end()) {
      if (!auto_create) throw std::out_of_range("UnionFind: unknown element");
      make_set(x);
      return x;
    }
    T root = at->second;
    while (true) {
      const T& parent = p.at(root);
      if (parent == root) break;
      root = parent;
    }
    T current = x;
    while (!(current == root)) {
      T& parent = p.at(current);
      T next = parent;
      parent = root;
      current = std::move(next);
    }
    return root;
  }

  // Links the roots of x and y by rank.
  void union_(const T& x, const T& y) { link(find(x), find(y)); }

  // The linking step on two roots: the lower rank goes under the other; on
  // equal ranks x goes under y and y gains one rank.
  void link(const T& x, const T& y) {
    if (x == y) return;
    std::size_t& rx = rank.at(x);
    std::size_t& ry = rank.at(y);
    if (rx > ry) {
      p.at(y) = x;
    } else {
      p.at(x) = y;
      if (rx == ry) ++ry;
    }
  }

  UnionFind copy() const { return *this; }

  // The elements whose root is x, in insertion order.
  std::vector<T> get_set(const T& x) {
    std::vector<T> out;
    for (const T& element : std::vector<T>(order_)) {
      if (find(element) == x) out.push_back(element);
    }
    return out;
  }

  // Each root with the elements of its tree, roots in order of their first
  // member, elements in insertion order.
  std::vector<std::pair<T, std::vector<T>>> get_sets() {
    std::vector<std::pair<T, std::vector<T>>> out;
    std::unordered_map<T, std::size_t, Hash> position;
    for (const T& element : std::vector<T>(order_)) {
      const T root = find(element);
      auto [at, added] = position.emplace(root, out.size());
      if (added) out.push_back({root, {}});
      out[at->second].second.push_back(element);
    }
    return out;
  }

  std::unordered_map<T, T, Hash> p;                // element -> parent (a root is its own)
  std::unordered_map<T, std::size_t, Hash> rank;   // element -> rank, 0 when new
  bool auto_create;                                // unknown elements become singletons

 private:
  std::vector<T> order_;  // elements in insertion order
};

}  // namespace orvex
