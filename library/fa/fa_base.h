// FA and OFA: the common base of every finite automaton of the library.
//
// FA holds what all automata share: the state list with its unique names (and a
// hash index from name to position kept in step with every rename, reorder and
// deletion), the alphabet and the final states. OFA (one-way automata) adds the
// graph searches that only need a way to enumerate a state's successors:
// reachability from the initial states, useful states, emptiness and trimming.
// Subclasses (NFA, DFA, and the transducers deriving from NFA) supply the
// transitions through a few virtual hooks, so these searches work unchanged
// for them.
//
// Automata are held by std::shared_ptr (create them with std::make_shared);
// operations that hand back "the automaton itself" return the same pointer.
// Editing operations work in place; copies are explicit (dup).
// Tested by tests/library/fa_model_test.cpp.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/state_name.h"
#include "fa/name_index.h"

namespace orvex {

class NFA;
class DFA;

// Sets of state indices in the public interface; iteration is increasing.
using IndexSet = std::set<std::size_t>;
// The alphabet: a sorted set of symbols, never holding Epsilon.
using SymbolSet = std::set<std::string>;
// Marker for "no index" in index maps.
inline constexpr std::size_t NoIndex = static_cast<std::size_t>(-1);

class FA : public std::enable_shared_from_this<FA> {
 public:
  FA() = default;
  virtual ~FA() = default;
  // Copies are explicit (dup); copying through the base would slice.
  FA(const FA&) = default;
  FA& operator=(const FA&) = delete;

  // ---------------------------------------------------------------- states
  // Number of states (the reference's len).
  std::size_t size() const { return states_.size(); }
  // The state names; a state's index is its position.
  const std::vector<StateName>& States() const { return states_; }
  const StateName& stateName(std::size_t index) const { return states_.at(index); }

  // Appends a state named with the decimal text of the smallest k >= size()
  // such that neither the integer k nor its text is a name in use; returns
  // its index.
  std::size_t addState();
  // Appends a state with the given name; DuplicateName (holder's index) when
  // the name is in use.
  std::size_t addState(const StateName& name);
  // Index of the state with an equal name. When absent: with auto_create the
  // state is added (addState) and its index returned, else DFAstateUnknown.
  std::size_t stateIndex(const StateName& name, bool auto_create = false);
  // Index of the state with an equal name, if any (never throws).
  std::optional<std::size_t> findState(const StateName& name) const;
  // stateIndex of each name, without creation.
  IndexSet indexList(const std::vector<StateName>& names) const;
  // 0 .. size()-1.
  std::vector<std::size_t> stateIndexes() const;
  // False exactly when the index exceeds size()-1.
  bool hasStateIndexP(std::size_t index) const { return index < size(); }

  // Gives the state a new name. If another state holds it, an integer name n
  // becomes 2n+1 and a text name gets "+" appended, repeatedly, until free;
  // names of other kinds raise DuplicateName. No-op when unchanged.
  void renameState(std::size_t index, const StateName& name);
  // Renames every state to the integer equal to its index.
  void renameStates();
  // renameState(i, names[i]) for i upwards; DFAerror when the list is shorter
  // than the state list (nothing changes then).
  void renameStates(const std::vector<StateName>& names);
  // Renames a state named DeadName ("DeaD") to the decimal text of size().
  void eliminateDeadName();
  // Renumbers the states in place: old state i moves to position order[i].
  // Indices missing from the map are mapped to themselves (the map is
  // completed in place); a map that is not then a permutation of the state
  // indices raises OrvexGeneralError and changes nothing.
  void reorder(std::map<std::size_t, std::size_t>& order);

  // ---------------------------------------------------------- final states
  IndexSet Final;  // final state indices, each below size()

  void addFinal(std::size_t index) { Final.insert(index); }
  template <typename Collection>
  void setFinal(const Collection& indices) {
    Final = IndexSet(std::begin(indices), std::end(indices));
  }
  void setFinal(std::initializer_list<std::size_t> indices) { Final = IndexSet(indices); }
  void delFinal(std::size_t index) { Final.erase(index); }
  void delFinals() { Final.clear(); }
  bool finalP(std::size_t index) const { return Final.count(index) != 0; }
  // Every index of the set is final.
  bool finalsP(const IndexSet& indices) const;

  // -------------------------------------------------------------- alphabet
  SymbolSet Sigma;  // the alphabet; Epsilon is never a member

  template <typename Collection>
  void setSigma(const Collection& symbols) {
    Sigma = SymbolSet(std::begin(symbols), std::end(symbols));
  }
  void setSigma(std::initializer_list<std::string> symbols) { Sigma = SymbolSet(symbols); }
  // Adds one symbol; DFAepsilonRedefinition for Epsilon.
  void addSigma(const std::string& symbol);

  // -------------------------------------------- behaviour of every automaton
  // The initial states (a DFA gives a set of at most one element).
  virtual IndexSet initialSet() const = 0;
  virtual bool initialP(std::size_t index) const = 0;
  // Labels of the transitions leaving the state (Epsilon included).
  virtual SymbolSet inputS(std::size_t index) const = 0;
  // NFA: number of (source, label, target) triples; DFA: defined pairs.
  virtual std::size_t countTransitions() const = 0;
  // Appends the target of every transition leaving the state (all labels,
  // Epsilon included; repetitions allowed), labels in insertion order and
  // targets increasing. The graph searches run on this alone.
  virtual void appendSuccessors(std::size_t index, std::vector<std::size_t>& out) const = 0;
  // An NFA for the same language (an NFA answers itself).
  virtual std::shared_ptr<NFA> toNFA() = 0;
  // Whether the automaton accepts the word (a list of symbols).
  virtual bool evalWordP(const std::vector<std::string>& word) const = 0;
  // Readable text form for debugging and messages; layout is free.
  virtual std::string str() const;

  // Removes one state; DFAstateUnknown carrying the index when out of range.
  // Transitions to and from it go, larger indices shift down by one.
  virtual void deleteState(std::size_t index) = 0;
  // Removes several states at once, keeping the others in relative order.
  virtual void deleteStates(const std::vector<std::size_t>& indices) = 0;

  // Construction helper: replaces the whole state list (names must be
  // unique). The caller then sizes its transition array to match; copies and
  // conversions that keep the state list use it.
  void _setStates(std::vector<StateName> names);
  // Bulk creation: appends states with the given names in order, as
  // addState(name) for each would, but builds the name index once at the
  // final size. DuplicateName (holder's index) when a name is in use or
  // repeated; nothing changes then. Meant for many new states at once (the
  // text reader); it rebuilds the index over the existing states too.
  void _appendStates(std::vector<StateName> names);

 protected:
  // Called after a state has been appended to the name list, so subclasses
  // can grow their per-state transition arrays.
  virtual void _stateAppended() = 0;
  // Rebuilds the transitions and initial states through a permutation
  // (newIndexOf[old] = new); names and finals are already permuted.
  virtual void _permuteStates(const std::vector<std::size_t>& newIndexOf) = 0;

  // Removes the doomed states from the names and the finals and returns the
  // map old index -> new index (NoIndex for removed states); subclasses then
  // rebuild their transitions and initial states through it.
  std::vector<std::size_t> _removeStatesFromBase(const std::vector<char>& doomed);
  // Removes one state's name and final mark, shifting larger indices down.
  void _removeStateFromBase(std::size_t index);
  // Throws DFAstateUnknown unless the index is a state.
  void _checkIndex(std::size_t index) const;

  // A vector of n flags, set for the final states.
  std::vector<char> _finalMarks() const;

 private:
  void appendName(const StateName& name);
  void rebuildNameIndex();

  std::vector<StateName> states_;  // state names by index; unique
  NameIndex nameIndex_;            // name -> index over states_, kept in step with it
};

// One-way automata: graph searches shared by NFA, DFA and their subclasses.
class OFA : public FA {
 public:
  // States reachable from the initial state(s), in discovery order: the
  // initial states first (increasing), then a scan appending unseen targets.
  std::vector<std::size_t> initialComp() const;
  // True when no state reachable from the initial state(s) is final.
  bool emptyP() const;
  // The useful states (reachable from the start and reaching a goal); the
  // exact rules differ between NFA and DFA.
  virtual IndexSet usefulStates() const = 0;
  // Deletes every state that is not useful, in place.
  virtual void trim();
  // Whether some final state is reachable; the same as !emptyP().
  bool finalCompP() const { return !emptyP(); }

 protected:
  // The states reachable from `starts` that can reach a goal through
  // reachable states. Explicit work lists, linear in states plus transitions.
  IndexSet _usefulFrom(const std::vector<std::size_t>& starts, const std::vector<char>& goal) const;
};

}  // namespace orvex
