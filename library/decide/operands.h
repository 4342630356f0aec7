// What the transducer searches and the coverage need of a transducer and a
// language: the numbered symbols, the compiled transducer and language (or
// languages: one for the input tape and one for the output tape), the arcs
// into each language state, and the charge of everything built for them.
// The live pairs of each tape are built on first use, so a satisfaction
// search and a coverage test of the same pair share them.
// Tested through tests/library/decide_test.cpp and
// tests/library/decide_maximality_test.cpp.
#pragma once

#include <optional>

#include "common/budget.h"
#include "decide/compiled.h"
#include "decide/live_pairs.h"
#include "fa/fa.h"
#include "transducers/transducers.h"

namespace orvex::decide {

struct Operands {
  Operands(const SFT& t, const FA& language)
      : automaton(compileLanguage(language, symbols, charge)),
        transducer(compileTransducer(t, symbols, charge)),
        outputs(automaton),
        intoAutomaton(incomingArcs(automaton, charge)),
        intoOutputs(intoAutomaton) {}
  Operands(const SFT& t, const FA& inputs, const FA& outputLanguage)
      : automaton(compileLanguage(inputs, symbols, charge)),
        transducer(compileTransducer(t, symbols, charge)),
        otherOutputs(compileLanguage(outputLanguage, symbols, charge)),
        outputs(otherOutputs),
        intoAutomaton(incomingArcs(automaton, charge)),
        intoOtherOutputs(incomingArcs(otherOutputs, charge)),
        intoOutputs(intoOtherOutputs) {}
  Operands(const Operands&) = delete;
  Operands& operator=(const Operands&) = delete;

  // The pairs (transducer state, state of the tape's language) that can
  // still accept: the input tape read along `automaton`, the output tape
  // along `outputs`.
  const LivePairs& live(Tape tape) {
    std::optional<LivePairs>& pairs = live_[tape == Tape::Input ? 0 : 1];
    if (!pairs) {
      if (tape == Tape::Input) {
        pairs.emplace(transducer, automaton, intoAutomaton, tape, charge);
      } else {
        pairs.emplace(transducer, outputs, intoOutputs, tape, charge);
      }
    }
    return *pairs;
  }

  MemoryCharge charge;
  SymbolTable symbols;
  CompiledAutomaton automaton;  // the language (of the input tape, when two are given)
  CompiledTransducer transducer;
  CompiledAutomaton otherOutputs;    // the language of the output tape, when one is given
  const CompiledAutomaton& outputs;  // the language of the output tape
  IncomingArcs intoAutomaton;        // arcs into each state of `automaton`
  IncomingArcs intoOtherOutputs;     // arcs into each state of `otherOutputs`, when given
  const IncomingArcs& intoOutputs;   // arcs into each state of `outputs`

 private:
  std::optional<LivePairs> live_[2];  // of the input and the output tape, once asked
};

}  // namespace orvex::decide
