// Building DFA, NFA, SFT and GFT objects from parsed Orvex text.
//
// The whole text is parsed first, then each record is built in text order
// through the automaton's own editing operations, so the objects obey the
// model's rules (a second target for a DFA state and symbol, "@epsilon" in a
// DFA alphabet). States are created on first mention: the names of the "*"
// list, then the body in text order (within a line, source before target),
// then final names not seen before. Without a "*" list the state named first
// in the body is the initial state: the source of the first transition, or a
// state declared before any transition (so a DFA whose initial state has no
// transition, as the writer lays it out, reads back with that initial state).
// A transducer is an SFT unless some label is longer than one symbol; then it
// is a GFT, whose labels are words.
// Tested by tests/library/fio_reader_test.cpp and fio_transducer_test.cpp.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/interrupt.h"
#include "common/symbols.h"
#include "fio/fio.h"
#include "fio/fio_parser.h"

namespace orvex {

namespace {

using fio::BodyLine;
using fio::BodyLines;
using fio::ObjectKind;
using fio::ParsedObject;

// Name lookup with creation. Names already resolved are remembered in a flat
// open-addressing table keyed by the name's text, so a name repeated on many
// lines costs one hash and usually one cache line: the slot keeps the first
// eight bytes of the name, and only longer names are compared in the text.
// The builder is the only one adding states, so the table stays exact.
class StateTable {
 public:
  explicit StateTable(FA& automaton) : automaton_(automaton), slots_(kInitialSlots) {}

  std::size_t index(std::string_view name) {
    const std::uint64_t hash = std::hash<std::string_view>{}(name);
    const std::uint64_t prefix = prefixOf(name);
    std::size_t at = hash & (slots_.size() - 1);
    for (;; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.index == kEmpty) break;
      if (slot.hash == hash && slot.prefix == prefix && slot.length == name.size() &&
          (name.size() <= 8 || std::string_view(slot.data, slot.length) == name)) {
        return slot.index;
      }
    }
    const std::size_t index = automaton_.stateIndex(StateName(std::string(name)), true);
    if (index < kEmpty && name.size() < kEmpty) remember(at, Slot{hash, prefix, name.data(), uint32(name.size()), uint32(index)});
    return index;
  }

 private:
  using uint32 = std::uint32_t;
  static constexpr uint32 kEmpty = static_cast<uint32>(-1);  // index of an unused slot
  static constexpr std::size_t kInitialSlots = 1024;          // a power of two

  struct Slot {
    std::uint64_t hash = 0;
    std::uint64_t prefix = 0;    // the name's first eight bytes, zero-padded
    const char* data = nullptr;  // the name, a view into the text
    uint32 length = 0;
    uint32 index = kEmpty;       // the state, or kEmpty for an unused slot
  };

  static std::uint64_t prefixOf(std::string_view name) {
    std::uint64_t prefix = 0;
    if (!name.empty()) std::memcpy(&prefix, name.data(), std::min<std::size_t>(name.size(), 8));
    return prefix;
  }

  // Stores the slot at the free position found by the lookup; the table is
  // kept at most half full so probes stay short.
  void remember(std::size_t at, const Slot& slot) {
    slots_[at] = slot;
    if (++used_ * 2 <= slots_.size()) return;
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& moved : old) {
      if (moved.index == kEmpty) continue;
      std::size_t to = moved.hash & (slots_.size() - 1);
      while (slots_[to].index != kEmpty) to = (to + 1) & (slots_.size() - 1);
      slots_[to] = moved;
    }
  }

  FA& automaton_;            // the object being built
  std::vector<Slot> slots_;  // open addressing, linear probing; size a power of two
  std::size_t used_ = 0;     // slots in use
};

template <typename Automaton>
void addDeclaredAlphabet(Automaton& automaton, const ParsedObject& object) {
  if (!object.AlphabetI) return;
  for (std::string_view symbol : *object.AlphabetI) automaton.addSigma(std::string(symbol));
}

void addFinals(FA& automaton, StateTable& states, const ParsedObject& object) {
  for (std::string_view name : object.Finals) automaton.addFinal(states.index(name));
}

std::shared_ptr<DFA> buildDFA(const ParsedObject& object) {
  auto dfa = std::make_shared<DFA>();
  StateTable states(*dfa);
  addDeclaredAlphabet(*dfa, object);
  std::string label;  // reused: one buffer for every line
  BodyLines lines(object.body, object.kind);
  for (BodyLine line; lines.next(line);) {
    checkInterrupt();
    const std::size_t source = states.index(line.fields[0]);
    if (!dfa->Initial) dfa->setInitial(source);
    if (line.declaration()) continue;
    const std::size_t target = states.index(line.fields[2]);
    label.assign(line.fields[1]);
    if (dfa->Sigma.count(label) == 0) dfa->addSigma(label);  // "@epsilon" is refused here
    dfa->addTransition(source, label, target);
  }
  addFinals(*dfa, states, object);
  return dfa;
}

std::shared_ptr<NFA> buildNFA(const ParsedObject& object) {
  auto nfa = std::make_shared<NFA>();
  StateTable states(*nfa);
  addDeclaredAlphabet(*nfa, object);
  if (object.Initials) {
    for (std::string_view name : *object.Initials) nfa->addInitial(states.index(name));
  }
  bool initialFromBody = !object.Initials;
  std::string label;
  BodyLines lines(object.body, object.kind);
  for (BodyLine line; lines.next(line);) {
    checkInterrupt();
    const std::size_t source = states.index(line.fields[0]);
    if (initialFromBody) {
      nfa->setInitial({source});
      initialFromBody = false;
    }
    if (line.declaration()) continue;
    const std::size_t target = states.index(line.fields[2]);
    label.assign(line.fields[1]);
    nfa->addTransition(source, label, target);
  }
  addFinals(*nfa, states, object);
  return nfa;
}

// Whether a label is more than one symbol: then the transducer is general.
bool wordLabel(std::string_view label) {
  return label != Epsilon && !label.empty() && symbolLengthAt(label, 0) != label.size();
}

// A transducer is general as soon as one label anywhere is a word; the whole
// body is looked at before any state is created.
bool needsGeneralForm(const ParsedObject& object) {
  BodyLines lines(object.body, object.kind);
  for (BodyLine line; lines.next(line);) {
    if (!line.declaration() && (wordLabel(line.fields[1]) || wordLabel(line.fields[2]))) return true;
  }
  return false;
}

std::shared_ptr<GFT> buildTransducer(const ParsedObject& object) {
  std::shared_ptr<GFT> transducer =
      needsGeneralForm(object) ? std::make_shared<GFT>() : std::static_pointer_cast<GFT>(std::make_shared<SFT>());
  StateTable states(*transducer);
  addDeclaredAlphabet(*transducer, object);
  if (object.AlphabetO) {
    for (std::string_view symbol : *object.AlphabetO) transducer->addOutput(std::string(symbol));
  }
  if (object.Initials) {
    for (std::string_view name : *object.Initials) transducer->addInitial(states.index(name));
  }
  bool initialFromBody = !object.Initials;
  std::string input;
  std::string output;
  BodyLines lines(object.body, object.kind);
  for (BodyLine line; lines.next(line);) {
    checkInterrupt();
    const std::size_t source = states.index(line.fields[0]);
    if (initialFromBody) {
      transducer->setInitial({source});
      initialFromBody = false;
    }
    if (line.declaration()) continue;
    const std::size_t target = states.index(line.fields[3]);
    input.assign(line.fields[1]);
    output.assign(line.fields[2]);
    transducer->addTransition(source, input, output, target);  // virtual: SFT or GFT rules
  }
  addFinals(*transducer, states, object);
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
  const std::vector<ParsedObject> records = fio::parseOrvexText(text);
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
