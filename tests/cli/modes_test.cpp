// Tests of the program's modes with a stand-in responder, for what the real
// handlers cannot show yet: exit status 0 for answers, a whole batch answered,
// failures raised by a handler, and answers that are not valid UTF-8.
#include "cli/modes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "cli/temp_folder.h"

namespace vandrel::cli {
namespace {

// Answers question 1, refuses question 2, raises a failure for question 3 and
// answers with bytes that are not UTF-8 for question 4.
ResultRecord standIn(const RequestRecord& request) {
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
      return {};
  }
}

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult run(const CommandLine& line, const std::string& input = "", const Responder& respond = standIn,
              bool errIsTerminal = false) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = runCommandLine(line, respond, Streams{in, out, err, errIsTerminal});
  return {status, out.str(), err.str()};
}

CommandLine lineOf(Mode mode, std::optional<std::size_t> jobs = std::nullopt) {
  CommandLine line;
  line.mode = mode;
  line.source = "-";
  line.jobs = jobs;
  return line;
}
CommandLine single() { return lineOf(Mode::Single); }
CommandLine batch(std::optional<std::size_t> jobs = 1) { return lineOf(Mode::Batch, jobs); }

TEST(Modes, ExitStatusFollowsTheShapeOfTheAnswer) {
  struct Case {
    std::string input;
    int status;
    std::string out;
  };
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
  EXPECT_EQ(r.err, "Error: The request got no answer: its question must be 1, 2, 3 or 4.\n");
}

TEST(Modes, ABatchOfAnswersEndsWithStatus0) {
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
  EXPECT_EQ(r.err, "Error: line 4: The request got no answer: its question must be 1, 2, 3 or 4.\n");
}

TEST(Modes, AnEmptyBatchAnswersNothingAndSucceeds) {
  const RunResult r = run(batch(), "\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(Modes, OptionsRequestIsAnsweredLikeAJsonOne) {
  CommandLine line = lineOf(Mode::Options);
  line.request = {{"question", std::int64_t{1}}};
  const RunResult r = run(line);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 11), "{\"result\":\"");
}

// The stand-in, after sleeping `s_int` milliseconds: early lines that sleep
// longest finish last when several run at once.
ResultRecord slowStandIn(const RequestRecord& request) {
  std::this_thread::sleep_for(std::chrono::milliseconds(request.integer(field::s_int).value_or(0)));
  return standIn(request);
}

// Every kind of batch line, the slowest first: answers, refusals, failures,
// unusable lines, unknown fields and records with no answer.
std::string mixedBatch() {
  const char* kinds[] = {R"("question": 1)", R"("question": 2, "colour": 1)", R"("question": 3)",
                         R"("question": 4)", R"("question": 9)"};
  std::string batch;
  for (int i = 0; i < 30; ++i) {
    if (i % 7 == 3) {
      batch += "not json\n\n";
      continue;
    }
    batch += "{" + std::string(kinds[i % 5]) + ", \"s_int\": " + std::to_string((30 - i) % 6) + "}\n";
  }
  return batch;
}

TEST(Modes, ABatchInParallelGivesExactlyTheOutputOfOneJob) {
  const std::string input = mixedBatch();
  const RunResult one = run(batch(1), input, slowStandIn);
  EXPECT_EQ(one.status, 1);
  EXPECT_NE(one.err.find("line 2: the field \"colour\""), std::string::npos) << one.err;
  for (std::size_t jobs : {2, 3, 8}) {
    SCOPED_TRACE(jobs);
    const RunResult many = run(batch(jobs), input, slowStandIn);
    EXPECT_EQ(many.status, one.status);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
  }
  const RunResult answered = run(batch(4), "{\"question\": 1, \"s_int\": 5}\n{\"question\": 4}\n", slowStandIn);
  EXPECT_EQ(answered.status, 0);
}

TEST(Modes, OnATerminalABatchShowsItsProgressOnStandardError) {
  for (std::size_t jobs : {1, 2}) {
    SCOPED_TRACE(jobs);
    const RunResult r = run(batch(jobs), "{\"question\": 1}\n\n{\"question\": 1, \"x\": 0}\n", standIn, true);
    EXPECT_EQ(r.out, run(batch(jobs), "{\"question\": 1}\n{\"question\": 1}\n").out);
    // The warning clears the progress line before it; the last line stays.
    EXPECT_NE(r.err.find("\r\x1b[KWarning: line 3: the field \"x\""), std::string::npos) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex("\r\x1b\\[Kvandrel: 2/2 requests answered, 0:\\d\\d elapsed\n$")))
        << r.err;
  }
}

TEST(Modes, TheProgressOfABatchFileCountsItsRequestsAhead) {
  test_support::TempFolder folder;
  CommandLine line = batch(2);
  line.source = folder.write("requests.jsonl", "{\"question\": 1}\n\n{\"question\": 2}\n{\"question\": 1}\n");
  const RunResult r = run(line, "", standIn, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.find('+'), std::string::npos) << r.err;  // never "n/m+": the total is known from the start
  EXPECT_NE(r.err.find("vandrel: 3/3 requests answered"), std::string::npos) << r.err;
}

TEST(Modes, EachJobOfABatchSharesTheDefaultMemory) {
  const std::size_t whole = std::size_t{1} << 30;
  CommandLine line = batch(4);
  EXPECT_EQ(memoryLimitPerRequest(line, whole), whole / 4);
  line.memoryLimit = 1000;  // given: for every request, whatever the jobs
  EXPECT_EQ(memoryLimitPerRequest(line, whole), 1000u);
  EXPECT_EQ(memoryLimitPerRequest(lineOf(Mode::Single, 4), whole), whole);
  EXPECT_GE(batchJobs(batch(std::nullopt)), 1u);
}

}  // namespace
}  // namespace vandrel::cli
