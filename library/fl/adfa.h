// ADFA and ANFA: the acyclic automata of finite languages.
//
// An ADFA is a DFA without cycles that may record a dead (sink) state and a
// flag saying it was built minimal. Completion adds the missing transitions
// towards the dead state; ranks number the states by the length of their
// longest path to it, which lets `minimal` merge equivalent states one rank
// at a time (a state's signature only refers to lower, already merged ranks).
// An ANFA is an NFA that is acyclic by construction; it has no behaviour of
// its own. The model is in fl_adfa.cpp, ranks and minimisation in
// fl_minimal.cpp, the initial segments in fl_segment.cpp.
// Tested by tests/library/fl_adfa_test.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fa/dfa.h"
#include "fa/nfa.h"

namespace orvex {

class ANFA;

// The ranks of the states of a complete acyclic automaton with a dead state:
// the rank of a state is the length of its longest path to the dead state,
// minus one, so the dead state has rank -1.
struct ADFARanks {
  // levels[r + 1] lists the states of rank r, increasing; levels[0] holds
  // the dead state (and any other state without successors).
  std::vector<std::vector<std::size_t>> levels;
  // state -> its distinct predecessors, increasing; empty for unreachable
  // states.
  std::vector<std::vector<std::size_t>> predecessors;

  // The highest rank, -1 when only the dead state is ranked.
  long long maxRank() const { return static_cast<long long>(levels.size()) - 2; }
  // The states of rank r (empty when there is no such rank).
  const std::vector<std::size_t>& rank(long long r) const;
};

class ADFA : public DFA {
 public:
  std::optional<std::size_t> Dead;  // the dead (sink) state, or none; kept in step with deletions
  bool Minimal = false;             // set by the minimising constructions; cleared by complete

  ADFA() = default;

  // dup() is inherited and gives a plain DFA: the rational operations built
  // on it (star, complement, ...) need not give acyclic results.
  // A copy that stays an ADFA (Dead and Minimal included).
  std::shared_ptr<ADFA> dupADFA() const;
  // The same automaton as a plain DFA (a copy).
  std::shared_ptr<DFA> forceToDFA() const { return dup(); }
  // An ANFA with copies of the alphabet, the state list (same names and
  // indices) and the finals, one transition per ADFA transition, and the
  // initial state as the only initial state.
  std::shared_ptr<ANFA> toANFA();
  std::shared_ptr<NFA> toNFA() override;

  // In place: every state gets a transition on every symbol of Sigma, the
  // missing ones (the dead state's own included) leading to the dead state.
  // The dead state is the recorded one, else a state named "DeaD" when that
  // state is a sink, else a new state named "DeaD" (or a default name when a
  // state that is not a sink already holds "DeaD"). Clears Minimal.
  void complete();
  // The same with the state of the given name as the dead state (created
  // when absent).
  void complete(const StateName& dead) override;

  // The automaton trim; no dead state is recorded afterwards.
  void trim() override;
  void deleteState(std::size_t index) override;
  void deleteStates(const std::vector<std::size_t>& indices) override;

  // The minimal equivalent acyclic automaton, complete with a dead state and
  // flagged Minimal, built rank by rank on a trimmed, completed copy. A
  // one-state automaton is its own minimum (this very object is returned).
  // notAcyclic when the automaton has a cycle.
  std::shared_ptr<ADFA> minimal();
  // The general DFA minimisation, kept reachable through this class.
  std::shared_ptr<DFA> minimal(const std::string& method, bool complete) const override;

  // The ranks and the predecessor map of the states reachable from the
  // initial state (the dead state always included). OrvexGeneralError when
  // no dead state is recorded or the recorded one is not a sink;
  // notAcyclic when the automaton has a cycle.
  ADFARanks evalRank() const;

 protected:
  void _permuteStates(const std::vector<std::size_t>& newIndexOf) override;

 private:
  // Whether the state is non-final and has no transition except loops.
  bool sinkP(std::size_t index) const;
};

class ANFA : public NFA {
 public:
  ANFA() = default;
  // A copy of the automaton as an ANFA; the epsilon flag becomes Unknown.
  // (dup() is inherited and gives a plain NFA.)
  explicit ANFA(const NFA& automaton);
};

// An ADFA with the same states, transitions, initial and final states as the
// DFA; notAcyclic when the DFA has a cycle.
std::shared_ptr<ADFA> toADFA(const DFA& automaton);

// The ADFA of all words of at most `length` symbols over the alphabet, or of
// exactly `length` symbols with `exact`: states 0 .. length in a chain, each
// passing to the next on every symbol. ParRangError when the automaton would
// exceed a few million transitions.
std::shared_ptr<ADFA> sigmaInitialSegment(const SymbolSet& alphabet, std::size_t length, bool exact = false);

}  // namespace orvex
