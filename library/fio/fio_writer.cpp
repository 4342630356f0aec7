// Writing automata and transducers (SFT, GFT) as Orvex text.
//
// Each state's written form is computed once (statePP), then the header and
// one line per transition are appended to a single output buffer. Before any
// output, and before a DFA is renumbered, every name and label is checked to
// read back as itself: a name whose form would break the line (a quote or a
// line end inside it) or that shares its written form with another state, and
// a label that is not a plain word, are refused instead of producing a text
// that reads back as a different object. A one-character name that would be
// taken for a mark ("#", "*", "$", "@", a blank) is written between quotes.
// An alphabet (and a transducer's output alphabet) is written as a "$" list
// only when it holds a symbol that no transition uses: the reader enters the
// symbols of the transitions anyway, so only then would the alphabet read
// back smaller.
// Tested by tests/library/fio_writer_test.cpp and fio_transducer_test.cpp.
#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/interrupt.h"
#include "common/symbols.h"
#include "fio/fio.h"

namespace orvex {

namespace {

// Characters that end a bare word when the text is read back.
bool breaksWord(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#' || c == '$' || c == '*' || c == '"';
}

[[noreturn]] void refuseName(const StateName& name) {
  throw OrvexGeneralError("State name " + name.str() + " cannot be written in the automaton text format");
}

// The form in which a state name is written: statePP, with the forms that
// would not read back as that name either quoted or refused.
std::string writtenName(const StateName& name) {
  std::string form = statePP(name);
  if (form.size() >= 2 && form.front() == '"') {
    // Quoted by statePP: the content must not close the quotes or the line.
    if (form.find_first_of("\"\n\r", 1) != form.size() - 1) refuseName(name);
    return form;
  }
  if (form.empty()) return "\"\"";
  if (form[0] == '"' || form[0] == '\n' || form[0] == '\r') refuseName(name);
  if (breaksWord(form[0]) || form[0] == '@') return "\"" + form + "\"";
  return form;
}

// Written forms of all states, by index. Two states written alike would read
// back as one, so that is refused.
std::vector<std::string> writtenNames(const FA& automaton) {
  std::vector<std::string> forms(automaton.size());
  std::unordered_map<std::string_view, std::size_t> holder;  // form -> first state written so
  holder.reserve(forms.size());
  for (std::size_t i = 0; i < forms.size(); ++i) {
    forms[i] = writtenName(automaton.stateName(i));
    const auto [other, fresh] = holder.emplace(forms[i], i);
    if (!fresh) {
      throw OrvexGeneralError("States " + automaton.stateName(other->second).str() + " and " +
                              automaton.stateName(i).str() + " are both written as " + forms[i]);
    }
  }
  return forms;
}

// A label is written bare, so it must read back as one word (or be the
// empty-word keyword).
void checkLabel(const std::string& label) {
  if (label == Epsilon) return;
  bool plainWord = !label.empty() && label[0] != '@';
  for (std::size_t k = 0; plainWord && k < label.size(); ++k) plainWord = !breaksWord(label[k]);
  if (!plainWord) throw OrvexGeneralError("Symbol " + label + " cannot be written in the automaton text format");
}

// Whether the alphabet holds a symbol outside `used`.
bool holdsUnused(const SymbolSet& alphabet, const SymbolSet& used) {
  return std::any_of(alphabet.begin(), alphabet.end(), [&](const std::string& s) { return used.count(s) == 0; });
}

// "$ " and each symbol followed by a blank.
void appendAlphabet(std::string& out, const SymbolSet& alphabet) {
  out += "$ ";
  for (const std::string& symbol : alphabet) {
    out += symbol;
    out += ' ';
  }
}

// The "$" list of an automaton's alphabet when it must be written, checked
// before anything is written or renumbered; empty otherwise.
std::string declaredAlphabet(const SymbolSet& alphabet, const SymbolSet& used) {
  std::string out;
  if (!holdsUnused(alphabet, used)) return out;
  for (const std::string& symbol : alphabet) checkLabel(symbol);
  appendAlphabet(out, alphabet);
  return out;
}

void appendHeaderNames(std::string& out, const IndexSet& states, const std::vector<std::string>& forms) {
  for (std::size_t state : states) {
    out += forms[state];
    out += ' ';
  }
}

// One transition line: the fields separated by single blanks.
void appendLine(std::string& out, std::initializer_list<std::string_view> fields) {
  const char* separator = "";
  for (std::string_view field : fields) {
    out += separator;
    out += field;
    separator = " ";
  }
  out += '\n';
}

void appendDeclaration(std::string& out, const std::string& state) {
  out += state;
  out += " \n";
}

std::string writeDFA(DFA& dfa) {
  const std::size_t initial = dfa.initialIndex();  // DFAnoInitial when there is none
  std::vector<std::string> forms = writtenNames(dfa);
  SymbolSet used;
  for (const DFAStateDelta& entries : dfa.delta) {
    for (const SymbolTarget& entry : entries) {
      checkLabel(entry.symbol);
      used.insert(entry.symbol);
    }
  }
  const std::string alphabet = declaredAlphabet(dfa.Sigma, used);
  if (initial != 0) {
    // The reader takes the first state of the body as initial, so the
    // initial state must come first: swap it with state 0, in place.
    std::map<std::size_t, std::size_t> swap{{initial, 0}, {0, initial}};
    dfa.reorder(swap);
    std::swap(forms[0], forms[initial]);
  }
  std::string out = "@DFA ";
  appendHeaderNames(out, dfa.Final, forms);
  out += alphabet;
  out += '\n';
  for (std::size_t i = 0; i < dfa.size(); ++i) {
    checkInterrupt();
    if (dfa.delta[i].empty()) appendDeclaration(out, forms[i]);
    for (const SymbolTarget& entry : dfa.delta[i]) appendLine(out, {forms[i], entry.symbol, forms[entry.target]});
  }
  return out;
}

std::string writeNFA(const NFA& nfa) {
  const std::vector<std::string> forms = writtenNames(nfa);
  SymbolSet used;
  for (const NFAStateDelta& entries : nfa.delta) {
    for (const LabelTargets& entry : entries) {
      checkLabel(entry.label);
      if (entry.label != Epsilon) used.insert(entry.label);
    }
  }
  std::string out = "@NFA ";
  appendHeaderNames(out, nfa.Final, forms);
  out += " * ";
  appendHeaderNames(out, nfa.Initial, forms);
  out += declaredAlphabet(nfa.Sigma, used);
  out += '\n';
  for (std::size_t i = 0; i < nfa.size(); ++i) {
    checkInterrupt();
    if (nfa.delta[i].empty()) appendDeclaration(out, forms[i]);
    for (const LabelTargets& entry : nfa.delta[i]) {
      for (std::size_t target : entry.targets) appendLine(out, {forms[i], entry.label, forms[target]});
    }
  }
  return out;
}

// The symbols the reader enters for a transducer label: its characters (a
// label of one character is its own symbol; a longer one makes the text a
// general transducer, whose labels are words of symbols).
void addLabelSymbols(const std::string& label, SymbolSet& used) {
  if (label == Epsilon) return;
  for (std::string& symbol : symbolsOf(label)) used.insert(std::move(symbol));
}

// Transducers: the header always has a "*" list, transitions follow the
// rows (inputs in insertion order), states without transitions get no line,
// and an empty line closes the text. When either alphabet must be declared,
// both "$" lists are written (the output list can only follow the input one).
std::string writeTransducer(const Transducer& transducer) {
  const std::vector<std::string> forms = writtenNames(transducer);
  SymbolSet usedInputs;
  SymbolSet usedOutputs;
  for (const TransducerRow& row : transducer.delta) {
    checkInterrupt();
    for (const TransducerArc& arc : row) {
      checkLabel(arc.input);
      checkLabel(arc.output);
      addLabelSymbols(arc.input, usedInputs);
      addLabelSymbols(arc.output, usedOutputs);
    }
  }
  std::string alphabets;
  if (holdsUnused(transducer.Sigma, usedInputs) || holdsUnused(transducer.Output, usedOutputs)) {
    for (const SymbolSet* alphabet : {&transducer.Sigma, &transducer.Output}) {
      for (const std::string& symbol : *alphabet) checkLabel(symbol);
      appendAlphabet(alphabets, *alphabet);
    }
  }
  std::string out = "@Transducer ";
  appendHeaderNames(out, transducer.Final, forms);
  out += "* ";
  appendHeaderNames(out, transducer.Initial, forms);
  out += alphabets;
  out += '\n';
  for (std::size_t i = 0; i < transducer.size(); ++i) {
    checkInterrupt();
    for (const TransducerArc& arc : transducer.delta[i]) {
      appendLine(out, {forms[i], arc.input, arc.output, forms[arc.target]});
    }
  }
  out += '\n';
  return out;
}

}  // namespace

std::string saveToString(FA& object) {
  if (auto* transducer = dynamic_cast<Transducer*>(&object)) return writeTransducer(*transducer);
  if (auto* dfa = dynamic_cast<DFA*>(&object)) return writeDFA(*dfa);
  if (auto* nfa = dynamic_cast<NFA*>(&object)) return writeNFA(*nfa);
  throw DFAerror();
}

std::string saveToString(const std::shared_ptr<FA>& object) {
  if (!object) throw DFAerror();
  return saveToString(*object);
}

}  // namespace orvex
