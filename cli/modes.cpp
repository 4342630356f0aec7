// The program's modes. A single request is read whole (bounded), checked to be
// text and parsed; a batch is read line by line (each line bounded), so a batch
// of any length runs in the memory of its largest line, and every answer is
// flushed as soon as it is written, for readers on the other end of a pipe.
// Tested by tests/cli/modes_test.cpp and tests/cli/program_test.cpp.
#include "cli/modes.h"

#include <fstream>
#include <string>

#include "cli/diagram_file.h"
#include "cli/json_request.h"
#include "cli/json_result.h"
#include "cli/text_input.h"
#include "cli/unusable_input.h"

namespace vandrel::cli {

namespace {

const std::string kNoAnswerMessage = "The request got no answer: its question must be 1, 2, 3 or 4.";

// `where` is empty for a single request, "line N: " in a batch.
void warnAboutUnknownFields(const ParsedRequest& parsed, const std::string& where, std::ostream& err) {
  for (const std::string& name : parsed.unknownFields) {
    err << "Warning: " << where << "the field " << jsonString(name) << " is not a request field and is ignored.\n";
  }
}

// Answers one request, writes the answer line and gives the answer.
ResultRecord answerAndWrite(const RequestRecord& request, const Responder& respond, std::ostream& out) {
  const ResultRecord result = answerRequest(request, respond);
  out << recordToJson(result) << '\n' << std::flush;
  return result;
}

int statusOf(Outcome outcome) { return outcome == Outcome::Answer ? EXIT_ANSWER : EXIT_REFUSAL; }

int runRequest(const RequestRecord& request, const CommandLine& line, const Responder& respond, Streams streams) {
  if (line.dumpRequest) {
    streams.out << recordToJson(request) << '\n' << std::flush;
    return EXIT_ANSWER;
  }
  const ResultRecord result = answerAndWrite(request, respond, streams.out);
  const Outcome outcome = outcomeOf(result);
  if (outcome == Outcome::NoAnswer) streams.err << "Error: " << kNoAnswerMessage << '\n';
  if (line.drawFile && writeDiagram(*line.drawFile, request, result, streams.err) != EXIT_ANSWER) return EXIT_UNUSABLE;
  return statusOf(outcome);
}

std::string readRequestSource(const std::string& source, std::istream& in) {
  const bool standardInput = source == "-";
  std::string text = standardInput ? readWholeStream(in, "The standard input") : readWholeFile(source);
  if (!isText(text)) {
    throw UnusableInput(std::string(NOT_A_TEXT_FILE) + " (" + (standardInput ? "standard input" : source) + ")");
  }
  return text;
}

int runSingle(const CommandLine& line, const Responder& respond, Streams streams) {
  const ParsedRequest parsed = parseRequestJson(readRequestSource(line.source, streams.in));
  warnAboutUnknownFields(parsed, "", streams.err);
  return runRequest(parsed.record, line, respond, streams);
}

// The answer to one batch line: true when the line got an answer (or, when
// dumping, a record).
bool runBatchLine(const std::string& text, std::size_t number, const CommandLine& line, const Responder& respond,
                  Streams streams) {
  const std::string where = "line " + std::to_string(number) + ": ";
  ParsedRequest parsed;
  try {
    if (!isText(text)) throw UnusableInput("The line is not UTF-8 text.");
    parsed = parseRequestJson(text);
  } catch (const UnusableInput& unusable) {
    streams.out << recordToJson(
                       error("Error: Line " + std::to_string(number) + " is not a usable request: " + unusable.what()))
                << '\n'
                << std::flush;
    return false;
  }
  warnAboutUnknownFields(parsed, where, streams.err);
  if (line.dumpRequest) {
    streams.out << recordToJson(parsed.record) << '\n' << std::flush;
    return true;
  }
  const Outcome outcome = outcomeOf(answerAndWrite(parsed.record, respond, streams.out));
  if (outcome == Outcome::NoAnswer) streams.err << "Error: " << where << kNoAnswerMessage << '\n';
  return outcome == Outcome::Answer;
}

int runBatch(const CommandLine& line, const Responder& respond, Streams streams) {
  std::ifstream file;
  if (line.source != "-") file = openInputFile(line.source);
  std::istream& in = line.source == "-" ? streams.in : file;

  bool everyLineAnswered = true;
  std::string text;
  std::size_t number = 0;
  for (LineRead read = readBoundedLine(in, text); read != LineRead::End; read = readBoundedLine(in, text)) {
    ++number;
    if (read == LineRead::TooLong) {
      streams.out << recordToJson(error("Error: Line " + std::to_string(number) +
                                        " is not a usable request: it is too large (more than 64 MiB)."))
                  << '\n'
                  << std::flush;
      everyLineAnswered = false;
      continue;
    }
    if (trimmed(text).empty()) continue;
    everyLineAnswered = runBatchLine(text, number, line, respond, streams) && everyLineAnswered;
  }
  if (in.bad()) throw UnusableInput("The batch could not be read to its end.");
  return everyLineAnswered ? EXIT_ANSWER : EXIT_REFUSAL;
}

}  // namespace

int runCommandLine(const CommandLine& line, const Responder& respond, Streams streams) {
  switch (line.mode) {
    case Mode::Help:
      streams.out << helpText() << std::flush;
      return EXIT_ANSWER;
    case Mode::Version:
      streams.out << versionText() << std::flush;
      return EXIT_ANSWER;
    case Mode::Single:
      return runSingle(line, respond, streams);
    case Mode::Batch:
      return runBatch(line, respond, streams);
    case Mode::Options:
      return runRequest(line.request, line, respond, streams);
  }
  return EXIT_UNUSABLE;
}

}  // namespace vandrel::cli
