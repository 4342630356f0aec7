// The property classes: construction (names, alphabets, the transducer
// check), the declared operations of the base class, the kind tests, and the
// conjunction rules of transducer properties with the identity-extended copy.
//
// A conjunction first compares the two identities: an operand implied by the
// other is dropped and the other returned as it is; otherwise the result is a
// new property on the union of the two transducers, with an input-altering
// transducer first extended by the identity when the other side is
// input-preserving, so that the union keeps relating every word to itself.
// Tested by tests/library/codes_model_test.cpp.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "codes/codes.h"

namespace orvex {

namespace {

// The object as a transducer; PropertyTypeError for anything else.
std::shared_ptr<GFT> transducerOf(const std::shared_ptr<FA>& object) {
  // A null object is refused here, before the cast, so the cast below only meets real automata.
  if (!object) throw PropertyTypeError("a transducer property needs a transducer, not nothing");
  // The cast is null for any automaton that is not a GFT, such as an NFA or a DFA; the result
  // shares ownership with the object.
  auto transducer = std::dynamic_pointer_cast<GFT>(object);
  if (!transducer) throw PropertyTypeError("a transducer property needs a transducer, not a finite automaton");
  return transducer;
}

// The given name, or else the transducer's code.
std::optional<PropertyID> nameOf(const std::shared_ptr<FA>& object, const std::optional<PropertyID>& name) {
  // A given name wins over the transducer's code; the object is still checked, since every
  // constructor also calls inputAlphabetOf.
  if (name) return name;
  // Without a given name, the identity is the single code name of the transducer, which by the
  // identity rules implies only itself.
  return PropertyID{transducerOf(object)->codeOfTransducer()};
}

SymbolSet inputAlphabetOf(const std::shared_ptr<FA>& object) { return transducerOf(object)->Sigma; }

// The standard-form transducer of the right operand of a conjunction.
std::shared_ptr<SFT> operandTransducer(const CodeProperty& property) {
  // Only an IPTProp, or a class derived from it, carries a transducer; any other right operand of
  // a conjunction that was not settled by comparing identities ends here.
  const auto* withTransducer = dynamic_cast<const IPTProp*>(&property);
  if (withTransducer == nullptr) {
    throw PropertyTypeError("the conjunction needs the transducer of its right operand, which has none");
  }
  // standardAut throws in turn when the operand's transducer is in general form.
  return withTransducer->standardAut();
}

const FA& automatonOf(const std::shared_ptr<FA>& trajectory) {
  // Only null is refused here; trajToTransducer refuses a transducer given as the trajectory.
  if (!trajectory) throw PropertyTypeError("a trajectory property needs a trajectory automaton, not nothing");
  return *trajectory;
}

void requireOperand(const std::shared_ptr<CodeProperty>& other) {
  if (!other) throw PropertyTypeError("the conjunction needs a property as its right operand");
}

}  // namespace

// ------------------------------------------------------------------ witnesses

bool noViolationP(const Violation& violation) {
  return std::visit(
      [](const auto& shape) {
        // NoAnswer, the base class default, counts as a violation, so satisfiesP is false for a
        // property with no test of its own.
        if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, NoAnswer>) {
          return false;
        } else {
          // Every other witness shape means "satisfied" exactly when it is empty.
          return shape.none();
        }
      },
      violation);
}

// ------------------------------------------------------------- CodeProperty

CodeProperty::CodeProperty(const std::optional<PropertyID>& name, SymbolSet alphabet) : Sigma(std::move(alphabet)) {
  // nameOf never yields nullopt, so this only fires when a caller passes an empty optional
  // directly.
  if (!name) throw CodingTheoryError("new property must have a name");
  ID = *name;
}

CodeProperty::CodeProperty(const PropertyName& name, SymbolSet alphabet)
    : CodeProperty(std::optional<PropertyID>(PropertyID{name}), std::move(alphabet)) {}

// Together with noViolationP, this default makes CodeProperty::satisfiesP answer false.
Violation CodeProperty::notSatisfiesW(const std::shared_ptr<FA>&) const { return NoAnswer{}; }

bool CodeProperty::satisfiesP(const std::shared_ptr<FA>& automaton) const {
  return noViolationP(notSatisfiesW(automaton));
}

std::optional<std::string> CodeProperty::notMaximalW(const std::shared_ptr<FA>&, const std::shared_ptr<FA>&) const {
  return std::nullopt;
}

bool CodeProperty::maximalP(const std::shared_ptr<FA>&, const std::shared_ptr<FA>&) const { return false; }

std::shared_ptr<CodeProperty> CodeProperty::conjunction(const std::shared_ptr<CodeProperty>&) {
  throw PropertyTypeError("conjunction is defined only with a transducer property as left operand");
}

// ------------------------------------------------------ transducer properties

IPTProp::IPTProp(const std::shared_ptr<FA>& transducer, const std::optional<PropertyID>& name)
    : CodeProperty(nameOf(transducer, name), inputAlphabetOf(transducer)), Aut(transducerOf(transducer)) {}

std::shared_ptr<SFT> IPTProp::standardAut() const {
  auto standard = std::dynamic_pointer_cast<SFT>(Aut);
  if (!standard) {
    throw PropertyTypeError(
        "this operation needs a standard-form transducer (one symbol per label); the property has a "
        "general-form transducer");
  }
  return standard;
}

std::shared_ptr<CodeProperty> IPTProp::conjunction(const std::shared_ptr<CodeProperty>& other) {
  requireOperand(other);
  // isSubclass gives 1 when this property implies the other, 2 when the other implies this one, 3
  // for equal names and 0 otherwise, including different alphabets; for example, Hypercodes with
  // Prefix codes gives 1, since the hypercode name implies the prefix-code name.
  const int relation = isSubclass(*this, *other);
  // The stronger operand is returned as the same object, not a copy.
  if (relation == 1 || relation == 3) return shared_from_this();
  if (relation == 2) return other;
  std::shared_ptr<SFT> right = operandTransducer(*other);
  // An input-altering right side gets the identity added, so the union still relates every word to
  // itself, as an input-preserving relation must.
  if (inputAlteringP(*other)) right = identityExtended(*right);
  // disj unites the two relations, and unionOfIDs keeps only the names that are not implied by
  // another name.
  return std::make_shared<IPTProp>(standardAut()->disj(right), unionOfIDs(ID, other->ID));
}

IATProp::IATProp(const std::shared_ptr<FA>& transducer, const std::optional<PropertyID>& name)
    : CodeProperty(nameOf(transducer, name), inputAlphabetOf(transducer)), IPTProp(transducer, name) {}

std::shared_ptr<CodeProperty> IATProp::conjunction(const std::shared_ptr<CodeProperty>& other) {
  requireOperand(other);
  const int relation = isSubclass(*this, *other);
  if (relation == 1 || relation == 3) return shared_from_this();
  if (relation == 2) return other;
  const std::shared_ptr<SFT> right = operandTransducer(*other);
  const PropertyID names = unionOfIDs(ID, other->ID);
  // An input-preserving right side makes the union input-preserving; it is this side that gets the
  // identity, and the result is an IPTProp.
  if (!inputAlteringP(*other)) {
    return std::make_shared<IPTProp>(right->disj(identityExtended(*standardAut())), names);
  }
  // Two input-altering operands keep the plain union, which is still input-altering.
  return std::make_shared<IATProp>(standardAut()->disj(right), names);
}

TrajProp::TrajProp(const std::shared_ptr<FA>& trajectory, const SymbolSet& alphabet)
    : TrajProp(trajToTransducer(automatonOf(trajectory), alphabet), WrapTransducer{}) {}

TrajProp::TrajProp(const std::shared_ptr<FA>& transducer, WrapTransducer)
    : CodeProperty(nameOf(transducer, std::nullopt), inputAlphabetOf(transducer)), IATProp(transducer) {}

ErrCorrectProp::ErrCorrectProp(const std::shared_ptr<FA>& transducer)
    : CodeProperty(nameOf(transducer, std::nullopt), inputAlphabetOf(transducer)), IPTProp(transducer) {}

// ---------------------------------------------------------- fixed properties

UDCodeProp::UDCodeProp(const SymbolSet& alphabet) : CodeProperty(UDCodesName, alphabet) {}

// The WrapTransducer tag takes the transducer as given, with no conversion from a trajectory.
PrefixProp::PrefixProp(const std::shared_ptr<FA>& transducer)
    : CodeProperty(PrefixCodesName, inputAlphabetOf(transducer)), TrajProp(transducer, WrapTransducer{}) {}

SuffixProp::SuffixProp(const std::shared_ptr<FA>& transducer)
    : CodeProperty(SuffixCodesName, inputAlphabetOf(transducer)), TrajProp(transducer, WrapTransducer{}) {}

InfixProp::InfixProp(const std::shared_ptr<FA>& transducer)
    : CodeProperty(InfixCodesName, inputAlphabetOf(transducer)), TrajProp(transducer, WrapTransducer{}) {}

OutfixProp::OutfixProp(const std::shared_ptr<FA>& transducer)
    : CodeProperty(OutfixCodesName, inputAlphabetOf(transducer)), TrajProp(transducer, WrapTransducer{}) {}

HypercodeProp::HypercodeProp(const std::shared_ptr<FA>& transducer)
    : CodeProperty(HypercodesName, inputAlphabetOf(transducer)), TrajProp(transducer, WrapTransducer{}) {}

// ---------------------------------------------------------------- kind tests

bool inputAlteringP(const CodeProperty& property) { return dynamic_cast<const IATProp*>(&property) != nullptr; }

// Every class derived from IPTProp counts, including the input-altering ones.
bool transducerPropertyP(const CodeProperty& property) {
  return dynamic_cast<const IPTProp*>(&property) != nullptr;
}

// ---------------------------------------------------------------- identity

std::shared_ptr<SFT> identityExtended(const SFT& transducer) {
  // The copy keeps the original transducer unchanged.
  std::shared_ptr<SFT> copy = transducer.dup();
  // The new state is both initial and final, with one looping transition per symbol, so it relates
  // every word over Sigma to itself, the empty word included; for example, over {a, b} it relates
  // "ab" to "ab" through the loops a/a and b/b.
  const std::size_t loop = copy->addState();
  copy->addInitial(loop);
  copy->addFinal(loop);
  const SymbolSet symbols = copy->Sigma;
  for (const std::string& symbol : symbols) copy->addTransition(loop, symbol, symbol, loop);
  return copy;
}

}  // namespace orvex
