// The catalogue of error kinds raised by the library. Each kind is one class in
// the tree below, carries at most one value and renders its fixed text in what().
// Tested by tests/library/common_test.cpp.
#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include "common/state_name.h"

namespace orvex {

// Common shape of every kind: the text is built once, from the carried value.
class OrvexException : public std::exception {
 public:
  // Stores the text once. what() returns a pointer into text_, which stays valid only while the
  // exception object lives. With no argument, what() is empty.
  explicit OrvexException(std::string text = {}) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;  // the kind's rendered text
};

// ---- Automaton-level kinds ----
class fnhException : public OrvexException {
  using OrvexException::OrvexException;
};

// Catching DFAerror catches every kind derived below it, including the regexp, TstError and file
// kinds. It does not catch NFAerror, PDAerror, CFGerror or the other siblings under fnhException.
class DFAerror : public fnhException {
  using fnhException::fnhException;
};

class DFAnoInitial : public DFAerror {
 public:
  DFAnoInitial() : DFAerror("No initial state defined") {}
};

class DuplicateName : public DFAerror {
 public:
  // With number 3 the text ends in "3 repeated", the number rendered by std::to_string.
  explicit DuplicateName(std::size_t number)
      : DFAerror("State  number " + std::to_string(number) + " repeated"), number(number) {}
  std::size_t number;  // index of the state already holding the name
};

class DFAstateUnknown : public DFAerror {
 public:
  // The name enters the text through str(), not statePP, so a pair of 1 and "a" reads (1, a).
  explicit DFAstateUnknown(StateName stidx)
      : DFAerror("State  " + stidx.str() + " unknown"), stidx(std::move(stidx)) {}
  StateName stidx;  // the unknown name or index
};

class DFAnotNFA : public DFAerror {
 public:
  explicit DFAnotNFA(std::string message) : DFAerror("Not a DFA " + message), message(std::move(message)) {}
  std::string message;
};

class DFAepsilonRedefinition : public DFAerror {
 public:
  // There is no text, so what() returns an empty string and handlers must tell this kind apart by
  // its type.
  DFAepsilonRedefinition() : DFAerror() {}
};

class DFAsymbolUnknown : public DFAerror {
 public:
  explicit DFAsymbolUnknown(std::string symbol)
      : DFAerror("Symbol " + symbol + " is unknown"), symbol(std::move(symbol)) {}
  std::string symbol;
};

class DFAstopped : public DFAerror {
 public:
  DFAstopped() : DFAerror() {}
};

// Declares a kind whose only constructor is a default one that hands the fixed Text to Base. Both
// helper macros are undefined at the end of the header, so they serve only these declarations.
#define ORVEX_FIXED_TEXT_KIND(Name, Base, Text) \
  class Name : public Base {                    \
   public:                                      \
    Name() : Base(Text) {}                      \
  }

ORVEX_FIXED_TEXT_KIND(DFAEmptyDFA, DFAerror, "Dfa is empty");
ORVEX_FIXED_TEXT_KIND(DFAnotComplete, DFAerror, "Dfa is not complete");
ORVEX_FIXED_TEXT_KIND(DFAdifferentSigma, DFAerror, "Dfas with different alphabets");
ORVEX_FIXED_TEXT_KIND(DFAequivalent, DFAerror, "Dfa are equivalent");
ORVEX_FIXED_TEXT_KIND(notAcyclic, DFAerror, "Automaton is not acyclic ");
ORVEX_FIXED_TEXT_KIND(regexpInvalidSymbols, DFAerror, "Symbols in RegExp do not match alphabet");
// This kind and DFAFound carry an empty text, so only the type tells them apart.
ORVEX_FIXED_TEXT_KIND(DFAFileError, DFAerror, "");
ORVEX_FIXED_TEXT_KIND(DFAFound, DFAerror, "");
ORVEX_FIXED_TEXT_KIND(DFAnotMinimal, DFAerror, "Dfa is not minimal");
ORVEX_FIXED_TEXT_KIND(DFAEmptySigma, DFAerror, "Dfa alphabet is empty");
ORVEX_FIXED_TEXT_KIND(NotSP, DFAerror, "DFA is not Serial-Paralel.");
ORVEX_FIXED_TEXT_KIND(IllegalBias, DFAerror, "Bias with illegal value ");

// A kind whose text is a fixed prefix followed by its carried value.
#define ORVEX_VALUE_TEXT_KIND(Name, Base, Prefix, Field) \
  class Name : public Base {                             \
   public:                                               \
    explicit Name(std::string Field)                     \
        : Base(Prefix + Field), Field(std::move(Field)) {} \
    std::string Field;                                   \
  }

// The prefix is empty, so what() returns the carried line unchanged.
ORVEX_VALUE_TEXT_KIND(DFASyntaticError, DFAerror, std::string(), line);
ORVEX_VALUE_TEXT_KIND(DFAinputError, DFAerror, std::string("Input error: "), word);
ORVEX_VALUE_TEXT_KIND(DFAmarkedError, DFAerror, std::string("Symbol not marked "), symbol);
ORVEX_VALUE_TEXT_KIND(regexpInvalid, DFAerror, std::string("Error in RegExp "), word);
ORVEX_VALUE_TEXT_KIND(TstError, DFAerror, std::string(), message);

// Derives from fnhException directly, so a handler for DFAerror does not catch it.
class NFAerror : public fnhException {
 public:
  // The base receives a copy of msg before the member initializer moves msg, because bases are
  // always initialized before members. The value-text macro and DFAnotNFA rely on the same order.
  explicit NFAerror(std::string msg = {}) : fnhException(msg), msg(std::move(msg)) {}
  std::string msg;
};

class NFAEmpty : public NFAerror {
 public:
  NFAEmpty() : NFAerror("Nfa is empty") {}
};

class FAException : public fnhException {
  using fnhException::fnhException;
};
ORVEX_FIXED_TEXT_KIND(TRError, FAException, "Transducer Error");

ORVEX_VALUE_TEXT_KIND(GraphError, fnhException, std::string(), message);

// Kinds under TFASignal carry empty texts, so the type alone distinguishes them.
class TFASignal : public fnhException {
  using fnhException::fnhException;
};
ORVEX_FIXED_TEXT_KIND(TFAAccept, TFASignal, "");
ORVEX_FIXED_TEXT_KIND(TFAReject, TFASignal, "");
ORVEX_FIXED_TEXT_KIND(TFARejectLoop, TFASignal, "");
ORVEX_FIXED_TEXT_KIND(TFARejectBlocked, TFASignal, "");
ORVEX_FIXED_TEXT_KIND(TFARejectNonFinal, TFASignal, "");

class PDAerror : public fnhException {
  using fnhException::fnhException;
};
ORVEX_VALUE_TEXT_KIND(PDAsymbolUnknown, PDAerror, std::string("Unknown stack symbol "), symbol);

class CFGerror : public fnhException {
  using fnhException::fnhException;
};
ORVEX_VALUE_TEXT_KIND(CFGgrammarError, CFGerror, std::string("Error in rule "), rule);
class CFGterminalError : public CFGerror {
 public:
  explicit CFGterminalError(std::size_t size)
      : CFGerror("To many alphabetic symbols: " + std::to_string(size)), size(size) {}
  std::size_t size;
};

ORVEX_FIXED_TEXT_KIND(NImplemented, fnhException, "");
ORVEX_FIXED_TEXT_KIND(NonPlanar, fnhException, "");
ORVEX_FIXED_TEXT_KIND(VertexNotInGraph, fnhException, "");

// ---- General kinds ----
class OrvexError : public OrvexException {
 public:
  // Raised directly, it has an empty text. The text constructor is protected, so only subclasses
  // can set one.
  OrvexError() = default;

 protected:
  explicit OrvexError(std::string text) : OrvexException(std::move(text)) {}
};

class OrvexGeneralError : public OrvexError {
 public:
  // For msg "x" the text is "Orvex: x", while the msg field keeps "x" without the prefix.
  explicit OrvexGeneralError(std::string msg) : OrvexError("Orvex: " + msg), msg(std::move(msg)) {}
  std::string msg;

 protected:
  // For kinds whose text is fixed, whatever message they carry.
  OrvexGeneralError(std::string msg, std::string text) : OrvexError(std::move(text)), msg(std::move(msg)) {}
};

// Inherits both constructors with their base access. The public one prefixes "Orvex: ", and the
// protected one is usable only by subclasses such as PropertyNotSatisfied.
class CodesError : public OrvexGeneralError {
  using OrvexGeneralError::OrvexGeneralError;
};

// Always reads "Property not satisfied", whatever message it was raised with.
class PropertyNotSatisfied : public CodesError {
 public:
  // Goes through the protected two-text constructor, so the message is kept in msg but left out of
  // what().
  explicit PropertyNotSatisfied(std::string msg = {}) : CodesError(std::move(msg), "Property not satisfied") {}
};

// The text names the kind's own type, as the message says.
class regexpInvalidMethod : public OrvexGeneralError {
 public:
  regexpInvalidMethod() : OrvexGeneralError("", "Method not Immplemented for regexpInvalidMethod") {}
};

ORVEX_FIXED_TEXT_KIND(OrvexSyntacticError, OrvexError, "");
ORVEX_FIXED_TEXT_KIND(OrvexNotImplemented, OrvexError, "");
ORVEX_FIXED_TEXT_KIND(FASiseMismatch, OrvexError, "");
ORVEX_FIXED_TEXT_KIND(TypeError, OrvexError, "");
ORVEX_FIXED_TEXT_KIND(ParRangError, OrvexError, "Parameter out of range");
class SSError : public OrvexError {
 public:
  // Raised directly, its text is empty. The inherited text constructor keeps its protected access,
  // which lets SSMissAlphabet and SSBadTransition pass their fixed texts.
  SSError() = default;

 protected:
  using OrvexError::OrvexError;
};
ORVEX_FIXED_TEXT_KIND(SSMissAlphabet, SSError, "Missing alphabet");
ORVEX_FIXED_TEXT_KIND(SSBadTransition, SSError, "Bad empty transition");
ORVEX_FIXED_TEXT_KIND(PEGError, OrvexError, "");

// ---- Free-standing kind ----
class CodingTheoryError : public std::exception {
 public:
  // text_ reads this->msg, not the parameter, because the parameter has already been moved from.
  // This works only because msg is declared before text_ and members initialize in declaration
  // order.
  explicit CodingTheoryError(std::string msg)
      : msg(std::move(msg)), text_("Orvex: coding theory error. Message: " + this->msg) {}
  // Derives straight from std::exception, so handlers for OrvexException or OrvexError do not
  // catch it.
  const char* what() const noexcept override { return text_.c_str(); }
  std::string msg;

 private:
  std::string text_;
};

#undef ORVEX_FIXED_TEXT_KIND
#undef ORVEX_VALUE_TEXT_KIND

}  // namespace orvex
