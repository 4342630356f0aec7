// Tests of the built `vandrel` program, run as a separate process on files and
// standard input: its output lines, exit statuses and messages. The answers
// that need the question handlers are in the EndToEnd group; they skip
// themselves for as long as the handlers answer every question with a
// placeholder refusal, and run once the real ones are in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/temp_folder.h"

// The child process gets this environment through `posix_spawn`, so the program sees the same
// variables as the test.
extern char** environ;

namespace vandrel::cli {
namespace {

struct ProgramRun {
  // A negative status keeps a crash apart from every real exit status, so a program killed by a
  // signal never matches an expected 0, 1 or 2.
  int status;       // exit status; minus the signal number when a signal ended the program
  std::string out;  // standard output
  std::string err;  // standard error
  long peakKiB;     // the most memory the process held at once (resident set), in KiB
};

// Reads the whole file as bytes; binary mode keeps CR and NUL bytes exactly as written, so the
// expected outputs can compare them.
std::string fileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Runs the program with the arguments, `input` on its standard input, and its
// output captured in files (no pipes, so no output size can block it).
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& input = "") {
  // Each run gets its own folder for its input and both outputs, so runs never see each other's
  // files.
  test_support::TempFolder folder;
  const std::string in = folder.write("stdin", input);
  const std::string out = folder.path("stdout");
  const std::string err = folder.path("stderr");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 0, 1 and 2 are opened in the child before the program starts; the outputs are
  // truncated so each starts empty.
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The program path is also passed as the first argument, ahead of the test's own arguments.
  std::vector<std::string> argStrings{VANDREL_PROGRAM};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // `data()` gives a writable `char*` into `argStrings`. The vector is not changed afterwards, so
  // these pointers stay valid through the spawn.
  for (std::string& a : argStrings) argv.push_back(a.data());
  // `posix_spawn` needs the argument list to end with a null pointer.
  argv.push_back(nullptr);

  pid_t pid = 0;
  // `posix_spawn` returns an error number instead of setting `errno`; any nonzero value means no
  // child was started.
  const int spawned = posix_spawn(&pid, VANDREL_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The exception ends the current test as a failure rather than letting it wait for a process
  // that does not exist.
  if (spawned != 0) throw std::runtime_error("could not start " + std::string(VANDREL_PROGRAM));
  int waitStatus = 0;
  rusage usage{};
  // `wait4` blocks until the child ends and fills `usage` for that child alone, which supplies
  // `peakKiB`.
  wait4(pid, &waitStatus, 0, &usage);
  // For example, `exit(2)` gives 2, and a child killed by signal 9 gives -9.
  const int status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -WTERMSIG(waitStatus);
  return {status, fileContent(out), fileContent(err), usage.ru_maxrss};
}

// One run and what it must give; an empty `err` means nothing on standard error.
struct Case {
  // `name` labels the case in failure messages; `status` is the expected exit status.
  std::string name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
  int status;
  std::string err;
};

// Starts one process per case. `EXPECT` rather than `ASSERT` reports all three mismatches of a
// case, and the later cases still run after one fails.
void expectRuns(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun r = runProgram(c.args, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// These are the refusals for a missing property type and a missing question; each is one JSON line
// on standard output.
const std::string kNoProperty = "{\"error_message\":\"Please select a property type.\"}\n";
const std::string kNoQuestion = "{\"error_message\":\"Please select a question.\"}\n";

// These runs show that the question is checked before the property: `{}` gets the question
// refusal. A question of 0 or null counts as absent, 3.0 is taken as a question, and 7 gets `{}`
// with the reason on standard error. Every refusal here exits with status 1.
TEST(Program, AnswersOneJsonRequestFromStandardInput) {
  expectRuns({
      {"question only", {"-"}, R"({"question": 1})", kNoProperty, 1, ""},
      {"missing keys", {"-"}, "{}", kNoQuestion, 1, ""},
      {"null question", {"-"}, R"({"question": null, "property_type": 1})", kNoQuestion, 1, ""},
      {"null property", {"-"}, R"({"question": 2, "property_type": null, "automata_text": "a*"})", kNoProperty, 1, ""},
      {"zeros", {"-"}, R"({"question": 0, "property_type": 0})", kNoQuestion, 1, ""},
      {"real question", {"-"}, R"({"question": 3.0})", kNoProperty, 1, ""},
      {"window's full record",
       {"-"},
       R"({"question": 3, "automata_text": "", "epsilon": 0.01, "displacement": 1, "dirichletT": 2.001,
           "property_type": 0, "s_int": null, "n_int": null, "l_int": null, "fixed_type": 1,
           "theta_text": "", "transducer_text": "", "time_limit": 60.0})",
       kNoProperty,
       1,
       ""},
      {"unknown field",
       {"-"},
       R"({"question": 1, "colour": "red"})",
       kNoProperty,
       1,
       "Warning: the field \"colour\" is not a request field and is ignored.\n"},
      {"question out of range",
       {"-"},
       R"({"question": 7, "property_type": 1})",
       "{}\n",
       1,
       "Error: The request got no answer: its question must be 1, 2, 3 or 4.\n"},
  });
}

// Input that cannot be read as a request gives status 2, nothing on standard output and one error
// line. The 200000 nested brackets must be refused at the depth limit, not run the parser into the
// ground. `std::string(..., 16)` keeps the trailing NUL, which a plain literal would drop.
TEST(Program, RefusesUnusableJsonWithOneLineAndStatus2) {
  expectRuns({
      {"empty", {"-"}, "", "", 2, "Error: The input is empty.\n"},
      {"not an object", {"-"}, "[{\"question\": 1}]", "", 2, "Error: The input is a JSON list, not an object.\n"},
      {"a number", {"-"}, "1", "", 2, "Error: The input is a single JSON value, not an object.\n"},
      {"deep nesting",
       {"-"},
       std::string(200000, '['),
       "",
       2,
       "Error: The input is nested too deeply (more than 64 levels).\n"},
      {"list value",
       {"-"},
       R"({"question": [1]})",
       "",
       2,
       "Error: The field \"question\" holds a list or an object; values must be null, true, false, numbers or "
       "texts.\n"},
      {"not text", {"-"}, std::string("{\"question\": 1}\0", 16), "", 2, "Error: Not a text file. (standard input)\n"},
      {"invalid UTF-8",
       {"-"},
       "{\"automata_text\": \"\xC0\xAF\"}",
       "",
       2,
       "Error: Not a text file. (standard input)\n"},
  });
  // The second comma is column 16, counted from 1: `{` is column 1, the quoted key spans 2 to 11,
  // `:` is 12, the space is 13, `1` is 14 and the first comma is 15.
  const ProgramRun r = runProgram({"-"}, "{\"question\": 1,, }");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // `rfind(x, 0) == 0` tests "starts with". Only the prefix is fixed, because the rest of the
  // message comes from the JSON library.
  EXPECT_EQ(r.err.rfind("Error: The input is not valid JSON: parse error at line 1, column 16", 0), 0u) << r.err;
  // The first newline must be the last character, so the message is exactly one line.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);  // one line
}

TEST(Program, ReadsTheRequestFromAFile) {
  test_support::TempFolder folder;
  const std::string request = folder.write("request.json", "{\n  \"question\": 2\n}\n");
  // The literal is split so the hex escape ends after `7F` (`E` is a hex digit and would otherwise
  // extend it). The explicit length 6 keeps both NUL bytes.
  const std::string binary = folder.write("binary.json", std::string("\x7F"
                                                                     "ELF\0\0",
                                                                     6));
  // A missing file, a folder and a non-text file all give status 2 with the path in the message.
  expectRuns({
      {"file", {request}, "", kNoProperty, 1, ""},
      {"missing file",
       {folder.path("none.json")},
       "",
       "",
       2,
       "Error: The file '" + folder.path("none.json") + "' could not be opened.\n"},
      {"folder",
       {folder.root().string()},
       "",
       "",
       2,
       "Error: '" + folder.root().string() + "' is a folder, not a file.\n"},
      {"binary file", {binary}, "", "", 2, "Error: Not a text file. (" + binary + ")\n"},
  });
}

// The dump keeps the input's key order, writes `1e0` as 1.0, and clamps the oversized `s_int` to
// the largest 64-bit integer. It still echoes the unknown field while warning about it, and exits
// 0 because nothing was asked.
TEST(Program, DumpsTheRecordReadFromJson) {
  expectRuns({
      {"values and order",
       {"-", "--dump-request"},
       R"({"time_limit": 0.5, "question": 1e0, "s_int": 99999999999999999999, "theta_text": null, "x": true})",
       "{\"time_limit\":0.5,\"question\":1.0,\"s_int\":9223372036854775807,\"theta_text\":null,\"x\":true}\n",
       0,
       "Warning: the field \"x\" is not a request field and is ignored.\n"},
  });
}

// Fields no option sets come out with the window's defaults: epsilon 0.01, displacement 1,
// dirichletT 2.001, time_limit 60.0. A time limit of 0 becomes null. `--automaton` takes either a
// file path (whose final line break is dropped) or the text itself. Both `--opt value` and
// `--opt=value` forms are used.
TEST(Program, MapsOptionsOntoTheWindowsRecord) {
  test_support::TempFolder folder;
  const std::string automaton = folder.write("automaton.txt", "@NFA 1 * 0\n0 a 1\n0 b 1\n");
  // The length 7 keeps the NUL byte, so the file is refused as not text.
  const std::string notText = folder.write("theta.bin", std::string("@Theta\0", 7));
  expectRuns({
      {"satisfaction from a file",
       {"--question", "satisfaction", "--property", "fixed", "--fixed", "suffix", "--automaton", automaton,
        "--dump-request"},
       "",
       "{\"question\":1,\"automata_text\":\"@NFA 1 * 0\\n0 a 1\\n0 b 1\",\"epsilon\":0.01,\"displacement\":1,"
       "\"dirichletT\":2.001,\"property_type\":1,\"s_int\":null,\"n_int\":null,\"l_int\":null,\"fixed_type\":2,"
       "\"theta_text\":\"\",\"transducer_text\":\"\",\"time_limit\":60.0}\n",
       0,
       ""},
      {"construction",
       {"--question=construction", "--property=trajectory", "--transducer", "1*0*", "-S", "3", "-N", "40", "-L", "5",
        "--time-limit", "0", "--dump-request"},
       "",
       "{\"question\":3,\"automata_text\":\"\",\"epsilon\":0.01,\"displacement\":1,\"dirichletT\":2.001,"
       "\"property_type\":2,\"s_int\":3,\"n_int\":40,\"l_int\":5,\"fixed_type\":1,\"theta_text\":\"\","
       "\"transducer_text\":\"1*0*\",\"time_limit\":null}\n",
       0,
       ""},
      {"approximate maximality with theta",
       {"--question", "approximate", "--property", "theta", "--automaton", "(ac+gt)*", "--theta", "@Theta\na t\nc g",
        "--transducer", "@Transducer 0 * 0\n0 a t 0", "--epsilon", "0.05", "--t", "3", "--displacement", "2",
        "--time-limit", "2.5", "--dump-request"},
       "",
       "{\"question\":4,\"automata_text\":\"(ac+gt)*\",\"epsilon\":0.05,\"displacement\":2,\"dirichletT\":3.0,"
       "\"property_type\":5,\"s_int\":null,\"n_int\":null,\"l_int\":null,\"fixed_type\":1,"
       "\"theta_text\":\"@Theta\\na t\\nc g\",\"transducer_text\":\"@Transducer 0 * 0\\n0 a t 0\","
       "\"time_limit\":2.5}\n",
       0,
       ""},
      {"options are answered", {"--question", "maximality"}, "", kNoProperty, 1, ""},
      {"bad number",
       {"--question", "construction", "-S", "two"},
       "",
       "",
       2,
       "Error: -S needs a whole number (got 'two').\n"},
      {"not a text file",
       {"--question", "satisfaction", "--theta", notText},
       "",
       "",
       2,
       "Error: Not a text file. (" + notText + ")\n"},
      {"unknown option",
       {"--questoin", "satisfaction"},
       "",
       "",
       2,
       "Error: Unknown option '--questoin'. See 'vandrel --help'.\n"},
      {"nothing to do", {}, "", "", 2, "Error: No request given. See 'vandrel --help'.\n"},
  });
}

TEST(Program, AnswersABatchLineByLine) {
  // Line 2 and line 5 are blank and skipped; line 3 ends with CR LF; the last
  // line has no line break.
  const std::string batch = std::string("{\"question\": 1}\n") + "\n" + "{\"question\": 0}\r\n" + "this is not json\n" +
                            "   \t \n" + std::string(1000, '[') + "\n" + "{\"automata_text\": \"\xFF\"}\n" +
                            "{\"question\": 2}";
  const std::string expected =
      kNoProperty + kNoQuestion +
      "{\"error_message\":\"Error: Line 4 is not a usable request: The input is not valid JSON: parse error at line "
      "1, column 2: syntax error while parsing value - invalid literal; last read: 'th'\"}\n"
      "{\"error_message\":\"Error: Line 6 is not a usable request: The input is nested too deeply (more than 64 "
      "levels).\"}\n"
      "{\"error_message\":\"Error: Line 7 is not a usable request: The line is not UTF-8 text.\"}\n" +
      kNoProperty;
  test_support::TempFolder folder;
  const std::string file = folder.write("requests.jsonl", batch);
  // A batch from standard input and from a file must give identical output. An empty batch writes
  // nothing and exits 0, and so does a dumped batch, which skips its blank line.
  expectRuns({
      {"from standard input", {"--batch", "-"}, batch, expected, 1, ""},
      {"from a file", {"--batch", file}, "", expected, 1, ""},
      {"dumped",
       {"--batch", "-", "--dump-request"},
       "{\"question\": 1}\n\n{\"s_int\": 2}\n",
       "{\"question\":1}\n{\"s_int\":2}\n",
       0,
       ""},
      {"empty", {"--batch", "-"}, "", "", 0, ""},
      {"missing file",
       {"--batch", folder.path("none.jsonl")},
       "",
       "",
       2,
       "Error: The file '" + folder.path("none.jsonl") + "' could not be opened.\n"},
  });
}

TEST(Program, HelpAndVersion) {
  const ProgramRun help = runProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // Only the start and one example line of the help are fixed, so the rest of the text can change
  // freely.
  EXPECT_EQ(help.out.rfind("Usage: vandrel", 0), 0u);
  EXPECT_NE(help.out.find("vandrel --question satisfaction --property fixed"), std::string::npos);
  const ProgramRun version = runProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("vandrel ", 0), 0u);
}

// The real answers, once the question handlers give them.

const std::string kPlaceholder = "This question is not answered yet.";

// Each EndToEnd test calls this probe, so each starts one extra process before its own runs.
bool handlersAnswer() {
  const ProgramRun probe = runProgram({"--question", "satisfaction", "--property", "fixed", "--automaton", "a"});
  return probe.out.find(kPlaceholder) == std::string::npos;
}

// `GTEST_SKIP` returns only from the function it appears in, so this must be a macro used directly
// in a test body, not a helper function.
#define SKIP_UNTIL_HANDLERS_ANSWER() \
  if (!handlersAnswer()) GTEST_SKIP() << "the question handlers are not in yet"

TEST(EndToEnd, SatisfactionAnswers) {
  SKIP_UNTIL_HANDLERS_ANSWER();
  expectRuns({
      {"prefix code",
       {"--question", "satisfaction", "--property", "fixed", "--fixed", "prefix", "--automaton", "0+10+110"},
       "",
       "{\"result\":\"YES, the language satisfies the property\",\"proof\":\"\",\"isSatisfied\":true}\n",
       0,
       ""},
      {"no automaton",
       {"-"},
       R"({"question": 1, "property_type": 1, "fixed_type": 1})",
       "{\"error_message\":\"Please provide an automaton file.\"}\n",
       1,
       ""},
  });
  // The witness words are not fixed, so only the start and the end of the answer are checked.
  const ProgramRun notPrefix =
      runProgram({"--question", "satisfaction", "--property", "fixed", "--fixed", "prefix", "--automaton", "0+01"});
  EXPECT_EQ(notPrefix.status, 0);
  EXPECT_EQ(notPrefix.out.rfind("{\"result\":\"NO, the language does not satisfy the property\","
                                "\"proof\":\"Witness: The words '",
                                0),
            0u)
      << notPrefix.out;
  EXPECT_NE(notPrefix.out.find("\"isSatisfied\":false}\n"), std::string::npos) << notPrefix.out;
}

TEST(EndToEnd, ConstructionAndABatchOfAnswers) {
  SKIP_UNTIL_HANDLERS_ANSWER();
  const ProgramRun block =
      runProgram({"-"}, R"({"question": 3, "property_type": 1, "s_int": 2, "n_int": 5, "l_int": 3})");
  EXPECT_EQ(block.status, 0);
  const nlohmann::json answer = nlohmann::json::parse(block.out);
  // `ASSERT` stops here, so the `at` below is reached only when `result` is the one field. With
  // `s_int` 2, `n_int` 5 and `l_int` 3 the set must hold five binary words of length 3.
  ASSERT_EQ(answer.size(), 1u) << block.out;  // a construction answers with `result` alone
  // One word per line, in no fixed order.
  const std::string result = answer.at("result").get<std::string>();
  std::set<std::string> words;
  std::istringstream lines(result);
  // `getline` drops the final line break without giving an empty word, so the set holds only real
  // words.
  for (std::string word; std::getline(lines, word);) words.insert(word);
  EXPECT_EQ(words, (std::set<std::string>{"000", "100", "010", "110", "001"}));
  EXPECT_EQ(result.back(), '\n');

  const ProgramRun batch =
      runProgram({"--batch", "-"},
                 "{\"question\": 3, \"property_type\": 1, \"s_int\": 2, \"n_int\": 1, \"l_int\": 2}\n"
                 "{\"question\": 1, \"property_type\": 1, \"fixed_type\": 1, \"automata_text\": \"a\"}\n");
  // A batch writes its answers in line order: the one-word construction first, then the
  // satisfaction answer.
  EXPECT_EQ(batch.status, 0);
  EXPECT_EQ(batch.out,
            "{\"result\":\"00\\n\"}\n"
            "{\"result\":\"YES, the language satisfies the property\",\"proof\":\"\",\"isSatisfied\":true}\n");
}

TEST(EndToEnd, NumberFieldsMayBeDigitTexts) {
  SKIP_UNTIL_HANDLERS_ANSWER();
  // Every number field here is given as a digit text and must be answered the same as the plain
  // number.
  const ProgramRun run = runProgram(
      {"-"},
      R"({"question": "1", "property_type": "1", "fixed_type": "1", "automata_text": "0+10", "time_limit": "30"})");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "{\"result\":\"YES, the language satisfies the property\",\"proof\":\"\",\"isSatisfied\":true}\n");
}

TEST(EndToEnd, MemoryLimitHoldsForEveryRequestOfABatch) {
  SKIP_UNTIL_HANDLERS_ANSWER();
  // One byte: the sampler's table of the first line cannot be held, under a
  // time limit or without one; the batch goes on to the refusal of the last line.
  const std::string approximate =
      R"({"question": 4, "property_type": 1, "fixed_type": 1, "automata_text": "0+10+11", "epsilon": 0.01, )"
      R"("dirichletT": 2.001, "displacement": 1)";
  // A one-byte limit is applied to each line separately, with and without a time limit. The third
  // line is still read and refused for its missing automaton, so the batch exits 1.
  const ProgramRun batch = runProgram({"--memory-limit", "1", "--batch", "-"},
                                      approximate + "}\n" + approximate + R"(, "time_limit": 30})" + "\n" +
                                          R"({"question": 1, "property_type": 1, "fixed_type": 1})" + "\n");
  EXPECT_EQ(batch.status, 1);
  const std::string noMemory = "{\"error_message\":\"There is not enough memory to answer this request.\"}\n";
  EXPECT_EQ(batch.out, noMemory + noMemory + "{\"error_message\":\"Please provide an automaton file.\"}\n");

  // The suffix `G` sets a large budget; with it the same request is answered.
  const ProgramRun generous = runProgram({"--memory-limit", "1G", "-"}, approximate + "}");
  EXPECT_EQ(generous.out,
            "{\"result\":\"Yes, the language is approximately maximal with respect to the property.\","
            "\"proof\":\"\"}\n");
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines `__SANITIZE_ADDRESS__`, while Clang reports the sanitizer through `__has_feature`.
// The nested `#if` keeps preprocessors without `__has_feature` from ever reaching the call.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Every binary word of length 16: as an Orvex trie, in Grail form and typed
// as a list, a few megabytes each, which the reader turns into far more.
std::vector<std::pair<std::string, std::string>> largeAutomatonTexts() {
  // The states form a complete binary tree numbered as a heap. Internal state s moves on `0` to
  // 2s+1 and on `1` to 2s+2; for example, state 0 goes to 1 and 2.
  std::string trie = "@NFA";
  std::string grail = "(START) |- 0\n";
  std::string list;
  std::string transitions;
  // `(1u << 16) - 1` = 65535 internal states, numbered 0 to 65534, each with two transitions.
  for (std::uint32_t state = 0; state < (1u << 16) - 1; ++state) {
    for (std::uint32_t bit = 0; bit < 2; ++bit) {
      transitions += std::to_string(state) + ' ' + char('0' + bit) + ' ' + std::to_string(2 * state + 1 + bit) + '\n';
    }
  }
  for (std::uint32_t word = 0; word < (1u << 16); ++word) {
    // Following a word's 16 bits from the root, most significant first, ends at leaf 65535 + word.
    // The list below spells each word in the same bit order, so all three forms hold the same
    // words.
    const std::string leaf = std::to_string((1u << 16) - 1 + word);
    trie += ' ' + leaf;
    grail += leaf + " -| (FINAL)\n";
    if (word > 0) list += '+';
    for (int k = 15; k >= 0; --k) list += char('0' + ((word >> k) & 1));
  }
  return {{"trie", trie + " * 0\n" + transitions}, {"grail", grail + transitions}, {"list", list}};
}

// All three forms must be refused at 4M and answered at 1G. The answer is YES because words that
// all have the same length form a prefix code.
TEST(EndToEnd, MemoryLimitCoversReadingAndBuildingTheAutomaton) {
  // Refused at a small budget without ever holding much more, answered at a large one.
  SKIP_UNTIL_HANDLERS_ANSWER();
  test_support::TempFolder folder;
  const std::string noMemory = "{\"error_message\":\"There is not enough memory to answer this request.\"}\n";
  for (const auto& [form, text] : largeAutomatonTexts()) {
    SCOPED_TRACE(form);
    const std::string file = folder.write(form + ".txt", text);
    // The lambda captures `file` by reference, which stays valid for the whole loop body.
    const auto request = [&](const char* timeLimit, const char* memoryLimit) {
      return std::vector<std::string>{"--question",  "satisfaction", "--property",     "fixed",    "--fixed",
                                      "prefix",      "--automaton",  file,             "--time-limit", timeLimit,
                                      "--memory-limit", memoryLimit};
    };
    for (const char* limit : {"0", "30"}) {  // the reading counts under a time limit and without one
      const ProgramRun refused = runProgram(request(limit, "4M"));
      EXPECT_EQ(refused.status, 1);
      EXPECT_EQ(refused.out, noMemory);
      // The budget holds for the whole process, within a fixed margin (the
      // program itself, its input and the allocator's slack); a sanitized
      // program keeps freed memory aside and has shadow memory besides.
      if (!kSanitized) {
        // The bound is (4 + 64) * 1024 = 69632 KiB: the 4M budget plus a 64 MiB margin, compared
        // with the peak resident memory.
        EXPECT_LT(refused.peakKiB, (4 + 64) * 1024);
      }
    }
    EXPECT_EQ(runProgram(request("30", "1G")).out,
              "{\"result\":\"YES, the language satisfies the property\",\"proof\":\"\",\"isSatisfied\":true}\n");
  }
}

// With `--jobs 1` the expected lines are written out in full. Runs with 2 and 4 jobs must then
// match that run byte for byte, including the order of the warnings and errors on standard error.
TEST(EndToEnd, ABatchInParallelAnswersLikeOneJobEvenPastATimeout) {
  SKIP_UNTIL_HANDLERS_ANSWER();
  // Line 2 cannot be built in a tenth of a second; the lines after it end
  // before it under --jobs 2 and must still be written after it.
  const std::string timesOut =
      R"({"question": 3, "property_type": 1, "fixed_type": 4, "s_int": 2, "n_int": 20000, "l_int": 50, )"
      R"("time_limit": 0.1})";
  const std::string prefixCode = R"({"question": 1, "property_type": 1, "fixed_type": 1, "automata_text": "0+10"})";
  const std::string batch = prefixCode + "\n" + timesOut + "\n" + R"({"question": 1, "colour": 2})" + "\nnot json\n" +
                            R"({"question": 7, "property_type": 1})" + "\n" + prefixCode + "\n";
  const std::string yes =
      "{\"result\":\"YES, the language satisfies the property\",\"proof\":\"\",\"isSatisfied\":true}\n";
  const ProgramRun one = runProgram({"--batch", "-", "--jobs", "1"}, batch);
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.out, yes + "{\"error_message\":\"The function timed out.\"}\n" + kNoProperty +
                         "{\"error_message\":\"Error: Line 4 is not a usable request: The input is not valid JSON: "
                         "parse error at line 1, column 2: syntax error while parsing value - invalid literal; last "
                         "read: 'no'\"}\n{}\n" +
                         yes);
  EXPECT_EQ(one.err,
            "Warning: line 3: the field \"colour\" is not a request field and is ignored.\n"
            "Error: line 5: The request got no answer: its question must be 1, 2, 3 or 4.\n");
  for (const char* jobs : {"2", "4"}) {
    SCOPED_TRACE(jobs);
    const ProgramRun many = runProgram({"--batch", "-", "--jobs", jobs}, batch);
    EXPECT_EQ(many.status, one.status);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
  }
  // When every line is answered the batch exits 0. This run also uses the `--jobs=3` form of the
  // option.
  const ProgramRun answered = runProgram({"--jobs=3", "--batch", "-"}, prefixCode + "\n" + prefixCode + "\n");
  EXPECT_EQ(answered.status, 0);
  EXPECT_EQ(answered.out, yes + yes);
}

}  // namespace
}  // namespace vandrel::cli
