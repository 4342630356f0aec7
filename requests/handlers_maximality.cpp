// Maximality requests: the exact test with a word that can be added, the
// uniquely decodable code's factor-completeness answer, and the randomized
// approximate test driven by a Dirichlet length distribution.
// Tested by tests/requests/handlers_maximality_test.cpp.
#include "common/errors.h"
#include "prax/distributions.h"
#include "prax/gen_word_dis.h"
#include "prax/prax_maximal.h"
#include "requests/handlers.h"
#include "requests/handlers_intake.h"
#include "requests/quenta_shared_witness.h"

namespace vandrel {

namespace {

const std::string kNotSatisfied = "ERROR: The language does not satisfy the property.";
const std::string kInputPreserving = "This is an input-preserving property, not an input-altering property.";

// Whether an input-altering transducer given by the user relates the word to
// itself: such a word cannot join the language, and the transducer is an
// input-preserving one, refused as the satisfaction question refuses it.
bool relatedToItself(const orvex::CodeProperty& property, const std::string& word) {
  if (!orvex::isExactly<orvex::IATProp>(property)) return false;
  const auto& transducerProperty = dynamic_cast<const orvex::IPTProp&>(property);
  return transducerProperty.standardAut()->evalWordP(std::pair<std::string, std::string>{word, word});
}

}  // namespace

ResultRecord handle_maximality(const std::shared_ptr<orvex::FA>& automaton,
                               const std::shared_ptr<orvex::CodeProperty>& property) {
  std::optional<std::string> word;
  try {
    word = property->notMaximalW(automaton);
  } catch (const orvex::PropertyNotSatisfied&) {
    return error(kNotSatisfied);
  } catch (const orvex::TypeError&) {
    return error(AUTOMATON_INCORRECT_FORMAT);
  }
  if (!word) return answer("YES, the language is maximal with respect to the property.", "");
  if (relatedToItself(*property, *word)) return error(kInputPreserving);
  ResultRecord record =
      answer("NO, the language is not maximal with respect to the property.", format_counter_example(*word));
  record.setWitnesses(witness_words(*word));
  return record;
}

ResultRecord handle_udcode(std::optional<catalogue::Question> question, const std::shared_ptr<orvex::FA>& automaton,
                           const std::shared_ptr<orvex::CodeProperty>& property) {
  using catalogue::Question;
  switch (question.value_or(Question::None)) {
    case Question::Satisfaction: {
      const orvex::Violation witness = property->notSatisfiesW(automaton);
      if (orvex::noViolationP(witness)) return answer("YES, the language satisfies the code property", "");
      ResultRecord record =
          answer("NO, the language does not satisfy the code property", format_counter_example(witness));
      record.setWitnesses(witness_words(witness));
      return record;
    }
    case Question::Maximality:
      if (!orvex::noViolationP(property->notSatisfiesW(automaton))) {
        return error("ERROR: The language does not satisfy the code property.");
      }
      if (property->maximalP(automaton)) return answer("YES, the language is a maximal code", "");
      return answer("NO, the language is not a maximal code", "");
    case Question::ApproximateMaximality:
      return error("Approximate Maximality is not available for the UD Code Property.");
    default:
      return error("Please select a valid property/question combination.");
  }
}

namespace {

// check_approx_maximality on a test whose satisfaction search, when it ran,
// compiled what the draws need.
ResultRecord approximateAnswer(orvex::ApproximateMaximalityTest& test, const orvex::FA& automaton,
                               const orvex::CodeProperty& prop, double eps, double t, std::int64_t disp) {
  if (!(eps > 0 && eps < 1)) return error("Epsilon must be between 0 and 1.");
  if (!(t > 1)) return error("T must be greater than 1.");
  if (disp < 0) return error("Displacement must be non-negative.");

  const auto distribution = std::make_shared<orvex::Dirichlet>(t, disp);
  std::optional<orvex::GenWordDis> sampler;
  try {
    sampler.emplace(distribution, automaton.Sigma, eps);
  } catch (const orvex::OrvexGeneralError& unusable) {
    // The parameters ask for words too long to tabulate, or leave none to draw.
    return error(unusable.msg);
  }
  // The property's own coverage: for error correction, the words clashing
  // with the language through a common output.
  const std::optional<orvex::Word> witness = test.firstUncoveredW(*sampler);
  if (!witness) return answer("Yes, the language is approximately maximal with respect to the property.", "");
  std::string word;
  for (const std::string& symbol : witness->data) word += symbol;
  if (word.empty()) word = orvex::Epsilon;
  if (relatedToItself(prop, word)) return error(kInputPreserving);
  ResultRecord record =
      answer("No, the language is not maximal with respect to the property.", format_counter_example(word));
  record.setWitnesses(witness_words(word));
  return record;
}

}  // namespace

ResultRecord check_approx_maximality(const std::shared_ptr<orvex::FA>& automaton,
                                     const std::shared_ptr<orvex::CodeProperty>& prop, double eps, double t,
                                     std::int64_t disp) {
  orvex::ApproximateMaximalityTest test(dynamic_cast<const orvex::IPTProp&>(*prop), automaton);
  return approximateAnswer(test, *automaton, *prop, eps, t, disp);
}

ResultRecord handle_approximate_maximality(const RequestRecord& data, const std::shared_ptr<orvex::FA>& automaton,
                                           const std::shared_ptr<orvex::CodeProperty>& property) {
  // Satisfaction comes first, its refusal before any of the parameters'; the
  // test keeps what its search compiled for the draws.
  orvex::ApproximateMaximalityTest test(dynamic_cast<const orvex::IPTProp&>(*property), automaton);
  const ResultRecord satisfaction = satisfaction_record(*property, [&] { return test.notSatisfiesW(); });
  if (const std::optional<std::string> message = satisfaction.text(field::error_message)) return error(*message);
  if (satisfaction.truth(field::isSatisfied) != true) return error(kNotSatisfied);

  const std::optional<double> eps = real_field(data, field::epsilon);
  const std::optional<double> t = real_field(data, field::dirichletT);
  const std::optional<std::int64_t> disp = whole_field(data, field::displacement);
  if (!eps || !t || !disp) return error("Invalid Approximation Parameters");
  return approximateAnswer(test, *automaton, *property, *eps, *t, *disp);
}

}  // namespace vandrel
