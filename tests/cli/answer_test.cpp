// Tests of answering one request: the responder's record passes unchanged, a
// failure it raises becomes an error record, and records are told apart.
#include "cli/answer.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace vandrel::cli {
namespace {

// Checks that answerRequest passes the request to the responder as given and returns the
// responder's record as is. Both comparisons are whole-record equality, which also covers field
// order.
TEST(Answer, PassesTheRequestAndGivesTheRespondersRecordUnchanged) {
  const RequestRecord request{{"question", std::int64_t{1}}, {"automata_text", std::string("a*")}};
  const ResultRecord answer{{"result", std::string("YES")}, {"proof", std::string()}, {"isSatisfied", true}};
  // seen captures the request from inside the lambda so it can be compared afterwards. It starts
  // empty, so a responder that was never called fails the first check.
  RequestRecord seen;
  const ResultRecord got = answerRequest(request, [&](const RequestRecord& r) {
    seen = r;
    return answer;
  });
  EXPECT_EQ(seen, request);
  EXPECT_EQ(got, answer);
}

TEST(Answer, AFailureBecomesAnErrorRecordWithItsText) {
  const auto failing = [](const RequestRecord&) -> ResultRecord {
    throw std::invalid_argument("Invalid exponent: ^x");
  };
  // A std::invalid_argument becomes an error record carrying its what() text. A std::bad_alloc
  // gets a fixed memory message instead of its own text.
  EXPECT_EQ(answerRequest({}, failing), error("Invalid exponent: ^x"));
  const auto exhausted = [](const RequestRecord&) -> ResultRecord { throw std::bad_alloc(); };
  EXPECT_EQ(answerRequest({}, exhausted), error("There is not enough memory to answer this request."));
}

TEST(Answer, AFailureOfNoKnownKindStillGetsAnErrorRecord) {
  // Throwing an int, which is no exception class at all, shows that answerRequest catches anything
  // and falls back to a fixed text.
  const auto failing = [](const RequestRecord&) -> ResultRecord { throw 42; };
  EXPECT_EQ(answerRequest({}, failing), error("An unexpected failure ended the computation."));
}

TEST(Answer, OutcomeTellsAnswersFromRefusals) {
  struct Case {
    ResultRecord record;
    Outcome outcome;
  };
  // A record with a "result" field is an Answer even when its text is empty. One with an
  // "error_message" is a Refusal even if the message is empty or a result sits beside it. One with
  // neither, such as the empty record or a lone proof, is NoAnswer.
  const Case cases[] = {
      {{{"result", std::string("YES")}, {"proof", std::string()}}, Outcome::Answer},
      {{{"result", std::string("000\n100\n")}}, Outcome::Answer},
      {{{"result", std::string()}}, Outcome::Answer},  // a construction that found no word still answered
      {error("Please select a question."), Outcome::Refusal},
      {error(""), Outcome::Refusal},
      {{{"error_message", std::string("x")}, {"result", std::string("y")}}, Outcome::Refusal},
      {{}, Outcome::NoAnswer},
      {{{"proof", std::string("x")}}, Outcome::NoAnswer},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcomeOf(c.record), c.outcome);
  }
}

}  // namespace
}  // namespace vandrel::cli
