// Code properties of languages: the property classes with their identities,
// the implication order and conjunction of properties, the builders, and the
// satisfaction and maximality decisions.
//
// A property is a condition on languages. Transducer properties hold a
// transducer T (`Aut`): an input-preserving one (IPTProp) is violated by two
// different words of L related by T, an input-altering one (IATProp and its
// descendants: trajectories and the fixed prefix, suffix, infix, outfix and
// hypercode properties) by any two words of L related by T, an
// error-correction one (ErrCorrectProp) by two words of L with a common
// output. The uniquely decodable code property (UDCodeProp) has no transducer:
// L violates it when some word has two factorizations into words of L.
//
// The class tree (virtual bases where the tree joins again):
//
//   CodeProperty
//   ├── IPTProp (= ErrDetectProp)
//   │   ├── ErrCorrectProp
//   │   └── IATProp
//   │       └── TrajProp
//   │           ├── PrefixProp ─┬─ InfixProp  ─┐
//   │           └── SuffixProp ─┴─ OutfixProp ─┴─ HypercodeProp
//   └── FixedProp ── UDCodeProp, and the five fixed transducer classes
//
// Each class uses the rules of its nearest implementing ancestor: FixedProp
// implements nothing, so the fixed transducer classes decide as IATProp. The
// kind tests a caller needs are inputAlteringP (IATProp or a descendant),
// transducerPropertyP (IPTProp or a descendant) and isExactly<T>.
//
// The identity algebra is in codes_identity.cpp, the classes and conjunction
// in codes_model.cpp, the builders in codes_builders.cpp, satisfaction in
// codes_satisfaction.cpp, the uniquely decodable code decisions in
// codes_udcode.cpp, maximality in codes_maximality.cpp and trajectories in
// codes_trajectory.cpp.
// Tested by tests/library/codes_model_test.cpp, codes_satisfaction_test.cpp,
// codes_maximality_test.cpp and codes_trajectory_test.cpp.
#pragma once

#include <concepts>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "common/errors.h"
#include "fa/fa.h"
#include "transducers/transducers.h"

namespace orvex {

// ---------------------------------------------------------------- identities

// One name of a property: ("Fixed", kind) for the fixed properties, or the
// ("GFT", code text) pair that codeOfTransducer gives for a transducer.
using PropertyName = std::pair<std::string, std::string>;
// The identity of a property: its set of names (several after a conjunction).
using PropertyID = std::set<PropertyName>;

inline const std::string FixedTag = "Fixed";
inline const PropertyName UDCodesName{FixedTag, "UD_codes"};
inline const PropertyName PrefixCodesName{FixedTag, "Prefix_codes"};
inline const PropertyName SuffixCodesName{FixedTag, "Suffix_codes"};
inline const PropertyName InfixCodesName{FixedTag, "Infix_codes"};
inline const PropertyName OutfixCodesName{FixedTag, "Outfix_codes"};
inline const PropertyName HypercodesName{FixedTag, "Hypercodes"};

// Whether every language with the property named x also has the one named y.
// Fixed names follow the hierarchy hypercodes -> infix, outfix -> prefix,
// suffix -> uniquely decodable codes; any other name implies only itself.
bool fixedHierSubset(const PropertyName& x, const PropertyName& y);

// The names of a conjunction: `first` with the names of `second` added,
// dropping names implied by a name of the other set. Redundancy inside one
// set stays.
PropertyID unionOfIDs(const PropertyID& first, const PropertyID& second);

// ------------------------------------------------------------------ witnesses

// The answer of an operation a class declares but does not implement.
struct NoAnswer {
  friend bool operator==(const NoAnswer&, const NoAnswer&) = default;
};

// Two different factorizations of one word into words of the language; both
// absent when there is none (the uniquely decodable code witness).
struct Factorizations {
  std::optional<std::vector<std::string>> first;
  std::optional<std::vector<std::string>> second;
  bool none() const { return !first.has_value(); }
  friend bool operator==(const Factorizations&, const Factorizations&) = default;
};

// What notSatisfiesW gives. Each class answers with its own shape, the
// no-witness value included:
//   WitnessPair    input-altering (u, v) and input-preserving (u, x) pairs
//   WitnessTriple  error correction (y, x1, x2)
//   Factorizations uniquely decodable codes
//   NoAnswer       the bare CodeProperty and FixedProp, which decide nothing
using Violation = std::variant<NoAnswer, WitnessPair, WitnessTriple, Factorizations>;

// Whether the value is the no-witness value of its shape ((none, none),
// (none, none, none)); NoAnswer is not.
bool noViolationP(const Violation& violation);

// --------------------------------------------------------------------- errors

// A value of the wrong kind reached a property operation: an automaton or a
// list of objects where a transducer is needed, a general-form transducer
// where the products of a standard-form one are needed, a conjunction that
// has no rule. It is a TypeError (the catalogue's wrong-type kind, which the
// request handlers treat as a badly formed input) with a text that says what
// went wrong.
class PropertyTypeError : public TypeError {
 public:
  explicit PropertyTypeError(std::string msg) : msg(std::move(msg)), text_("Orvex: " + this->msg) {}
  const char* what() const noexcept override { return text_.c_str(); }
  std::string msg;  // what was wrong

 private:
  std::string text_;  // "Orvex: " + msg
};

// -------------------------------------------------------------------- classes

class CodeProperty : public std::enable_shared_from_this<CodeProperty> {
 public:
  PropertyID ID;    // the property's names; never changed after construction
  SymbolSet Sigma;  // the alphabet (a transducer property's: its transducer's input alphabet)

  // CodingTheoryError "new property must have a name" when the name is none.
  // A set contributes all its members (an empty set gives an empty ID).
  CodeProperty(const std::optional<PropertyID>& name, SymbolSet alphabet);
  CodeProperty(const PropertyName& name, SymbolSet alphabet);
  virtual ~CodeProperty() = default;
  // Properties are shared objects (std::shared_ptr); no copies.
  CodeProperty(const CodeProperty&) = delete;
  CodeProperty& operator=(const CodeProperty&) = delete;

  // A witness that the automaton's language (an NFA or a DFA) violates the
  // property, or the class's no-witness value. Declared here, answered by the
  // subclasses (NoAnswer here).
  virtual Violation notSatisfiesW(const std::shared_ptr<FA>& automaton) const;
  // Whether notSatisfiesW gives the no-witness value.
  bool satisfiesP(const std::shared_ptr<FA>& automaton) const;
  // A word that can be added to the language (limited to the universe when
  // one is given), or none. Declared only: none.
  virtual std::optional<std::string> notMaximalW(const std::shared_ptr<FA>& automaton,
                                                 const std::shared_ptr<FA>& universe = nullptr) const;
  // Whether no word can be added. Declared only: false.
  virtual bool maximalP(const std::shared_ptr<FA>& automaton, const std::shared_ptr<FA>& universe = nullptr) const;
  // The conjunction with `other` (also the operator &); the left operand's
  // class picks the rules. PropertyTypeError here: only transducer
  // properties conjoin. The object must be held by a std::shared_ptr, since
  // the answer may be the object itself.
  virtual std::shared_ptr<CodeProperty> conjunction(const std::shared_ptr<CodeProperty>& other);

 protected:
  // Used only by classes in the middle of the tree, whose virtual base is
  // always constructed by the most derived class with a name.
  CodeProperty() = default;
};

// Input-preserving transducer properties (error detection).
class IPTProp : public virtual CodeProperty {
 public:
  std::shared_ptr<GFT> Aut;         // the defining transducer (never null)
  std::shared_ptr<SFT> AutDetect;   // Aut united with its inverse, set by the code constructions

  // The name defaults to the transducer's codeOfTransducer(); Sigma is its
  // input alphabet. PropertyTypeError when the object is not a transducer.
  explicit IPTProp(const std::shared_ptr<FA>& transducer, const std::optional<PropertyID>& name = std::nullopt);

  // (u, x): u and x different words of L with (u, x) in the relation.
  Violation notSatisfiesW(const std::shared_ptr<FA>& automaton) const override;
  // PropertyNotSatisfied when the language violates the property; otherwise
  // a word outside L unrelated to L in either direction, over the alphabet
  // of L and the images, within the universe when given.
  std::optional<std::string> notMaximalW(const std::shared_ptr<FA>& automaton,
                                         const std::shared_ptr<FA>& universe = nullptr) const override;
  bool maximalP(const std::shared_ptr<FA>& automaton, const std::shared_ptr<FA>& universe = nullptr) const override;
  // Input-preserving rules: an implied right operand gives this object, an
  // implying one gives `other`; otherwise an IPTProp of the union of the two
  // transducers (an input-altering one identity-extended first).
  std::shared_ptr<CodeProperty> conjunction(const std::shared_ptr<CodeProperty>& other) override;

  // The transducer in standard form. PropertyTypeError for a general-form
  // transducer, which has no products.
  std::shared_ptr<SFT> standardAut() const;

 protected:
  IPTProp() = default;
};
using ErrDetectProp = IPTProp;

// Input-altering transducer properties.
class IATProp : public IPTProp {
 public:
  explicit IATProp(const std::shared_ptr<FA>& transducer, const std::optional<PropertyID>& name = std::nullopt);

  // (u, v): u and v in L with (u, v) in the relation.
  Violation notSatisfiesW(const std::shared_ptr<FA>& automaton) const override;
  // Input-altering rules: an IATProp of the union when both operands are
  // input-altering, else an IPTProp with this transducer identity-extended.
  std::shared_ptr<CodeProperty> conjunction(const std::shared_ptr<CodeProperty>& other) override;

 protected:
  IATProp() = default;
};

// Marker class of the fixed properties; it decides nothing by itself.
class FixedProp : public virtual CodeProperty {
 public:
  FixedProp(const PropertyName& name, SymbolSet alphabet) : CodeProperty(name, std::move(alphabet)) {}

 protected:
  FixedProp() = default;
};

// Tag of the constructors that wrap an already built transducer.
struct WrapTransducer {};

// Trajectory properties: insertions along the words of a trajectory language.
class TrajProp : public IATProp {
 public:
  // The insertion transducer of the trajectory automaton (transition labels
  // "0" and "1", an NFA or a DFA) over the alphabet, named by its code text.
  TrajProp(const std::shared_ptr<FA>& trajectory, const SymbolSet& alphabet);

  // The transducer relating u to v when v comes from u by inserting at least
  // one symbol along a trajectory: each 0 copies the next symbol of u, each
  // 1 writes any symbol of the alphabet. States are (trajectory state name,
  // false) before the first insertion and (name, true) after it.
  static std::shared_ptr<SFT> trajToTransducer(const FA& trajectory, const SymbolSet& alphabet);

 protected:
  TrajProp() = default;
  // The transducer as given, named by its code text (the fixed classes,
  // being most derived, supply their own name instead).
  TrajProp(const std::shared_ptr<FA>& transducer, WrapTransducer);
};

// Uniquely decodable codes over an alphabet.
class UDCodeProp : public FixedProp {
 public:
  explicit UDCodeProp(const SymbolSet& alphabet);

  // Two different factorizations of one word into words of L. A language
  // holding the empty word gives ([Epsilon], [Epsilon, Epsilon]). Epsilon
  // transitions of the automaton are removed first, on a copy.
  Violation notSatisfiesW(const std::shared_ptr<FA>& automaton) const override;
  // Whether every word over the symbols L uses is a factor of a word of L*
  // (L being a code, whether it is a maximal one). Satisfaction is not
  // checked; the universe is ignored. notMaximalW stays the declared none.
  bool maximalP(const std::shared_ptr<FA>& automaton, const std::shared_ptr<FA>& universe = nullptr) const override;
};

class PrefixProp : public virtual TrajProp, public virtual FixedProp {
 public:
  explicit PrefixProp(const std::shared_ptr<FA>& transducer);
  // For a DFA: whether no final state of a trimmed copy has an outgoing
  // transition; any other automaton gets satisfiesP.
  bool satisfiesPrefixP(const std::shared_ptr<FA>& automaton) const;

 protected:
  PrefixProp() = default;
};

class SuffixProp : public virtual TrajProp, public virtual FixedProp {
 public:
  explicit SuffixProp(const std::shared_ptr<FA>& transducer);

 protected:
  SuffixProp() = default;
};

class InfixProp : public virtual PrefixProp, public virtual SuffixProp {
 public:
  explicit InfixProp(const std::shared_ptr<FA>& transducer);

 protected:
  InfixProp() = default;
};

class OutfixProp : public virtual PrefixProp, public virtual SuffixProp {
 public:
  explicit OutfixProp(const std::shared_ptr<FA>& transducer);

 protected:
  OutfixProp() = default;
};

class HypercodeProp : public InfixProp, public OutfixProp {
 public:
  explicit HypercodeProp(const std::shared_ptr<FA>& transducer);
};

// Error-correction properties of a channel transducer.
class ErrCorrectProp : public IPTProp {
 public:
  std::string Name = "Error Correcting Codes";  // the property's title

  explicit ErrCorrectProp(const std::shared_ptr<FA>& transducer);

  // (y, x1, x2): x1 and x2 different words of L that T both turns into y.
  Violation notSatisfiesW(const std::shared_ptr<FA>& automaton) const override;
  // The answer of the input-preserving property of (T, then T inverse), the
  // pairs (x, z) of words that T can turn into one common word.
  std::optional<std::string> notMaximalW(const std::shared_ptr<FA>& automaton,
                                         const std::shared_ptr<FA>& universe = nullptr) const override;
};

// ------------------------------------------------------------------ kind tests

// IATProp or a descendant (trajectory and fixed transducer properties).
bool inputAlteringP(const CodeProperty& property);
// IPTProp or a descendant: the property has a transducer.
bool transducerPropertyP(const CodeProperty& property);
// Whether the property's class is exactly T (not a descendant of it).
template <typename T>
  requires std::derived_from<T, CodeProperty>
bool isExactly(const CodeProperty& property) {
  return typeid(property) == typeid(T);
}

// ---------------------------------------------------------- identity algebra

// 3 when the two properties are equal, 1 when p1 implies p2, 2 when p2
// implies p1, 0 otherwise (also for different alphabets).
int isSubclass(const CodeProperty& p1, const CodeProperty& p2);
// Equal: `right` is a transducer property and isSubclass answers 3.
bool operator==(const CodeProperty& left, const CodeProperty& right);
bool operator!=(const CodeProperty& left, const CodeProperty& right);

template <typename A, typename B>
  requires std::derived_from<A, CodeProperty> && std::derived_from<B, CodeProperty>
std::shared_ptr<CodeProperty> operator&(const std::shared_ptr<A>& left, const std::shared_ptr<B>& right) {
  return left->conjunction(right);
}

// A copy of the transducer (dup) with one more state, initial and final,
// looping a/a on every symbol of the copy's input alphabet: the relation
// plus the identity.
std::shared_ptr<SFT> identityExtended(const SFT& transducer);

// ------------------------------------------------------------------ builders

std::shared_ptr<UDCodeProp> buildUDCodeProperty(const SymbolSet& alphabet);
// The trajectory expression (over 0 and 1) read by str2regexp, its
// partial-derivative automaton made into a TrajProp. Reader failures pass.
std::shared_ptr<TrajProp> buildTrajPropS(std::string_view expression, const SymbolSet& alphabet);
// Properties of the transducer read from an Orvex text or file. A text with
// several objects, or an object that is not a transducer, gives
// PropertyTypeError; reader failures pass through.
std::shared_ptr<IATProp> buildIATPropS(std::string_view text);
std::shared_ptr<IATProp> buildIATPropF(const std::filesystem::path& fileName);
std::shared_ptr<IPTProp> buildIPTPropS(std::string_view text);
std::shared_ptr<IPTProp> buildIPTPropF(const std::filesystem::path& fileName);
std::shared_ptr<IPTProp> buildErrorDetectPropS(std::string_view text);
std::shared_ptr<IPTProp> buildErrorDetectPropF(const std::filesystem::path& fileName);
std::shared_ptr<ErrCorrectProp> buildErrorCorrectPropS(std::string_view text);
std::shared_ptr<ErrCorrectProp> buildErrorCorrectPropF(const std::filesystem::path& fileName);
// The fixed properties on the standard (input-altering) transducers.
std::shared_ptr<PrefixProp> buildPrefixProperty(const SymbolSet& alphabet);
std::shared_ptr<SuffixProp> buildSuffixProperty(const SymbolSet& alphabet);
std::shared_ptr<InfixProp> buildInfixProperty(const SymbolSet& alphabet);
std::shared_ptr<OutfixProp> buildOutfixProperty(const SymbolSet& alphabet);
std::shared_ptr<HypercodeProp> buildHypercodeProperty(const SymbolSet& alphabet);

}  // namespace orvex
