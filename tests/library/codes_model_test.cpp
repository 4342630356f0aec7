// Tests of the property classes: identities and their algebra (implication,
// comparison, union), construction and its failures, the class tree, equality,
// conjunction, the identity-extended copy, the builders and the quick
// prefix-code test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codes/codes.h"
#include "codes_test_support.h"
#include "common/text_errors.h"
#include "fio/fio.h"

namespace orvex {
namespace {

using codes_testing::languageOf;
using codes_testing::sftOf;

// The two-symbol alphabet that most properties in this file are built over; tests that need
// another alphabet, such as {a, b} or {0, 1, 2}, build their own set.
const SymbolSet kBinary{"0", "1"};

// Shorthand for the support helper's one-substitution channel over {0, 1}. The conjunction tests
// use it as the input-preserving operand.
std::shared_ptr<SFT> oneSubstitution() { return codes_testing::oneSubstitution({"0", "1"}); }

// ------------------------------------------------------------- implication

TEST(CodesIdentity, FixedHierarchyIsTheDocumentedOrder) {
  // All six fixed names. The nested loop below checks all 36 ordered pairs, so both the true and
  // the false answers of fixedHierSubset are pinned down.
  const std::vector<PropertyName> names{HypercodesName,  InfixCodesName,  OutfixCodesName,
                                        PrefixCodesName, SuffixCodesName, UDCodesName};
  // implies[x] = the names x implies (itself included).
  const std::map<PropertyName, std::set<PropertyName>> implies{
      {HypercodesName, {HypercodesName, InfixCodesName, OutfixCodesName, PrefixCodesName, SuffixCodesName, UDCodesName}},
      {InfixCodesName, {InfixCodesName, PrefixCodesName, SuffixCodesName, UDCodesName}},
      {OutfixCodesName, {OutfixCodesName, PrefixCodesName, SuffixCodesName, UDCodesName}},
      {PrefixCodesName, {PrefixCodesName, UDCodesName}},
      {SuffixCodesName, {SuffixCodesName, UDCodesName}},
      {UDCodesName, {UDCodesName}},
  };
  for (const PropertyName& x : names) {
    for (const PropertyName& y : names) {
      // fixedHierSubset(x, y) must be true exactly when y is in implies[x]. For example, x = Infix
      // and y = Prefix gives true, while x = Prefix and y = Infix gives false, because the Prefix
      // row holds only Prefix and UD.
      EXPECT_EQ(fixedHierSubset(x, y), implies.at(x).count(y) == 1) << x.second << " -> " << y.second;
    }
  }
}

TEST(CodesIdentity, TransducerNamesImplyOnlyThemselves) {
  const PropertyName code = prefixTransducer(kBinary)->codeOfTransducer();
  const PropertyName other = suffixTransducer(kBinary)->codeOfTransducer();
  // A transducer-derived name has "GFT" as its first part. It implies itself, but it is unrelated
  // to another transducer's name and to every fixed name, in both directions.
  EXPECT_EQ(code.first, "GFT");
  EXPECT_TRUE(fixedHierSubset(code, code));
  EXPECT_FALSE(fixedHierSubset(code, other));
  EXPECT_FALSE(fixedHierSubset(code, UDCodesName));
  EXPECT_FALSE(fixedHierSubset(HypercodesName, code));
}

TEST(CodesIdentity, IsSubclassCases) {
  const auto prefix = buildPrefixProperty(kBinary);
  const auto infix = buildInfixProperty(kBinary);
  const auto suffix = buildSuffixProperty(kBinary);
  const auto hyper = buildHypercodeProperty(kBinary);
  const auto prefixWide = buildPrefixProperty({"0", "1", "2"});
  const auto ipt = std::make_shared<IPTProp>(prefixTransducer(kBinary, true));
  struct Case {
    const char* what;
    std::shared_ptr<CodeProperty> p1, p2;
    int expected;
  };
  // The expected codes mean the following: 1 when the left property implies the right, 2 when the
  // right implies the left, 3 for equal properties, and 0 for incomparable ones, unequal
  // alphabets, or a transducer-named property against a fixed name.
  const std::vector<Case> cases{
      {"infix implies prefix", infix, prefix, 1},
      {"prefix is implied by infix", prefix, infix, 2},
      {"same property", prefix, buildPrefixProperty(kBinary), 3},
      {"different alphabets", prefix, prefixWide, 0},
      {"prefix and suffix are incomparable", prefix, suffix, 0},
      {"hypercodes imply infix codes", hyper, infix, 1},
      {"transducer name against a fixed name", ipt, prefix, 0},
      {"fixed names against the code property", prefix, std::make_shared<UDCodeProp>(kBinary), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(isSubclass(*c.p1, *c.p2), c.expected) << c.what;
}

TEST(CodesIdentity, IsSubclassBySubsetOfNames) {
  // A property may carry several names. isSubclass then compares name sets, so {Prefix, Suffix}
  // implies {Prefix} and not the other way round.
  const auto both = std::make_shared<CodeProperty>(PropertyID{PrefixCodesName, SuffixCodesName}, kBinary);
  const auto one = std::make_shared<CodeProperty>(PrefixCodesName, kBinary);
  EXPECT_EQ(isSubclass(*one, *both), 2);  // the right one names more conditions
  EXPECT_EQ(isSubclass(*both, *one), 1);
}

TEST(CodesIdentity, UnionOfIDs) {
  const PropertyName code = prefixTransducer(kBinary)->codeOfTransducer();
  struct Case {
    const char* what;
    PropertyID first, second;
    std::vector<PropertyID> acceptable;  // the union may depend on the order names are taken
  };
  // The rules these cases pin down: a right name implied by a left one is dropped, a right name
  // implying a left one replaces it, incomparable names are added, and a name already present
  // appears once.
  const std::vector<Case> cases{
      {"incomparable names are kept", {PrefixCodesName}, {SuffixCodesName}, {{PrefixCodesName, SuffixCodesName}}},
      {"an implied right name goes", {InfixCodesName}, {PrefixCodesName}, {{InfixCodesName}}},
      {"an implying right name replaces", {PrefixCodesName}, {HypercodesName}, {{HypercodesName}}},
      {"infix replaces one of prefix and suffix",
       {PrefixCodesName, SuffixCodesName},
       {InfixCodesName},
       {{PrefixCodesName, InfixCodesName}, {SuffixCodesName, InfixCodesName}}},
      {"a code name joins", {code}, {UDCodesName}, {{code, UDCodesName}}},
      {"a shared name appears once", {code, PrefixCodesName}, {code}, {{code, PrefixCodesName}}},
      {"empty right side", {PrefixCodesName}, {}, {{PrefixCodesName}}},
  };
  for (const Case& c : cases) {
    const PropertyID result = unionOfIDs(c.first, c.second);
    // Any listed result is accepted rather than one fixed ID, so a change in the order unionOfIDs
    // visits names must still give one of these lists.
    EXPECT_NE(std::find(c.acceptable.begin(), c.acceptable.end(), result), c.acceptable.end()) << c.what;
  }
}

// ------------------------------------------------------------- construction

TEST(CodesModel, PropertyWithoutNameFails) {
  try {
    CodeProperty property(std::nullopt, kBinary);
    FAIL() << "constructed without a name";
  } catch (const CodingTheoryError& e) {
    // The full message, including the library prefix, is compared character by character, so any
    // change to the error's text formatting breaks this check.
    EXPECT_STREQ(e.what(), "Orvex: coding theory error. Message: new property must have a name");
  }
}

TEST(CodesModel, NamesAndAlphabets) {
  const PropertyID set{PrefixCodesName, SuffixCodesName};
  // A name set is stored as given, and a single name is wrapped into a one-element ID.
  EXPECT_EQ(CodeProperty(set, kBinary).ID, set);
  EXPECT_EQ(CodeProperty(UDCodesName, kBinary).ID, PropertyID{UDCodesName});

  const auto transducer = outfixTransducer({"a", "b"});
  const IPTProp ipt(transducer);
  // Without an explicit ID, IPTProp names itself after its transducer and takes Sigma from the
  // transducer. The two-argument form below overrides only the name.
  EXPECT_EQ(ipt.ID, PropertyID{transducer->codeOfTransducer()});
  EXPECT_EQ(ipt.Sigma, (SymbolSet{"a", "b"}));
  EXPECT_EQ(ipt.Aut, transducer);  // the same object, not a copy
  // Construction leaves AutDetect null; nothing in the constructor fills it.
  EXPECT_EQ(ipt.AutDetect, nullptr);
  EXPECT_EQ(IPTProp(transducer, PropertyID{HypercodesName}).ID, PropertyID{HypercodesName});

  const auto channel = std::make_shared<ErrCorrectProp>(transducer);
  // ErrCorrectProp has its own display Name but shares the transducer-derived ID with an IPTProp
  // over the same transducer.
  EXPECT_EQ(channel->Name, "Error Correcting Codes");
  EXPECT_EQ(channel->ID, ipt.ID);
  const auto ud = buildUDCodeProperty({"x"});
  EXPECT_EQ(ud->ID, PropertyID{UDCodesName});
  EXPECT_EQ(ud->Sigma, SymbolSet{"x"});
}

TEST(CodesModel, FixedBuildersAndTheClassTree) {
  struct Row {
    std::shared_ptr<CodeProperty> property;
    PropertyName name;
    bool prefix, suffix, infix, outfix;
  };
  // Each row records which of the four fixed classes the built object dynamically derives from.
  // Infix and outfix objects also derive from prefix and suffix, and a hypercode object derives
  // from all four.
  const std::vector<Row> rows{
      {buildPrefixProperty(kBinary), PrefixCodesName, true, false, false, false},
      {buildSuffixProperty(kBinary), SuffixCodesName, false, true, false, false},
      {buildInfixProperty(kBinary), InfixCodesName, true, true, true, false},
      {buildOutfixProperty(kBinary), OutfixCodesName, true, true, false, true},
      {buildHypercodeProperty(kBinary), HypercodesName, true, true, true, true},
  };
  for (const Row& row : rows) {
    const CodeProperty& p = *row.property;
    SCOPED_TRACE(row.name.second);
    EXPECT_EQ(p.ID, PropertyID{row.name});
    EXPECT_EQ(p.Sigma, kBinary);
    // Every fixed property counts as input-altering and transducer-based and casts to TrajProp and
    // FixedProp. Yet isExactly rejects IATProp and TrajProp, so isExactly is narrower than these
    // casts.
    EXPECT_TRUE(inputAlteringP(p));
    EXPECT_TRUE(transducerPropertyP(p));
    EXPECT_FALSE(isExactly<IATProp>(p));
    EXPECT_FALSE(isExactly<TrajProp>(p));
    EXPECT_NE(dynamic_cast<const TrajProp*>(&p), nullptr);
    EXPECT_NE(dynamic_cast<const FixedProp*>(&p), nullptr);
    EXPECT_EQ(dynamic_cast<const PrefixProp*>(&p) != nullptr, row.prefix);
    EXPECT_EQ(dynamic_cast<const SuffixProp*>(&p) != nullptr, row.suffix);
    EXPECT_EQ(dynamic_cast<const InfixProp*>(&p) != nullptr, row.infix);
    EXPECT_EQ(dynamic_cast<const OutfixProp*>(&p) != nullptr, row.outfix);
  }
}

TEST(CodesModel, KindTests) {
  const auto iat = std::make_shared<IATProp>(prefixTransducer(kBinary));
  const auto ipt = std::make_shared<IPTProp>(prefixTransducer(kBinary, true));
  const auto channel = std::make_shared<ErrCorrectProp>(prefixTransducer(kBinary, true));
  const auto ud = buildUDCodeProperty(kBinary);
  EXPECT_TRUE(isExactly<IATProp>(*iat));
  EXPECT_TRUE(inputAlteringP(*iat));
  EXPECT_FALSE(inputAlteringP(*ipt));
  EXPECT_TRUE(isExactly<IPTProp>(*ipt));
  // isExactly answers true for both ErrDetectProp and IPTProp on the same object, so an
  // error-detecting property is an IPTProp here.
  EXPECT_TRUE(isExactly<ErrDetectProp>(*ipt));
  EXPECT_FALSE(inputAlteringP(*channel));
  EXPECT_TRUE(transducerPropertyP(*channel));
  // The uniquely-decodable property has no transducer, yet it still casts to FixedProp.
  EXPECT_FALSE(transducerPropertyP(*ud));
  EXPECT_NE(dynamic_cast<const FixedProp*>(ud.get()), nullptr);
}

TEST(CodesModel, AnAutomatonIsNoTransducer) {
  const auto automaton = languageOf({"0", "01"});
  // Every transducer-backed constructor rejects a plain automaton with PropertyTypeError. A null
  // pointer raises the broader TypeError instead.
  EXPECT_THROW(IPTProp{automaton}, PropertyTypeError);
  EXPECT_THROW(IATProp{automaton}, PropertyTypeError);
  EXPECT_THROW(ErrCorrectProp{automaton}, PropertyTypeError);
  EXPECT_THROW(PrefixProp{automaton}, PropertyTypeError);
  EXPECT_THROW(IPTProp{nullptr}, TypeError);  // the wrong-type kind of the catalogue
}

TEST(CodesModel, GeneralTransducerIsAcceptedButCannotDecide) {
  // A general-form transducer whose one transition reads the two-symbol input ab and writes a.
  // Construction succeeds and Sigma comes out as {a, b}.
  auto general = std::make_shared<GFT>();
  general->addState();
  general->addState();
  general->addTransition(0, "ab", "a", 1);
  general->addInitial(0);
  general->addFinal(1);
  const auto property = std::make_shared<IATProp>(general);
  EXPECT_EQ(property->Sigma, (SymbolSet{"a", "b"}));
  const auto language = languageOf({"ab", "a"});
  // The deciding operations need a standard-form transducer, so witness search, maximality, error
  // correction and conjunction all throw PropertyTypeError on this general one.
  EXPECT_THROW(property->notSatisfiesW(language), PropertyTypeError);
  EXPECT_THROW(property->notMaximalW(language), PropertyTypeError);
  EXPECT_THROW(std::make_shared<ErrCorrectProp>(general)->notSatisfiesW(language), PropertyTypeError);
  EXPECT_THROW(property & buildPrefixProperty({"a", "b"}), PropertyTypeError);
}

TEST(CodesModel, DeclaredOperationsAnswerNone) {
  const auto bare = std::make_shared<CodeProperty>(UDCodesName, kBinary);
  const auto language = languageOf({"0"});
  // A bare CodeProperty only declares its operations. The witness search answers NoAnswer,
  // maximality answers an empty optional, and both predicates return false instead of throwing.
  EXPECT_TRUE(std::holds_alternative<NoAnswer>(bare->notSatisfiesW(language)));
  EXPECT_FALSE(bare->satisfiesP(language));
  EXPECT_FALSE(bare->notMaximalW(language).has_value());
  EXPECT_FALSE(bare->maximalP(language));
  // The uniquely-decodable builder also gives no maximality answer, even for a non-empty language.
  EXPECT_FALSE(buildUDCodeProperty(kBinary)->notMaximalW(languageOf({"0", "01"})).has_value());
}

// ---------------------------------------------------------------- equality

TEST(CodesModel, EqualityByIndexedStructure) {
  // Same transitions by index, different state names.
  auto first = sftOf(2, {{0, "a", "a", 0}, {0, "a", Epsilon, 1}}, {0}, {1});
  // Both transducers have the same transitions by index. Renaming the states of the second must
  // not change equality, so the comparison goes by index, not by state name.
  auto second = sftOf(2, {{0, "a", "a", 0}, {0, "a", Epsilon, 1}}, {0}, {1});
  second->renameState(0, StateName("start"));
  second->renameState(1, StateName("end"));
  const IPTProp p(first);
  const IPTProp q(second);
  EXPECT_TRUE(p == q);
  EXPECT_FALSE(p != q);
  // A different transition list, with a single transition from 0 to 1, makes the properties
  // unequal.
  const IPTProp other(sftOf(2, {{0, "a", "a", 1}}, {0}, {1}));
  EXPECT_TRUE(p != other);
  // The right operand must be a transducer property.
  const CodeProperty named(p.ID, p.Sigma);
  // Equality is not symmetric: a plain CodeProperty with the same ID and Sigma equals the IPTProp
  // when it is on the left, but not when it is on the right.
  EXPECT_TRUE(named == p);
  EXPECT_FALSE(p == named);
}

// ------------------------------------------------------------- conjunction

TEST(CodesConjunction, ImpliedOperandsGiveTheObjectItself) {
  // When one operand implies the other, & returns the implying operand's own shared pointer rather
  // than a new property, whatever the order; pointer equality checks this.
  const auto prefix = buildPrefixProperty(kBinary);
  const auto infix = buildInfixProperty(kBinary);
  EXPECT_EQ(prefix & infix, infix);
  EXPECT_EQ(infix & prefix, infix);
  EXPECT_EQ(prefix & prefix, prefix);
  const auto ud = buildUDCodeProperty(kBinary);
  EXPECT_EQ(prefix & ud, prefix);  // prefix codes are codes
}

TEST(CodesConjunction, PrefixAndSuffixIsTheBifixUnion) {
  const auto prefix = buildPrefixProperty(kBinary);
  const auto suffix = buildSuffixProperty(kBinary);
  // Prefix and suffix are incomparable, so a new IATProp is built. Its ID holds both names, and
  // its relation maps a word to its proper prefixes and to its proper suffixes.
  const auto bifix = prefix & suffix;
  ASSERT_TRUE(isExactly<IATProp>(*bifix));
  EXPECT_EQ(bifix->ID, (PropertyID{PrefixCodesName, SuffixCodesName}));
  const auto& relation = *dynamic_cast<const IATProp&>(*bifix).standardAut();
  EXPECT_TRUE(codes_testing::related(relation, "01", "0"));   // prefix
  EXPECT_TRUE(codes_testing::related(relation, "01", "1"));   // suffix
  EXPECT_FALSE(codes_testing::related(relation, "01", "01"));  // still input-altering
  // In {0, 10}, 0 is a proper suffix of 10, so the test fails. In {01, 10}, neither word is a
  // proper prefix or suffix of the other, so it passes.
  EXPECT_FALSE(bifix->satisfiesP(languageOf({"0", "10"})));
  EXPECT_TRUE(bifix->satisfiesP(languageOf({"01", "10"})));
}

TEST(CodesConjunction, InputPreservingWithSuffixExtendsTheSuffixTransducer) {
  const auto ipt = std::make_shared<IPTProp>(oneSubstitution());
  const auto suffix = buildSuffixProperty(kBinary);
  // An input-preserving operand with suffix gives an IPTProp whose ID is unionOfIDs of both. Its
  // relation is the channel together with the suffix transducer extended by the identity.
  const auto both = ipt & suffix;
  ASSERT_TRUE(isExactly<IPTProp>(*both));
  EXPECT_EQ(both->ID, unionOfIDs(ipt->ID, suffix->ID));
  const SFT& relation = *dynamic_cast<const IPTProp&>(*both).standardAut();
  EXPECT_TRUE(codes_testing::related(relation, "00", "01"));   // from the channel
  EXPECT_TRUE(codes_testing::related(relation, "110", "0"));   // from the suffix transducer
  EXPECT_TRUE(codes_testing::related(relation, "110", "110"));  // the identity of the extension
  // The suffix part maps longer words to shorter ones, so 0 is not related to 110.
  EXPECT_FALSE(codes_testing::related(relation, "0", "110"));
}

TEST(CodesConjunction, InputAlteringWithInputPreservingExtendsTheLeft) {
  const auto prefix = buildPrefixProperty(kBinary);
  const auto ipt = std::make_shared<IPTProp>(oneSubstitution());
  // With an input-altering left operand, the left transducer is extended by the identity and
  // joined with the channel. So 01 relates to its prefix 0, to 11 by one substitution, and to
  // itself.
  const auto both = prefix & ipt;
  ASSERT_TRUE(isExactly<IPTProp>(*both));
  const SFT& relation = *dynamic_cast<const IPTProp&>(*both).standardAut();
  EXPECT_TRUE(codes_testing::related(relation, "01", "0"));
  EXPECT_TRUE(codes_testing::related(relation, "01", "11"));
  EXPECT_TRUE(codes_testing::related(relation, "01", "01"));
  // Satisfaction is now the input-preserving test of the union.
  EXPECT_FALSE(both->satisfiesP(languageOf({"00", "01"})));
  EXPECT_TRUE(both->satisfiesP(languageOf({"00", "11"})));
}

TEST(CodesConjunction, CodePropertyHasNoConjunction) {
  const auto ud = buildUDCodeProperty(kBinary);
  // The code property has no transducer, so & throws when it is the left operand. On the right, &
  // throws when the left operand's rule needs the right transducer.
  EXPECT_THROW(ud & buildPrefixProperty(kBinary), PropertyTypeError);
  // On the right, only a rule that needs its transducer fails.
  const auto ipt = std::make_shared<IPTProp>(oneSubstitution());
  EXPECT_THROW(ipt & ud, PropertyTypeError);
  EXPECT_THROW(std::make_shared<IATProp>(prefixTransducer(kBinary)) & ud, PropertyTypeError);
}

TEST(CodesConjunction, IdentityExtendedCopyAddsTheIdentityOnUsedSymbols) {
  auto unusedDeclared = sftOf(2, {{0, "a", Epsilon, 1}}, {0}, {1});
  unusedDeclared->addSigma("z");
  // identityExtended returns a new transducer: the original relation plus the identity on the
  // symbols its transitions use. That is why aa relates to aa and the empty word to itself, while
  // the declared but unused z is dropped.
  const auto extended = identityExtended(*unusedDeclared);
  EXPECT_TRUE(codes_testing::related(*extended, "a", Epsilon));
  EXPECT_TRUE(codes_testing::related(*extended, "aa", "aa"));
  EXPECT_TRUE(codes_testing::related(*extended, Epsilon, Epsilon));
  EXPECT_FALSE(extended->Sigma.count("z"));  // the copy keeps only used symbols
  // The identity part adds exactly one state: 2 original states give 3.
  EXPECT_EQ(extended->size(), unusedDeclared->size() + 1);
  EXPECT_EQ(unusedDeclared->size(), 2u);  // the original is untouched
}

// ---------------------------------------------------------------- builders

// The prefix transducer over {0, 1}, and the one-substitution channel.
const char* const kPrefixText =
    "@Transducer 1 * 0\n0 0 0 0\n0 1 1 0\n0 0 @epsilon 1\n0 1 @epsilon 1\n1 0 @epsilon 1\n1 1 @epsilon 1\n";
const char* const kChannelText = "@Transducer 0 1 * 0\n0 0 0 0\n0 1 1 0\n0 0 1 1\n0 1 0 1\n1 0 0 1\n1 1 1 1\n";

TEST(CodesBuilders, PropertiesFromTexts) {
  const auto language = languageOf({"0", "01"});
  // Built from the prefix text, the property finds (01, 0) in {0, 01}: the longer word first, then
  // its proper prefix.
  const auto iat = buildIATPropS(kPrefixText);
  EXPECT_TRUE(isExactly<IATProp>(*iat));
  EXPECT_EQ(iat->Sigma, kBinary);
  EXPECT_EQ(iat->notSatisfiesW(language), Violation(WitnessPair{"01", "0"}));

  const auto detect = buildErrorDetectPropS(kChannelText);
  const auto ipt = buildIPTPropS(kChannelText);
  EXPECT_TRUE(isExactly<IPTProp>(*detect));
  // The detection builder and the IPT builder give equal properties from the same channel text.
  EXPECT_TRUE(*detect == *ipt);
  EXPECT_FALSE(detect->satisfiesP(languageOf({"00", "01"})));
  EXPECT_TRUE(detect->satisfiesP(languageOf({"00", "11"})));

  const auto correct = buildErrorCorrectPropS(kChannelText);
  EXPECT_TRUE(isExactly<ErrCorrectProp>(*correct));
  // Some word is within one substitution of both 000 and 001, which differ in one place, so error
  // correction fails.
  EXPECT_FALSE(correct->satisfiesP(languageOf({"000", "001"})));
}

TEST(CodesBuilders, PropertiesFromFiles) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "codes_model_test_transducer.txt";
  {
    // The stream lives in its own scope so the file is flushed and closed before the builders read
    // it.
    std::ofstream out(file);
    out << kChannelText;
  }
  // The same channel file yields an IATProp, an IPTProp or an ErrCorrectProp, depending only on
  // which builder reads it.
  EXPECT_TRUE(isExactly<IATProp>(*buildIATPropF(file)));
  EXPECT_TRUE(isExactly<IPTProp>(*buildIPTPropF(file)));
  EXPECT_TRUE(isExactly<IPTProp>(*buildErrorDetectPropF(file)));
  const auto correct = buildErrorCorrectPropF(file);
  EXPECT_TRUE(isExactly<ErrCorrectProp>(*correct));
  EXPECT_TRUE(*correct == *buildIPTPropS(kChannelText));
  std::filesystem::remove(file);
  // Once the file is removed, reading it must raise FileReadError, not a type error.
  EXPECT_THROW(buildIPTPropF(file), FileReadError);
}

TEST(CodesBuilders, GeneralFormTransducerTextBuildsButCannotDecide) {
  // Labels longer than one symbol (ab read, xyz written) leave the transducer in general form: Aut
  // casts to GFT but not to SFT, and deciding throws.
  const auto property = buildIATPropS("@Transducer 1\n0 ab xyz 1\n");
  EXPECT_NE(std::dynamic_pointer_cast<GFT>(property->Aut), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<SFT>(property->Aut), nullptr);
  EXPECT_THROW(property->notSatisfiesW(languageOf({"ab"})), PropertyTypeError);
}

TEST(CodesBuilders, TextsThatHoldNoSingleTransducer) {
  // Texts holding an NFA, two transducers, or a DFA are rejected with PropertyTypeError. Text that
  // does not parse raises TextSyntaxError instead.
  EXPECT_THROW(buildIPTPropS("@NFA 2 * 1\n1 a 2\n"), PropertyTypeError);
  EXPECT_THROW(buildIATPropS(std::string(kPrefixText) + kChannelText), PropertyTypeError);
  EXPECT_THROW(buildErrorCorrectPropS("@DFA 1\n0 a 1\n"), PropertyTypeError);
  EXPECT_THROW(buildErrorDetectPropS("@DFA 1\n0 a 1\n"), PropertyTypeError);
  EXPECT_THROW(buildIPTPropS("0 a"), TextSyntaxError);
}

TEST(CodesBuilders, FilesThatHoldAnAutomaton) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "codes_model_test_automaton.txt";
  {
    std::ofstream out(file);
    out << "@NFA 2 * 1\n1 a 2\n";
  }
  // The file builders reject an automaton just as the text builders do. The file is removed only
  // after all four checks.
  EXPECT_THROW(buildIPTPropF(file), PropertyTypeError);
  EXPECT_THROW(buildIATPropF(file), PropertyTypeError);
  EXPECT_THROW(buildErrorDetectPropF(file), PropertyTypeError);
  EXPECT_THROW(buildErrorCorrectPropF(file), PropertyTypeError);
  std::filesystem::remove(file);
}

// ------------------------------------------------------------ prefix test

TEST(CodesModel, SatisfiesPrefixPOnDFAsAndOthers) {
  const auto prefix = buildPrefixProperty(kBinary);
  struct Case {
    std::vector<std::string> words;
    bool prefixFree;
  };
  const std::vector<Case> cases{
      {{"0", "10", "11"}, true}, {{"0", "01"}, false}, {{Epsilon, "1"}, false}, {{Epsilon}, true}, {{}, true}};
  for (const Case& c : cases) {
    const FL language(c.words, kBinary);
    // Each word list runs through both a trie automaton and an NFA, and both must agree. {ε, 1}
    // fails because the empty word prefixes every word, while {ε} alone and the empty list pass.
    EXPECT_EQ(prefix->satisfiesPrefixP(language.trieFA()), c.prefixFree) << ::testing::PrintToString(c.words);
    EXPECT_EQ(prefix->satisfiesPrefixP(language.toNFA()), c.prefixFree) << ::testing::PrintToString(c.words);
  }
  // A DFA whose final state leads only to a useless state is still prefix-free.
  auto dfa = std::make_shared<DFA>();
  // The DFA goes 0 to 1 on 0, then 1 to 2 on 1, and only state 1 is final. State 2 is not final
  // and has no way out, so no accepted word extends the accepted word 0.
  for (int i = 0; i < 3; ++i) dfa->addState();
  dfa->setInitial(0);
  dfa->addTransition(0, "0", 1);
  dfa->addTransition(1, "1", 2);
  dfa->addFinal(1);
  // The call is made on an infix property, so satisfiesPrefixP does not depend on the receiver
  // being a prefix property.
  EXPECT_TRUE(buildInfixProperty(kBinary)->satisfiesPrefixP(dfa));
}

}  // namespace
}  // namespace orvex
