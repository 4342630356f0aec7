// Building DFA, NFA, SFT and GFT objects from parsed Orvex text.
//
// The whole text is parsed first; the parser has already numbered each
// object's state names in order of first mention (the "*" list, then the body
// in text order, within a line source before target, then final names not seen
// before) and turned every transition into integers. So the builder creates
// all states at once, with one name index built at the final size and each
// transition row reserved for the lines that leave its state, then adds the
// transitions in text order through the automaton's own editing operations,
// so the objects obey the model's rules (a second target for a DFA state and
// symbol, "@epsilon" in a DFA alphabet) and the first broken rule is the one
// reported. Without a "*" list the state named first in the body is the
// initial state: the source of the first transition, or a state declared
// before any transition (so a DFA whose initial state has no transition, as
// the writer lays it out, reads back with that initial state). A transducer
// is an SFT unless some label is longer than one symbol; then it is a GFT,
// whose labels are words.
// Tested by tests/library/fio_reader_test.cpp and fio_transducer_test.cpp.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/budget.h"
#include "common/interrupt.h"
#include "common/symbols.h"
#include "fio/fio.h"
#include "fio/fio_parser.h"

namespace orvex {

namespace {

using fio::ObjectKind;
using fio::ParsedObject;

// The labels as strings, made once for all the lines that use them.
std::vector<std::string> labelTexts(const ParsedObject& object) {
  return std::vector<std::string>(object.labels.begin(), object.labels.end());
}

// The number of transition lines leaving each state.
std::vector<std::uint32_t> linesLeaving(const ParsedObject& object) {
  std::vector<std::uint32_t> lines(object.names.size(), 0);
  const std::size_t step = object.fieldsPerTransition();
  WorkTicker ticker;
  for (std::size_t k = 0; k < object.transitions.size(); k += step) {
    ticker.tick();
    ++lines[object.transitions[k]];
  }
  return lines;
}

// Creates every state of the object at once, in id order, and reserves each
// state's row for the lines that leave it; a row holds at most `rowBound`
// entries (an automaton's row has one entry per label).
template <typename Automaton>
void createStates(Automaton& automaton, const ParsedObject& object, std::size_t rowBound) {
  WorkTicker ticker;
  std::vector<StateName> names;
  names.reserve(object.names.size());
  for (std::string_view name : object.names) {
    ticker.tick();
    names.emplace_back(std::string(name));
  }
  automaton.delta.reserve(names.size());
  automaton._appendStates(std::move(names));
  const std::vector<std::uint32_t> lines = linesLeaving(object);
  for (std::size_t state = 0; state < lines.size(); ++state) {
    ticker.tick();
    if (lines[state] != 0) automaton.delta[state].reserve(std::min<std::size_t>(lines[state], rowBound));
  }
}

template <typename Automaton>
void addDeclaredAlphabet(Automaton& automaton, const ParsedObject& object) {
  if (!object.AlphabetI) return;
  for (std::string_view symbol : *object.AlphabetI) automaton.addSigma(std::string(symbol));
}

// The states in increasing order without repetitions, which the ordered
// sets of initial and final states take in linear time.
std::vector<std::uint32_t> sortedStates(std::vector<std::uint32_t> states) {
  std::sort(states.begin(), states.end());
  states.erase(std::unique(states.begin(), states.end()), states.end());
  return states;
}

// The "*" list, or else the state named first in the body. The automaton has
// no initial state yet.
void setInitials(NFA& automaton, const ParsedObject& object) {
  if (object.Initials) {
    automaton.setInitial(sortedStates(*object.Initials));
  } else if (object.firstBodyState) {
    automaton.setInitial({*object.firstBodyState});
  }
}

// The automaton has no final state yet.
void setFinals(FA& automaton, const ParsedObject& object) { automaton.setFinal(sortedStates(object.Finals)); }

std::shared_ptr<DFA> buildDFA(const ParsedObject& object) {
  auto dfa = std::make_shared<DFA>();
  addDeclaredAlphabet(*dfa, object);
  createStates(*dfa, object, object.labels.size());
  if (object.firstBodyState) dfa->setInitial(*object.firstBodyState);
  const std::vector<std::string> labels = labelTexts(object);
  std::vector<char> inAlphabet(labels.size(), 0);
  const std::vector<std::uint32_t>& lines = object.transitions;
  WorkTicker ticker;
  for (std::size_t k = 0; k < lines.size(); k += 3) {
    ticker.tick();
    const std::uint32_t label = lines[k + 1];
    if (!inAlphabet[label]) {
      if (dfa->Sigma.count(labels[label]) == 0) dfa->addSigma(labels[label]);  // "@epsilon" is refused here
      inAlphabet[label] = 1;
    }
    dfa->addTransition(lines[k], labels[label], lines[k + 2]);
  }
  setFinals(*dfa, object);
  return dfa;
}

std::shared_ptr<NFA> buildNFA(const ParsedObject& object) {
  auto nfa = std::make_shared<NFA>();
  addDeclaredAlphabet(*nfa, object);
  createStates(*nfa, object, object.labels.size());
  setInitials(*nfa, object);
  const std::vector<std::string> labels = labelTexts(object);
  const std::vector<std::uint32_t>& lines = object.transitions;
  WorkTicker ticker;
  for (std::size_t k = 0; k < lines.size(); k += 3) {
    ticker.tick();
    nfa->addTransition(lines[k], labels[lines[k + 1]], lines[k + 2]);
  }
  setFinals(*nfa, object);
  return nfa;
}

// Whether a label is more than one symbol: then the transducer is general.
bool wordLabel(std::string_view label) {
  return label != Epsilon && !label.empty() && symbolLengthAt(label, 0) != label.size();
}

std::shared_ptr<GFT> buildTransducer(const ParsedObject& object) {
  // Every label of the table labels some line, so one word label anywhere
  // makes the whole transducer general.
  const bool general = std::any_of(object.labels.begin(), object.labels.end(), wordLabel);
  std::shared_ptr<GFT> transducer =
      general ? std::make_shared<GFT>() : std::static_pointer_cast<GFT>(std::make_shared<SFT>());
  addDeclaredAlphabet(*transducer, object);
  if (object.AlphabetO) {
    for (std::string_view symbol : *object.AlphabetO) transducer->addOutput(std::string(symbol));
  }
  createStates(*transducer, object, std::numeric_limits<std::size_t>::max());  // one arc per line
  setInitials(*transducer, object);
  const std::vector<std::string> labels = labelTexts(object);
  const std::vector<std::uint32_t>& lines = object.transitions;
  WorkTicker ticker;
  for (std::size_t k = 0; k < lines.size(); k += 4) {
    ticker.tick();
    transducer->addTransition(lines[k], labels[lines[k + 1]], labels[lines[k + 2]], lines[k + 3]);  // SFT or GFT rules
  }
  setFinals(*transducer, object);
  return transducer;
}

const char* ruleName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::DFA:
      return "dfa";
    case ObjectKind::NFA:
      return "nfa";
    case ObjectKind::Transducer:
      return "transducer";
  }
  return "object";
}

// Builds one record; an error raised by a building step is wrapped so that
// callers can tell "not this format" (TextSyntaxError) from "this format, but
// not a valid object".
std::shared_ptr<FA> buildObject(const ParsedObject& object) {
  try {
    switch (object.kind) {
      case ObjectKind::DFA:
        return buildDFA(object);
      case ObjectKind::NFA:
        return buildNFA(object);
      case ObjectKind::Transducer:
        return buildTransducer(object);
    }
  } catch (const OrvexException&) {
    throw ObjectBuildError(ruleName(object.kind), std::current_exception());
  }
  return nullptr;
}

}  // namespace

FAList readAllFromString(std::string_view text) {
  MemoryCharge charge;  // the records' tables, held until every object is built
  const std::vector<ParsedObject> records = fio::parseOrvexText(text, charge);
  FAList objects;
  objects.reserve(records.size());
  for (const ParsedObject& record : records) {
    checkInterrupt();
    objects.push_back(buildObject(record));
  }
  return objects;
}

ReadResult readOneFromString(std::string_view text) {
  FAList objects = readAllFromString(text);
  if (objects.size() == 1) return std::move(objects.front());
  return objects;
}

}  // namespace orvex
