// Satisfaction requests end to end through get_response: the refusals of the
// intake in their order, the answers and witness sentences, the theta path.
#include <gtest/gtest.h>

#include "handlers_test_support.h"
#include "requests/handlers.h"
#include "requests/util.h"

namespace vandrel {
namespace {

using testing_support::errorOf;
using testing_support::proofOf;
using testing_support::resultOf;
using testing_support::windowRequest;

// The transducer copies a and b unchanged. The last refusal case uses it to show that an
// input-altering property rejects a transducer relating a word to itself.
const std::string kPrefixTransducerNotAltering =
    "@Transducer 0 * 0\n0 a a 0\n0 b b 0\n";  // maps every word to itself

// name is attached to each failing expectation so that a mismatch points at its case.
struct RefusalCase {
  std::string name;
  RequestRecord request;
  std::string message;
};

// A label of two symbols: a general-form transducer, which has no products.
const std::string kSeveralSymbols = "@Transducer 1 * 0\n0 ab @epsilon 1\n1 a a 1\n1 b b 1";

// Each request is valid up to the one field its check reads. For example, "empty automaton wins"
// leaves both texts empty and expects only the automaton message. An absent transducer_text
// (monostate) and a comment-only one give different messages.
TEST(SatisfactionRequests, RefusalsComeInTheirOrder) {
  RequestRecord noTransducerField = windowRequest(1, 2, "ab");
  noTransducerField.set("transducer_text", std::monostate{});
  RequestRecord noFixedType = windowRequest(1, 1, "ab");
  noFixedType.set("fixed_type", std::monostate{});
  // The blank line inside this theta text is what the test expects to be refused as bad format.
  RequestRecord theta = windowRequest(1, 5, "at", "@Transducer 0 * 0\n0 a t 0\n0 t a 0\n0 c g 0\n0 g c 0\n");
  theta.set("theta_text", std::string("@Theta\na t\n\nc g\n"));
  // The label "ab" spans two symbols, which makes this a general-form transducer. It is refused
  // under theta even with a well-formed theta text.
  RequestRecord thetaGeneralForm = windowRequest(1, 5, "ab", "@Transducer 0 * 0\n0 ab ba 0\n");
  thetaGeneralForm.set("theta_text", std::string("@Theta\na b\n"));
  const std::vector<RefusalCase> cases = {
      {"empty automaton wins", windowRequest(1, 2, "", ""), "Please provide an automaton file."},
      {"caret failure", windowRequest(1, 1, "a^", "", 1), "Could not find the number of repititions."},
      {"unreadable expression", windowRequest(1, 1, "a+*(", "", 1), AUTOMATON_INCORRECT_FORMAT},
      {"DFA with two targets", windowRequest(1, 1, "@DFA 1\n0 a 1\n0 a 0\n", "", 1),
       "This should be an NFA, not a DFA"},
      {"two automata", windowRequest(1, 1, "@NFA 1 * 0\n0 a 1\n@NFA 1 * 0\n0 b 1\n", "", 1),
       "Only one automaton may be inputted at a time."},
      {"no fixed type", noFixedType, "No fixed type was entered."},
      {"no property text", noTransducerField, "Please provide a property."},
      {"empty property text", windowRequest(1, 2, "ab", "  # only a comment"), "Please provide a property file."},
      {"alphabet not covered", windowRequest(1, 3, "ab", "@Transducer 0 * 0\n0 a b 0\n"),
       "The automaton's alphabet should be a subset of the transducer's"},
      {"bad input-preserving text", windowRequest(1, 3, "ab", "1*0*"), PROPERTY_INCORRECT_FORMAT},
      {"plain automaton as property", windowRequest(1, 2, "ab", "@NFA 1 * 0\n0 a 1\n"), PROPERTY_INCORRECT_FORMAT},
      {"theta with maximality", windowRequest(2, 5, "ab", "@Transducer 0 * 0\n0 a b 0\n"),
       "This feature has not yet been implemented."},
      {"bad theta text", theta, "Theta appears to be incorrectly formatted."},
      {"theta with a general-form transducer", thetaGeneralForm, PROPERTY_INCORRECT_FORMAT},
      {"input-altering general-form transducer", windowRequest(1, 2, "ab+aab", kSeveralSymbols),
       PROPERTY_INCORRECT_FORMAT},
      {"maximality, general-form transducer", windowRequest(2, 2, "ab+aab", kSeveralSymbols),
       PROPERTY_INCORRECT_FORMAT},
      {"detection, general-form transducer", windowRequest(1, 3, "ab+aab", kSeveralSymbols),
       PROPERTY_INCORRECT_FORMAT},
      {"unknown property type", windowRequest(1, 9, "ab", "1*0*"),
       "Please select a valid property/question combination."},
      {"identity in an input-altering transducer", windowRequest(1, 2, "a+b", kPrefixTransducerNotAltering),
       "This is an input-preserving property, not an input-altering property."},
  };
  // Any failure is reported with the name of its case.
  for (const RefusalCase& c : cases) EXPECT_EQ(errorOf(get_response(c.request)), c.message) << c.name;
}

TEST(SatisfactionRequests, TransducerTextInTheAutomatonAreaReachesTheCaller) {
  // Unlike an unreadable expression, which comes back as AUTOMATON_INCORRECT_FORMAT in
  // error_message, transducer text in the automaton field escapes get_response as
  // util::IncorrectFormat.
  EXPECT_THROW(get_response(windowRequest(1, 1, "@Transducer 0 * 0\n0 a b 0\n", "", 1)), util::IncorrectFormat);
}

TEST(SatisfactionRequests, FixedPropertiesAnswerWithWitnesses) {
  // All four words have length 2, so none is a prefix of another and fixed type 1 is satisfied,
  // with an empty proof.
  const ResultRecord yes = get_response(windowRequest(1, 1, "00+01+10+11", "", 1));
  EXPECT_EQ(resultOf(yes), "YES, the language satisfies the property");
  EXPECT_EQ(proofOf(yes), "");
  // Fixed-type answers carry isSatisfied; the code-property answers below omit it.
  EXPECT_EQ(yes.truth("isSatisfied"), true);

  // 0 is a prefix of 01, so the pair (01, 0) is the witness. Each word also travels in witnesses()
  // with its own caption.
  const ResultRecord no = get_response(windowRequest(1, 1, "0+01", "", 1));
  EXPECT_EQ(resultOf(no), "NO, the language does not satisfy the property");
  EXPECT_EQ(proofOf(no), "Witness: The words '01' and '0' violate the property");
  EXPECT_EQ(no.truth("isSatisfied"), false);
  // The same words travel beside the sentence, for the diagram.
  EXPECT_EQ(no.witnesses(), (std::vector<WitnessWord>{{"01", "'01' violates with '0'"}, {"0", "'0' violates with '01'"}}));
  EXPECT_TRUE(yes.witnesses().empty());

  // With fixed type 4, "a" occurs inside "bab", so the language is refused.
  const ResultRecord infix = get_response(windowRequest(1, 1, "a+bab", "", 4));
  EXPECT_EQ(resultOf(infix), "NO, the language does not satisfy the property");

  // A JSON request may carry the fixed type as a real.
  RequestRecord realFixedType = windowRequest(1, 1, "0+01");
  // The real 1.0 must act exactly as the integer 1, giving the same proof.
  realFixedType.set("fixed_type", 1.0);
  EXPECT_EQ(proofOf(get_response(realFixedType)), "Witness: The words '01' and '0' violate the property");
}

TEST(SatisfactionRequests, ErrorCorrectionAnswersWithTheTriple) {
  // a and b may both be received as c.
  const std::string channel = "@Transducer 0 * 0\n0 a a 0\n0 a c 0\n0 b b 0\n0 b c 0\n";
  // {a, b} fails with the triple (c, a, b). {a} alone has nothing to clash with.
  const ResultRecord no = get_response(windowRequest(1, 4, "a+b", channel));
  EXPECT_EQ(resultOf(no), "NO, the language does not satisfy the property");
  EXPECT_EQ(proofOf(no), "Witness: The word 'c' results from 'a' and 'b'");
  EXPECT_EQ(resultOf(get_response(windowRequest(1, 4, "a", channel))), "YES, the language satisfies the property");
}

TEST(SatisfactionRequests, UniquelyDecodableAnswersCarryNoSatisfiedField) {
  // Fixed type 6 (the code property) answers without isSatisfied. 0+10+11 is uniquely decodable.
  const ResultRecord yes = get_response(windowRequest(1, 1, "0+10+11", "", 6));
  EXPECT_EQ(resultOf(yes), "YES, the language satisfies the code property");
  EXPECT_FALSE(yes.contains("isSatisfied"));
  const ResultRecord no = get_response(windowRequest(1, 1, "0+01+10", "", 6));
  EXPECT_EQ(resultOf(no), "NO, the language does not satisfy the code property");
  // 010 splits as 0·10 or 01·0, and more factorizations may exist. So only the sentence's shape is
  // checked, not the particular word.
  EXPECT_EQ(proofOf(no).rfind("Witness: The word '", 0), 0u) << proofOf(no);
  EXPECT_NE(proofOf(no).find("' can be factored as ["), std::string::npos);
  // With the empty word in the language, the empty word itself has two factorizations: once as
  // itself and once as two copies.
  EXPECT_EQ(proofOf(get_response(windowRequest(1, 1, "@epsilon+a", "", 6))),
            "Witness: The word '@epsilon' can be factored as ['@epsilon'] and ['@epsilon', '@epsilon']");
}

TEST(SatisfactionRequests, TrajectoryNeverGivesTheInputPreservingError) {
  // Under the trajectory 0*1*, the pair (a, ab) is reported as an ordinary violation, not refused
  // as input-preserving.
  const ResultRecord record = get_response(windowRequest(1, 2, "a+ab", "0*1*"));
  EXPECT_EQ(resultOf(record), "NO, the language does not satisfy the property");
  EXPECT_EQ(proofOf(record), "Witness: The words 'a' and 'ab' violate the property");
}

TEST(SatisfactionRequests, ThetaPropertyOverDnaAlphabet) {
  // The identity transducer: the property fails when some word's theta image
  // is in the language too (here the empty-word-free language {at}: theta(at) = at).
  const std::string identity = "@Transducer 0 * 0\n0 a a 0\n0 c c 0\n0 g g 0\n0 t t 0\n";
  // The property type is 5, with an identity transducer over a, c, g, t, and theta pairs a with t
  // and g with c.
  RequestRecord request = windowRequest(1, 5, "at", identity);
  // Every spelling the window would clean reads the same, whichever front end sends it.
  for (const char* theta : {"@theta\na t\ng c\n", "@Theta\r\na t\r\ng c\r\n", "\n@Theta\na t\ng c",
                            " \r\n@THETA \ra t\rg c\r\n\r\n"}) {
    SCOPED_TRACE(theta);
    request.set("theta_text", std::string(theta));
    const ResultRecord no = get_response(request);
    EXPECT_EQ(resultOf(no), "NO, the language does not satisfy the property");
    EXPECT_EQ(proofOf(no), "Witness: The words 'at' and 'at' violate the property");
  }

  // Replacing the automaton text while keeping the last theta text, the language {aa} satisfies
  // the property.
  request.set("automata_text", std::string("aa"));
  EXPECT_EQ(resultOf(get_response(request)), "YES, the language satisfies the theta-transducer property");

  // Once the empty word is in the language, it violates the property with itself.
  request.set("automata_text", std::string("@epsilon+aa"));
  EXPECT_EQ(proofOf(get_response(request)), "Witness: The words '@epsilon' and '@epsilon' violate the property");
}

}  // namespace
}  // namespace vandrel
