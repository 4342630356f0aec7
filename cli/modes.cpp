// The program's modes. A single request is read whole (bounded), checked to be
// text and parsed; a batch is read line by line (each line bounded) and its
// lines are answered by several jobs at once, with at most a few lines per job
// held at a time, so a batch of any length runs in bounded memory. Answers are
// written in input order, each flushed as soon as it and every earlier one are
// done, for readers on the other end of a pipe.
// Tested by tests/cli/modes_test.cpp and tests/cli/program_test.cpp.
#include "cli/modes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "cli/diagram_file.h"
#include "cli/json_request.h"
#include "cli/json_result.h"
#include "cli/ordered_work.h"
#include "cli/text_input.h"
#include "cli/unusable_input.h"
#include "requests/catalogue.h"
#include "requests/handlers.h"

namespace vandrel::cli {

namespace {

// Requests held at once per job, queued, running or waiting for an earlier
// answer: enough to keep every job busy past a slow request, few enough to
// keep a batch of any length in bounded memory.
constexpr std::size_t kWindowPerJob = 4;

// "... its question must be 1, 2, 3 or 4.", from the catalogue's questions.
const std::string kNoAnswerMessage = [] {
  std::string numbers;
  const std::size_t count = std::size(catalogue::kQuestions);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) numbers += i + 1 == count ? " or " : ", ";
    numbers += std::to_string(catalogue::number(catalogue::kQuestions[i].question));
  }
  return "The request got no answer: its question must be " + numbers + ".";
}();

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
  if (line.drawFile && writeDiagram(*line.drawFile, request, result,
                                    memoryLimitPerRequest(line, default_memory_limit()), streams.err) != EXIT_ANSWER) {
    return EXIT_UNUSABLE;
  }
  return statusOf(outcome);
}

std::string readRequestSource(const std::string& source, std::istream& in, std::size_t bound) {
  const bool standardInput = source == "-";
  std::string text = standardInput ? readWholeStream(in, "The standard input", bound) : readWholeFile(source, bound);
  if (!isText(text)) {
    throw UnusableInput(std::string(NOT_A_TEXT_FILE) + " (" + (standardInput ? "standard input" : source) + ")");
  }
  return text;
}

int runSingle(const CommandLine& line, const Responder& respond, Streams streams) {
  const std::size_t bound = inputLimit(line, memoryLimitPerRequest(line, default_memory_limit()));
  const ParsedRequest parsed = parseRequestJson(readRequestSource(line.source, streams.in, bound));
  warnAboutUnknownFields(parsed, "", streams.err);
  return runRequest(parsed.record, line, respond, streams);
}

// The unknown-field warnings of a request, as runSingle writes them.
std::string unknownFieldWarnings(const ParsedRequest& parsed, const std::string& where) {
  std::ostringstream warnings;
  warnAboutUnknownFields(parsed, where, warnings);
  return warnings.str();
}

TaskOutput unusableLine(std::size_t number, const std::string& why) {
  return {"", recordToJson(error("Error: Line " + std::to_string(number) + " is not a usable request: " + why)) + '\n',
          "", false};
}

// The output of one batch line; `answered` is true when the line got an
// answer (or, when dumping, a record).
TaskOutput answerBatchLine(const std::string& text, std::size_t number, bool dump, const Responder& respond) {
  ParsedRequest parsed;
  try {
    if (!isText(text)) throw UnusableInput("The line is not UTF-8 text.");
    parsed = parseRequestJson(text);
  } catch (const UnusableInput& unusable) {
    return unusableLine(number, unusable.what());
  }
  const std::string where = "line " + std::to_string(number) + ": ";
  TaskOutput output{unknownFieldWarnings(parsed, where), "", "", true};
  if (dump) {
    output.out = recordToJson(parsed.record) + '\n';
    return output;
  }
  const ResultRecord result = answerRequest(parsed.record, respond);
  output.out = recordToJson(result) + '\n';
  const Outcome outcome = outcomeOf(result);
  if (outcome == Outcome::NoAnswer) output.errAfter = "Error: " + where + kNoAnswerMessage + '\n';
  output.answered = outcome == Outcome::Answer;
  return output;
}

// "m:ss", or "h:mm:ss" from an hour on.
std::string clockTime(std::chrono::steady_clock::duration elapsed) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  const auto twoDigits = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  if (seconds < 3600) return std::to_string(seconds / 60) + ":" + twoDigits(seconds % 60);
  return std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

// Writes the answers of a batch in order and, on a terminal, keeps one
// progress line on standard error: answered/total and the time since the
// start. The total is known from the start for a file, and once the input
// ends for standard input. `write` and `tick` run on one thread at a time;
// the counts of read lines come from the reading thread.
class BatchWriter : public OutputSink {
 public:
  BatchWriter(Streams streams, bool showProgress, std::optional<std::size_t> total)
      : streams_(streams), showProgress_(showProgress), outIsTerminal_(streams.outIsTerminal), total_(total) {}

  void write(TaskOutput output) override {
    // Text on the progress line's terminal goes on a cleared line, and the
    // progress line comes back under it at once.
    const bool overProgress =
        showProgress_ && (outIsTerminal_ || !output.errBefore.empty() || !output.errAfter.empty());
    if (overProgress) clearProgress();
    streams_.err << output.errBefore;
    streams_.out << output.out << std::flush;
    streams_.err << output.errAfter;
    everyLineAnswered_ = everyLineAnswered_ && output.answered;
    ++written_;
    if (showProgress_) drawProgress(overProgress ? Draw::Now : Draw::Paced);
  }
  void tick() override {
    if (showProgress_) drawProgress(Draw::Paced);
  }

  void lineRead() { read_.fetch_add(1, std::memory_order_relaxed); }
  void inputEnded() { inputEnded_.store(true, std::memory_order_relaxed); }
  // Draws the last progress line and ends it. Call once nothing writes any more.
  void finish() {
    if (showProgress_) drawProgress(Draw::Last);
  }
  bool everyLineAnswered() const { return everyLineAnswered_; }

 private:
  static constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

  void clearProgress() { streams_.err << "\r\x1b[K"; }

  enum class Draw {
    Paced,  // unless the line was drawn moments ago
    Now,    // at once
    Last,   // at once, ending the line
  };

  void drawProgress(Draw draw) {
    const auto now = std::chrono::steady_clock::now();
    if (draw == Draw::Paced && now - lastDrawn_ < kRedrawEvery) return;
    const bool last = draw == Draw::Last;
    lastDrawn_ = now;
    const std::size_t read = read_.load(std::memory_order_relaxed);
    std::string counts = std::to_string(written_) + "/";
    if (total_) {
      counts += std::to_string(*total_);
    } else if (inputEnded_.load(std::memory_order_relaxed)) {
      counts += std::to_string(read);
    } else {
      counts += std::to_string(read) + "+";
    }
    streams_.err << "\r\x1b[Kvandrel: " << counts << " requests answered, " << clockTime(now - start_)
                 << " elapsed" << (last ? "\n" : "") << std::flush;
  }

  Streams streams_;
  const bool showProgress_;                    // standard error is a terminal
  const bool outIsTerminal_;                   // answers go to a terminal too, presumably the same
  const std::optional<std::size_t> total_;     // requests in the batch file, counted ahead
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastDrawn_{};  // the last progress line drawn
  std::size_t written_ = 0;                    // answers written
  std::atomic<std::size_t> read_{0};           // request lines read so far
  std::atomic<bool> inputEnded_{false};        // every line is read
  bool everyLineAnswered_ = true;
};

// Whether a batch line is a request (or a line too long to be one) rather
// than a blank line, which is skipped.
bool isRequestLine(LineRead read, const std::string& text) {
  return read == LineRead::TooLong || !trimmed(text).empty();
}

// The number of requests in a batch file, for the progress line; none when
// the file cannot be read to its end, or is no regular file: reading a pipe
// ahead would leave nothing to answer.
std::optional<std::size_t> countRequests(const std::string& path, std::size_t bound) {
  std::error_code failure;
  if (!std::filesystem::is_regular_file(path, failure)) return std::nullopt;
  std::ifstream file = openInputFile(path);
  std::size_t count = 0;
  std::string text;
  for (LineRead read = readBoundedLine(file, text, bound); read != LineRead::End;
       read = readBoundedLine(file, text, bound)) {
    if (isRequestLine(read, text)) ++count;
  }
  if (file.bad()) return std::nullopt;
  return count;
}

std::size_t batchLineLimit(const CommandLine& line) {
  return inputLimit(line, memoryLimitPerRequest(line, default_memory_limit()));
}

// Reads the batch and hands every request line, with its line number, to
// `handle`.
template <typename Handle>
void readBatch(std::istream& in, std::size_t bound, Handle handle) {
  std::string text;
  std::size_t number = 0;
  for (LineRead read = readBoundedLine(in, text, bound); read != LineRead::End; read = readBoundedLine(in, text, bound)) {
    ++number;
    if (isRequestLine(read, text)) handle(read, std::move(text), number);
    text.clear();
  }
  if (in.bad()) throw UnusableInput("The batch could not be read to its end.");
}

std::string lineTooLong(const CommandLine& line) {
  return "it is too large (more than " + inputSizeText(batchLineLimit(line)) + ").";
}

// Each line answered and written before the next is read.
void answerOneByOne(std::istream& in, const CommandLine& line, const Responder& respond, BatchWriter& writer) {
  readBatch(in, batchLineLimit(line), [&](LineRead read, std::string text, std::size_t number) {
    writer.lineRead();
    writer.write(read == LineRead::TooLong ? unusableLine(number, lineTooLong(line))
                                           : answerBatchLine(text, number, line.dumpRequest, respond));
  });
}

// Up to `jobs` lines answered at once; answers are written in input order as
// soon as they and every earlier one are done.
void answerInParallel(std::istream& in, const CommandLine& line, const Responder& respond, BatchWriter& writer,
                      std::size_t jobs) {
  OrderedWork work(jobs, kWindowPerJob * jobs, writer);
  readBatch(in, batchLineLimit(line), [&](LineRead read, std::string text, std::size_t number) {
    writer.lineRead();
    if (read == LineRead::TooLong) {
      work.submit([number, why = lineTooLong(line)] { return unusableLine(number, why); });
      return;
    }
    work.submit([text = std::move(text), number, dump = line.dumpRequest, &respond] {
      return answerBatchLine(text, number, dump, respond);
    });
  });
  writer.inputEnded();
  work.finish();
}

int runBatch(const CommandLine& line, const Responder& respond, Streams streams) {
  std::ifstream file;
  const bool standardInput = line.source == "-";
  if (!standardInput) file = openInputFile(line.source);
  std::istream& in = standardInput ? streams.in : file;

  const std::size_t jobs = batchJobs(line);
  const bool showProgress = streams.errIsTerminal;
  BatchWriter writer(streams, showProgress,
                     showProgress && !standardInput ? countRequests(line.source, batchLineLimit(line)) : std::nullopt);
  try {
    // One at a time needs no threads, unless the progress line must tick while a request runs.
    if (jobs == 1 && !showProgress) {
      answerOneByOne(in, line, respond, writer);
    } else {
      answerInParallel(in, line, respond, writer, jobs);
    }
  } catch (...) {
    writer.finish();
    throw;
  }
  writer.finish();
  return writer.everyLineAnswered() ? EXIT_ANSWER : EXIT_REFUSAL;
}

}  // namespace

std::size_t batchJobs(const CommandLine& line) {
  if (line.jobs) return *line.jobs;
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, MAX_JOBS);
}

std::size_t memoryLimitPerRequest(const CommandLine& line, std::size_t defaultLimit) {
  if (line.memoryLimit) return *line.memoryLimit;
  if (line.mode != Mode::Batch) return defaultLimit;
  return std::max<std::size_t>(defaultLimit / batchJobs(line), 1);
}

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
