// Tests of the program's modes with a stand-in responder, for what the real
// handlers cannot show yet: exit status 0 for answers, a whole batch answered,
// failures raised by a handler, and answers that are not valid UTF-8.
#include "cli/modes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace vandrel::cli {
namespace {

// Answers question 1, refuses question 2, raises a failure for question 3 and
// answers with bytes that are not UTF-8 for question 4.
ResultRecord standIn(const RequestRecord& request) {
  // A request whose question is missing or not an integer counts as 0 and falls to the default
  // branch.
  switch (request.integer(field::question).value_or(0)) {
    case 1:
      return {{"result", std::string("YES, the language satisfies the property")},
              {"proof", std::string()},
              {"isSatisfied", true}};
    case 2:
      return error("Please provide an automaton file.");
    case 3:
      throw std::invalid_argument("Invalid exponent");
    case 4:
      return {{"result", std::string("\xFF")}, {"proof", std::string()}};
    default:
      // The empty record has neither a result nor an error_message, so it is a record without an
      // answer.
      return {};
  }
}

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult run(const CommandLine& line, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = runCommandLine(line, standIn, Streams{in, out, err});
  return {status, out.str(), err.str()};
}

// Both read from "-", standard input, with no request fields and every other setting off or unset.
CommandLine single() { return CommandLine{Mode::Single, "-", {}, false, std::nullopt, std::nullopt}; }
CommandLine batch() { return CommandLine{Mode::Batch, "-", {}, false, std::nullopt, std::nullopt}; }

TEST(Modes, ExitStatusFollowsTheShapeOfTheAnswer) {
  struct Case {
    std::string input;
    int status;
    std::string out;
  };
  // Status is 0 only for a record with a result, including one whose invalid bytes were replaced.
  // A refusal, a failure turned into an error record, or a record without an answer gives 1. Each
  // record is one JSON line ending in a newline.
  const Case cases[] = {
      {R"({"question": 1})", 0,
       "{\"result\":\"YES, the language satisfies the property\",\"proof\":\"\",\"isSatisfied\":true}\n"},
      {R"({"question": 2})", 1, "{\"error_message\":\"Please provide an automaton file.\"}\n"},
      {R"({"question": 3})", 1, "{\"error_message\":\"Invalid exponent\"}\n"},
      {R"({"question": 4})", 0, "{\"result\":\"\xEF\xBF\xBD\",\"proof\":\"\"}\n"},
      {R"({"question": 9})", 1, "{}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const RunResult r = run(single(), c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(Modes, ARecordWithoutAnswerIsExplainedOnStandardError) {
  const RunResult r = run(single(), R"({"question": 9})");
  // The empty record is still written to standard output, while the reason it got no answer goes
  // to standard error.
  EXPECT_EQ(r.err, "Error: The request got no answer: its question must be 1, 2, 3 or 4.\n");
}

TEST(Modes, ABatchOfAnswersEndsWithStatus0) {
  // Blank and whitespace-only lines are skipped and a trailing CR is dropped, so exactly two
  // records come out.
  const RunResult r = run(batch(), "{\"question\": 1}\n\n   \n{\"question\": 4}\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"result\":\"YES, the language satisfies the property\",\"proof\":\"\",\"isSatisfied\":true}\n"
            "{\"result\":\"\xEF\xBF\xBD\",\"proof\":\"\"}\n");
}

TEST(Modes, ABatchGoesOnAfterRefusalsFailuresAndBadLines) {
  const RunResult r = run(batch(), "{\"question\": 3}\n[1]\n{\"question\": 2}\n{\"question\": 9}\n{\"question\": 1}");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "{\"error_message\":\"Invalid exponent\"}\n"
            "{\"error_message\":\"Error: Line 2 is not a usable request: The input is a JSON list, not an object.\"}\n"
            "{\"error_message\":\"Please provide an automaton file.\"}\n"
            "{}\n"
            "{\"result\":\"YES, the language satisfies the property\",\"proof\":\"\",\"isSatisfied\":true}\n");
  // Only the record without an answer is reported on standard error, with its line number.
  EXPECT_EQ(r.err, "Error: line 4: The request got no answer: its question must be 1, 2, 3 or 4.\n");
}

TEST(Modes, AnEmptyBatchAnswersNothingAndSucceeds) {
  // Input holding nothing but blank lines gives no records and status 0.
  const RunResult r = run(batch(), "\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(Modes, OptionsRequestIsAnsweredLikeAJsonOne) {
  // An Options command line carries the request itself with no source to read, and its answer is
  // written like that of a JSON request.
  CommandLine line{Mode::Options, "", {{"question", std::int64_t{1}}}, false, std::nullopt, std::nullopt};
  const RunResult r = run(line);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 11), "{\"result\":\"");
}

}  // namespace
}  // namespace vandrel::cli
