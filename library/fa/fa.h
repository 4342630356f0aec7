// The finite-automaton module: NFA and DFA with their language operators.
//
// Include this header to use automata. Create them with std::make_shared
// (operations that answer "the automaton itself", such as NFA::toNFA and the
// DFA star of a one-state final automaton, rely on shared ownership):
//
//   auto a = std::make_shared<orvex::NFA>();
//   std::size_t p = a->stateIndex(orvex::StateName("p"), true);  // by name
//   std::size_t q = a->addState();                              // named "1"
//   a->addInitial(p);
//   a->addFinal(q);
//   a->addTransition(p, "x", q);
//   bool yes = a->evalWordP("x");
//   auto d = a->toDFA();
//
// Subclasses (transducers, acyclic automata) reuse the state handling of FA
// and the searches of OFA; see the hooks documented in fa_base.h, nfa.h and
// dfa.h (appendSuccessors, _stateAppended, _permuteStates, the
// _deleteRef* hooks, and the virtual dup/deleteState(s)/trim/complete).
//
// Operators work on shared pointers and dispatch to the left operand's
// static class:
//   a | b   union          (a->disj(b))
//   a & b   intersection   (a->conjunction(b))
//   a - b   difference     (a->difference(b), DFA only)
//   ~a      complement     (a->complement())
// and language equality compares the objects: *a == *b. Pointer comparison
// (a == b) keeps its usual meaning of identity.
// Tested by tests/library/fa_*_test.cpp.
#pragma once

#include <concepts>
#include <memory>

#include "fa/dfa.h"
#include "fa/fa_base.h"
#include "fa/nfa.h"

namespace orvex {

template <typename A, typename B>
  requires std::derived_from<A, FA> && std::derived_from<B, FA>
auto operator|(const std::shared_ptr<A>& left, const std::shared_ptr<B>& right) {
  return left->disj(right);
}

template <typename A, typename B>
  requires std::derived_from<A, FA> && std::derived_from<B, FA>
auto operator&(const std::shared_ptr<A>& left, const std::shared_ptr<B>& right) {
  return left->conjunction(right);
}

template <typename A, typename B>
  requires std::derived_from<A, FA> && std::derived_from<B, FA>
auto operator-(const std::shared_ptr<A>& left, const std::shared_ptr<B>& right) {
  return left->difference(right);
}

template <typename A>
  requires std::derived_from<A, FA>
auto operator~(const std::shared_ptr<A>& operand) {
  return operand->complement();
}

// Language equality (over the same alphabet). A DFA on the left minimises
// both sides; an NFA on the left determinizes both.
inline bool operator==(const NFA& a, const NFA& b) { return a.equal(b); }
inline bool operator==(const NFA& a, const DFA& b) { return a.equal(b); }
inline bool operator==(const DFA& a, const NFA& b) { return a.equal(b); }
inline bool operator==(const DFA& a, const DFA& b) { return a.equal(b); }

}  // namespace orvex
