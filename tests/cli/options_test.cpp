// Tests of the command line: the modes it selects, how each request option
// fills the record (every field, in the window's order), and its refusals.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/temp_folder.h"
#include "cli/text_input.h"
#include "cli/unusable_input.h"
#include "requests/catalogue.h"

namespace vandrel::cli {
namespace {

using Args = std::vector<std::string>;

// The record the window sends before any panel is touched.
RequestRecord windowStartRecord() {
  // Thirteen fields in this order. S, N and L start unset, time_limit is the real 60.0, and the
  // numeric fields are integers or reals as shown, which matters because == compares kinds and
  // order.
  return RequestRecord{{"question", std::int64_t{0}},
                       {"automata_text", std::string()},
                       {"epsilon", 0.01},
                       {"displacement", std::int64_t{1}},
                       {"dirichletT", 2.001},
                       {"property_type", std::int64_t{0}},
                       {"s_int", std::monostate{}},
                       {"n_int", std::monostate{}},
                       {"l_int", std::monostate{}},
                       {"fixed_type", std::int64_t{1}},
                       {"theta_text", std::string()},
                       {"transducer_text", std::string()},
                       {"time_limit", 60.0}};
}

// Every case using this helper gives only request options, so the mode must be Options.
RequestRecord requestOf(const Args& args) {
  const CommandLine line = parseCommandLine(args);
  EXPECT_EQ(line.mode, Mode::Options);
  return line.request;
}

// Setting only the question must leave the other twelve fields at their starting values and in
// their starting positions.
TEST(Options, UnsetFieldsTakeTheWindowsStartingValuesInItsOrder) {
  RequestRecord expected = windowStartRecord();
  expected.set(field::question, std::int64_t{1});
  EXPECT_EQ(requestOf({"--question", "satisfaction"}), expected);  // == compares the order too
}

// Every word in the catalogue's three tables must map to the number the catalogue gives it, so new
// entries are checked without changing this test.
TEST(Options, EveryCatalogueWordGivesItsNumber) {
  using namespace catalogue;
  for (const QuestionEntry& entry : kQuestions) {
    EXPECT_EQ(requestOf({"--question", std::string(entry.word)}).integer(field::question), number(entry.question));
  }
  for (const PropertyEntry& entry : kProperties) {
    EXPECT_EQ(requestOf({"--property", std::string(entry.word)}).integer(field::property_type),
              number(entry.property));
  }
  for (const FixedEntry& entry : kFixedKinds) {
    EXPECT_EQ(requestOf({"--fixed", std::string(entry.word)}).integer(field::fixed_type), number(entry.fixed));
  }
}

TEST(Options, EachOptionFillsItsField) {
  struct Case {
    Args args;
    std::string_view field;
    Value value;
  };
  // Words match regardless of case, and a plain digit is accepted for --question. Text options
  // trim surrounding whitespace. Whole numbers allow a leading + and spaces, pass negatives
  // through, and clamp values beyond 64 bits to the maximum. Epsilon "1" is stored as the real
  // 1.0. A zero or negative time limit becomes unset. The "=" form splits at the first "=" only,
  // and a repeated option keeps its last value.
  const Case cases[] = {
      {{"--question", "satisfaction"}, field::question, std::int64_t{1}},
      {{"--question", "Maximality"}, field::question, std::int64_t{2}},
      {{"--question", "CONSTRUCTION"}, field::question, std::int64_t{3}},
      {{"--question", "approximate"}, field::question, std::int64_t{4}},
      {{"--question", "3"}, field::question, std::int64_t{3}},
      {{"--property", "fixed"}, field::property_type, std::int64_t{1}},
      {{"--property", "trajectory"}, field::property_type, std::int64_t{2}},
      {{"--property", "detection"}, field::property_type, std::int64_t{3}},
      {{"--property", "correction"}, field::property_type, std::int64_t{4}},
      {{"--property", "theta"}, field::property_type, std::int64_t{5}},
      {{"--fixed", "prefix"}, field::fixed_type, std::int64_t{1}},
      {{"--fixed", "suffix"}, field::fixed_type, std::int64_t{2}},
      {{"--fixed", "bifix"}, field::fixed_type, std::int64_t{3}},
      {{"--fixed", "infix"}, field::fixed_type, std::int64_t{4}},
      {{"--fixed", "outfix"}, field::fixed_type, std::int64_t{5}},
      {{"--fixed", "code"}, field::fixed_type, std::int64_t{6}},
      {{"--fixed", "HyperCode"}, field::fixed_type, std::int64_t{7}},
      {{"--automaton", "  (0+1)*0 \n"}, field::automata_text, std::string("(0+1)*0")},
      {{"--transducer", "1*0*"}, field::transducer_text, std::string("1*0*")},
      {{"--theta", "@Theta\na t\nc g\n"}, field::theta_text, std::string("@Theta\na t\nc g")},
      {{"-S", "3"}, field::s_int, std::int64_t{3}},
      {{"-N", "+40"}, field::n_int, std::int64_t{40}},
      {{"-L", " 7 "}, field::l_int, std::int64_t{7}},
      {{"-L", "-2"}, field::l_int, std::int64_t{-2}},  // ranges are the handlers' to judge
      {{"-N", "99999999999999999999"}, field::n_int, std::numeric_limits<std::int64_t>::max()},
      {{"--epsilon", "0.5"}, field::epsilon, 0.5},
      {{"--epsilon", "1"}, field::epsilon, 1.0},
      {{"--t", ".5e1"}, field::dirichletT, 5.0},
      {{"--displacement", "0"}, field::displacement, std::int64_t{0}},
      {{"--time-limit", "0.5"}, field::time_limit, 0.5},
      {{"--time-limit", "0"}, field::time_limit, std::monostate{}},  // as in the window: no limit
      {{"--time-limit", "-5"}, field::time_limit, std::monostate{}},
      {{"--question=construction"}, field::question, std::int64_t{3}},
      {{"--automaton=a=b"}, field::automata_text, std::string("a=b")},
      {{"-S=4"}, field::s_int, std::int64_t{4}},
      {{"-S", "2", "-S", "5"}, field::s_int, std::int64_t{5}},  // the later option wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const RequestRecord request = requestOf(c.args);
    // Whichever option is given, the record always carries all thirteen fields.
    ASSERT_EQ(request.size(), 13u);
    EXPECT_EQ(*request.find(c.field), c.value);
  }
}

// A value naming an existing file is replaced by the file's contents. Leading and trailing blank
// lines are dropped and CRLF becomes LF, so "\n@NFA 1 * 0\r\n0 a 1\n\n" becomes "@NFA 1 * 0\n0 a
// 1".
TEST(Options, TextOptionsReadAFileWhenOneOfThatNameExists) {
  test_support::TempFolder folder;
  const std::string automaton = folder.write("aut.txt", "\n@NFA 1 * 0\r\n0 a 1\n\n");
  const std::string transducer = folder.write("traj.txt", "1*0*");
  const RequestRecord request = requestOf({"--automaton", automaton, "--transducer", transducer});
  EXPECT_EQ(request.text(field::automata_text), "@NFA 1 * 0\n0 a 1");  // lines end as in the window
  EXPECT_EQ(request.text(field::transducer_text), "1*0*");
  // A name of no file is the text itself.
  EXPECT_EQ(requestOf({"--automaton", folder.path("nothing.txt")}).text(field::automata_text),
            folder.path("nothing.txt"));
}

TEST(Options, RefusesFilesThatAreNotText) {
  test_support::TempFolder folder;
  // Three files are refused as not text: one holding a NUL byte, one starting with \xFF\xFE and
  // holding NULs, and one ending in a lone \xC3 lead byte.
  for (const std::string& bytes :
       {std::string("@NFA 0\0", 7), std::string("\xFF\xFE@\0N\0", 6), std::string("a\xC3")}) {
    const std::string path = folder.write("binary", bytes);
    try {
      parseCommandLine({"--automaton", path});
      ADD_FAILURE() << "accepted";
    } catch (const UnusableInput& unusable) {
      // The refusal names the file in parentheses after a fixed phrase.
      EXPECT_EQ(std::string(unusable.what()), "Not a text file. (" + path + ")");
    }
  }
  // A folder's name exists, yet it is refused rather than taken as the text itself.
  EXPECT_THROW(parseCommandLine({"--theta", folder.root().string()}), UnusableInput);  // a folder
}

// One positional argument selects Single mode with that source, "-" included. --batch with a value
// selects Batch, and --help or -h selects Help even after request options. --dump-request is a
// flag that works with a request file and with request options.
TEST(Options, SelectsTheMode) {
  EXPECT_EQ(parseCommandLine({"request.json"}).mode, Mode::Single);
  EXPECT_EQ(parseCommandLine({"request.json"}).source, "request.json");
  EXPECT_EQ(parseCommandLine({"-"}).source, "-");
  EXPECT_EQ(parseCommandLine({"--batch", "-"}).mode, Mode::Batch);
  EXPECT_EQ(parseCommandLine({"--batch=requests.jsonl"}).source, "requests.jsonl");
  EXPECT_EQ(parseCommandLine({"--help"}).mode, Mode::Help);
  EXPECT_EQ(parseCommandLine({"-h"}).mode, Mode::Help);
  EXPECT_EQ(parseCommandLine({"--question", "1", "--help"}).mode, Mode::Help);
  EXPECT_EQ(parseCommandLine({"--version"}).mode, Mode::Version);
  EXPECT_TRUE(parseCommandLine({"-", "--dump-request"}).dumpRequest);
  EXPECT_FALSE(parseCommandLine({"-"}).dumpRequest);
  EXPECT_TRUE(parseCommandLine({"--dump-request", "--question", "1"}).dumpRequest);
}

TEST(Options, MemoryLimitGoesWithEveryMode) {
  struct Case {
    Args args;
    Mode mode;
    std::optional<std::size_t> limit;
  };
  // The memory limit is accepted in every mode and in any position. Surrounding spaces are trimmed
  // and K, M and G multiply by powers of 1024, so "2k" is 2048 and "512M" is 512 << 20. A
  // lowercase suffix is accepted, and the last limit given wins.
  const Case cases[] = {
      {{"-"}, Mode::Single, std::nullopt},
      {{"--memory-limit", "1000", "-"}, Mode::Single, 1000},
      {{"--batch", "-", "--memory-limit=2k"}, Mode::Batch, 2048},
      {{"--memory-limit", " 512M ", "--question", "1"}, Mode::Options, std::size_t{512} << 20},
      {{"--memory-limit", "3G", "--memory-limit", "1G", "-"}, Mode::Single, std::size_t{1} << 30},  // the last wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.memoryLimit, c.limit);
  }
}

// inputLimit takes the parsed line and the memory allowed per request. Without --max-input it is a
// quarter of that memory but never below MAX_INPUT_BYTES: 4096 MiB gives 1024 MiB, while 100 MiB
// falls back to MAX_INPUT_BYTES. --max-input is used exactly as given, whether lower or higher.
TEST(Options, InputLimitFollowsTheMemoryLimitOrMaxInput) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  struct Case {
    Args args;
    std::size_t memoryPerRequest;
    std::size_t limit;
  };
  const Case cases[] = {
      {{"-"}, 100 * kMiB, MAX_INPUT_BYTES},                          // never below the old bound
      {{"-"}, 4096 * kMiB, 1024 * kMiB},                             // a quarter of the budget
      {{"--max-input", "1000", "-"}, 4096 * kMiB, 1000},             // as given, even below
      {{"--max-input=3G", "--question", "1"}, 100 * kMiB, 3072 * kMiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(inputLimit(parseCommandLine(c.args), c.memoryPerRequest), c.limit);
  }
}

// The limit applies while the file is read, even when --max-input comes after --automaton. A file
// of exactly 2000 bytes passes a limit of 2000. "1K" is 1024 bytes, so the same file is refused
// with a message naming the path and the limit in bytes.
TEST(Options, AnAutomatonFileOverTheInputLimitIsRefusedWhereverTheLimitIsGiven) {
  test_support::TempFolder folder;
  const std::string path = folder.write("words.txt", std::string(2000, '0'));
  EXPECT_EQ(parseCommandLine({"--question", "1", "--automaton", path, "--max-input", "2000"})
                .request.text("automata_text")
                ->size(),
            2000u);
  try {
    parseCommandLine({"--question", "1", "--automaton", path, "--max-input", "1K"});
    FAIL() << "a file over the input limit was read";
  } catch (const UnusableInput& unusable) {
    EXPECT_EQ(std::string(unusable.what()), "The file '" + path + "' is too large (more than 1024 bytes).");
  }
}

TEST(Options, JobsGoWithABatch) {
  struct Case {
    Args args;
    std::optional<std::size_t> jobs;
  };
  // Without --jobs the value stays unset. --jobs may come before or after --batch, its value is
  // trimmed, and the last value wins.
  const Case cases[] = {
      {{"--batch", "-"}, std::nullopt},
      {{"--batch", "-", "--jobs", "1"}, 1},
      {{"--jobs= 8 ", "--batch", "-"}, 8},
      {{"--jobs", "3", "--batch", "-", "--jobs", "1024"}, 1024},  // the last wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.mode, Mode::Batch);
    EXPECT_EQ(line.jobs, c.jobs);
  }
}

TEST(Options, RefusesBadOptionsWithAClearMessage) {
  struct Case {
    Args args;
    std::string message;
  };
  // Usage errors end with the pointer to --help, while value errors name the option and quote the
  // value. A file and --batch each exclude request options, with the same message. Whole numbers
  // refuse decimals, empty text, doubled signs and exponents. Finite numbers refuse commas, nan,
  // inf and overflow. Quoted values longer than 60 characters are cut to 60 followed by "...".
  const Case cases[] = {
      {{}, "No request given. See 'vandrel --help'."},
      {{"--dump-request"}, "No request given. See 'vandrel --help'."},
      {{"--bogus"}, "Unknown option '--bogus'. See 'vandrel --help'."},
      {{"-x", "1"}, "Unknown option '-x'. See 'vandrel --help'."},
      {{"--question"}, "--question needs a value. See 'vandrel --help'."},
      {{"--help=yes"}, "--help takes no value. See 'vandrel --help'."},
      {{"a.json", "b.json"}, "Only one request file may be given. See 'vandrel --help'."},
      {{"a.json", "--batch", "b.jsonl"}, "Give either one request file or --batch, not both. See 'vandrel --help'."},
      {{"a.json", "--question", "1"},
       "Request options cannot be combined with a JSON request file. See 'vandrel --help'."},
      {{"--batch", "-", "-S", "2"},
       "Request options cannot be combined with a JSON request file. See 'vandrel --help'."},
      {{"--question", "sat"},
       "--question must be one of satisfaction, maximality, construction, approximate (got 'sat')."},
      {{"--question", "0"}, "--question must be one of satisfaction, maximality, construction, approximate (got '0')."},
      {{"--property", "6"}, "--property must be one of fixed, trajectory, detection, correction, theta (got '6')."},
      {{"--fixed", "udcode"},
       "--fixed must be one of prefix, suffix, bifix, infix, outfix, code, hypercode (got 'udcode')."},
      {{"-S", "3.0"}, "-S needs a whole number (got '3.0')."},
      {{"-N", ""}, "-N needs a whole number (got '')."},
      {{"-L", "+-1"}, "-L needs a whole number (got '+-1')."},
      {{"--displacement", "1e3"}, "--displacement needs a whole number (got '1e3')."},
      {{"--epsilon", "0,01"}, "--epsilon needs a finite number (got '0,01')."},
      {{"--epsilon", "nan"}, "--epsilon needs a finite number (got 'nan')."},
      {{"--t", "inf"}, "--t needs a finite number (got 'inf')."},
      {{"--time-limit", "1e999"}, "--time-limit needs a finite number (got '1e999')."},
      {{"--time-limit", "soon"}, "--time-limit needs a finite number (got 'soon')."},
      {{"-S", std::string(100, '9') + "x"},
       "-S needs a whole number (got '" + std::string(60, '9') + "...')."},  // long values are cut
      {{"--automaton", "a\xFF"}, "The text given to --automaton is not UTF-8 text."},
      {{"--memory-limit"}, "--memory-limit needs a value. See 'vandrel --help'."},
      {{"--memory-limit", "0", "-"},
       "--memory-limit needs a positive number of bytes, optionally followed by K, M or G (got '0')."},
      {{"--memory-limit", "M", "-"},
       "--memory-limit needs a positive number of bytes, optionally followed by K, M or G (got 'M')."},
      {{"--memory-limit", "-5K", "-"},
       "--memory-limit needs a positive number of bytes, optionally followed by K, M or G (got '-5K')."},
      {{"--memory-limit", "1.5G", "-"},
       "--memory-limit needs a positive number of bytes, optionally followed by K, M or G (got '1.5G')."},
      {{"--memory-limit", "2T", "-"},
       "--memory-limit needs a positive number of bytes, optionally followed by K, M or G (got '2T')."},
      {{"--memory-limit", "99999999999999999999", "-"}, "--memory-limit is too large (got '99999999999999999999')."},
      {{"--memory-limit", "99999999999G", "-"}, "--memory-limit is too large (got '99999999999G')."},
      {{"--batch", "-", "--jobs"}, "--jobs needs a value. See 'vandrel --help'."},
      {{"--batch", "-", "--jobs", "0"}, "--jobs needs a whole number from 1 to 1024 (got '0')."},
      {{"--batch", "-", "--jobs", "-2"}, "--jobs needs a whole number from 1 to 1024 (got '-2')."},
      {{"--batch", "-", "--jobs", "1025"}, "--jobs needs a whole number from 1 to 1024 (got '1025')."},
      {{"--batch", "-", "--jobs", "2.5"}, "--jobs needs a whole number from 1 to 1024 (got '2.5')."},
      {{"--batch", "-", "--jobs", "all"}, "--jobs needs a whole number from 1 to 1024 (got 'all')."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    try {
      parseCommandLine(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const UnusableInput& unusable) {
      // Unlike the JSON refusals, these messages are compared whole.
      EXPECT_EQ(std::string(unusable.what()), c.message);
    }
  }
}

TEST(Options, HelpExplainsEveryOptionWithAnExample) {
  const std::string help = helpText();
  // "--t " keeps its trailing space so that "--time-limit" and "--transducer" cannot satisfy it.
  for (const char* option : {"--batch", "--question", "--property", "--fixed", "--automaton", "--transducer", "--theta",
                             "-S", "-N", "-L", "--epsilon", "--t ", "--displacement", "--time-limit", "--memory-limit",
                             "--jobs", "--dump-request",
                             "--version", "Exit status", "Example"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // The help text must end with a newline, and the version text must begin with "vandrel ".
  EXPECT_EQ(help.back(), '\n');
  EXPECT_EQ(versionText().rfind("vandrel ", 0), 0u);
}

}  // namespace
}  // namespace vandrel::cli
