// Command-line options. Arguments are read left to right; an option's value is
// the next argument or follows "=" ("--question=satisfaction"). A later
// request option replaces an earlier one, as in most shells' tools. Text
// options take a file name when the argument names an existing file and the
// text itself otherwise; both are trimmed like the window's text areas.
// Tested by tests/cli/options_test.cpp and tests/cli/program_test.cpp.
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/text_input.h"
#include "cli/unusable_input.h"
#include "requests/catalogue.h"
#include "requests/handlers.h"

#ifndef VANDREL_VERSION
// When the build does not define VANDREL_VERSION, versionText prints "vandrel unknown".
#define VANDREL_VERSION "unknown"
#endif

namespace vandrel::cli {

namespace {

// A named entry of a drop-down list and its number in the request.
struct Choice {
  std::string_view name;  // lower case, as typed on the command line
  std::int64_t number;    // the value the request record carries
};

// The command-line words of a catalogue table and their numbers.
template <typename Entry, typename Kind, std::size_t N>
std::vector<Choice> choicesOf(const Entry (&entries)[N], Kind Entry::*kind) {
  // The list follows the catalogue table's order, so choiceNames and the "must be one of" message
  // list the words in that order. Each number is catalogue::number applied to the entry's kind
  // member.
  std::vector<Choice> choices;
  for (const Entry& entry : entries) choices.push_back({entry.word, catalogue::number(entry.*kind)});
  return choices;
}

const std::vector<Choice>& questionChoices() {
  // A function-local static is built once, on first use, with thread-safe initialisation.
  // choiceNumber matches against it and quotes it back in its messages.
  static const std::vector<Choice> choices = choicesOf(catalogue::kQuestions, &catalogue::QuestionEntry::question);
  return choices;
}

const std::vector<Choice>& propertyChoices() {
  static const std::vector<Choice> choices = choicesOf(catalogue::kProperties, &catalogue::PropertyEntry::property);
  return choices;
}

const std::vector<Choice>& fixedChoices() {
  static const std::vector<Choice> choices = choicesOf(catalogue::kFixedKinds, &catalogue::FixedEntry::fixed);
  return choices;
}

// Longest piece of a user's argument quoted back in a message.
constexpr std::size_t kMaxQuotedArgument = 60;

// A 70-byte argument comes back as its first 60 bytes, then "...", all inside single quotes.
// Arguments of 60 bytes or fewer are quoted whole.
std::string quotedArgument(std::string_view value) {
  if (value.size() <= kMaxQuotedArgument) return "'" + std::string(value) + "'";
  return "'" + std::string(value.substr(0, kMaxQuotedArgument)) + "...'";
}

// Only ASCII A to Z are folded. Every other byte, including those of multi-byte UTF-8, passes
// through unchanged, so only ASCII names match case-insensitively.
std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
  return lower;
}

// The number text without blanks around and without one leading "+"; nullopt
// when nothing is left or a second sign follows the "+".
std::optional<std::string> numberChars(std::string_view value) {
  // std::from_chars rejects a leading '+', so it is stripped here. A leading '-' stays for
  // from_chars to read. "+5" gives "5", "+-5" and "++5" give nullopt, and "-5" is left as it is.
  std::string chars = trimmed(value);
  if (!chars.empty() && chars.front() == '+') {
    chars.erase(0, 1);
    if (!chars.empty() && (chars.front() == '+' || chars.front() == '-')) return std::nullopt;
  }
  if (chars.empty()) return std::nullopt;
  return chars;
}

// A whole number; values beyond 64 bits are clamped, as the window's entries do.
std::int64_t wholeNumber(std::string_view option, std::string_view value) {
  // "12" gives 12. "99999999999999999999" overflows with every character consumed, so it gives the
  // int64 maximum; with a leading '-' it gives the minimum. "12abc", "" and "+" throw.
  const std::optional<std::string> chars = numberChars(value);
  std::int64_t number = 0;
  if (chars) {
    const char* end = chars->data() + chars->size();
    const auto [stop, status] = std::from_chars(chars->data(), end, number);
    // Clamping needs stop == end, so an overflowing number followed by other characters still
    // throws instead of being clamped.
    if (stop == end && status == std::errc::result_out_of_range) {
      return chars->front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                   : std::numeric_limits<std::int64_t>::max();
    }
    if (stop == end && status == std::errc()) return number;
  }
  throw UnusableInput(std::string(option) + " needs a whole number (got " + quotedArgument(value) + ").");
}

// A finite real written with a full stop ("2.001", ".5", "1e-3").
double realNumber(std::string_view option, std::string_view value) {
  const std::optional<std::string> chars = numberChars(value);
  double number = 0;
  if (chars) {
    const char* end = chars->data() + chars->size();
    // The general format reads fixed and scientific forms but not hex, and a decimal comma stops
    // the parse, so it throws. "1e999" is out of range and throws. "inf" and "nan" parse but fail
    // the isfinite check.
    const auto [stop, status] = std::from_chars(chars->data(), end, number, std::chars_format::general);
    if (stop == end && status == std::errc() && std::isfinite(number)) return number;
  }
  throw UnusableInput(std::string(option) + " needs a finite number (got " + quotedArgument(value) + ").");
}

// Bytes per unit of a --memory-limit suffix; 0 for a character that is none.
std::size_t suffixBytes(char suffix) {
  // Letter case is ignored, and each step is a power of 1024: 'k' is 1024 bytes and 'M' is
  // 1048576.
  switch (suffix) {
    case 'k':
    case 'K':
      return std::size_t{1} << 10;
    case 'm':
    case 'M':
      return std::size_t{1} << 20;
    case 'g':
    case 'G':
      return std::size_t{1} << 30;
    default:
      return 0;
  }
}

std::string choiceNames(std::span<const Choice> choices) {
  std::string names;
  // The names are joined with ", " in table order, for example "a, b, c".
  for (const Choice& c : choices) names += (names.empty() ? "" : ", ") + std::string(c.name);
  return names;
}

// A list entry by name (any letter case) or by its number.
std::int64_t choiceNumber(std::string_view option, std::string_view value, std::span<const Choice> choices) {
  // A value matches an entry's lower-case name or the decimal text of its number, so " Prefix "
  // matches "prefix". A number must be written exactly as std::to_string gives it, so "03" or "+3"
  // does not match 3.
  const std::string name = lowerCase(trimmed(value));
  for (const Choice& c : choices) {
    if (name == c.name || name == std::to_string(c.number)) return c.number;
  }
  throw UnusableInput(std::string(option) + " must be one of " + choiceNames(choices) + " (got " +
                      quotedArgument(value) + ").");
}

// The text of a text option: the file's content when the argument names an
// existing file (at most `bound` bytes), else the argument itself; trimmed
// either way.
std::string textArgument(std::string_view option, const std::string& value, std::size_t bound) {
  // The error_code overload keeps exists from throwing. When the check fails, the argument is used
  // as text. An existing file always takes precedence, so a text that happens to equal a file name
  // is read from that file.
  std::error_code failure;
  if (std::filesystem::exists(value, failure)) {
    std::string content = readWholeFile(value, bound);
    if (!isText(content)) throw UnusableInput(std::string(NOT_A_TEXT_FILE) + " (" + value + ")");
    return trimmed(withLineFeeds(std::move(content)));
  }
  if (!isText(value)) throw UnusableInput("The text given to " + std::string(option) + " is not UTF-8 text.");
  return trimmed(value);
}

// Every request field as the window fills it before any panel is touched.
RequestRecord defaultRequest() {
  // The question and property start as None, and S, N and L start as monostate (no value). An
  // options request that lacks --question therefore still carries a question field. The other
  // fields take the catalogue's starting values.
  const catalogue::StartingValues& start = catalogue::kStartingValues;
  RequestRecord record;
  record.set(field::question, catalogue::number(catalogue::Question::None));
  record.set(field::automata_text, std::string());
  record.set(field::epsilon, start.epsilon);
  record.set(field::displacement, start.displacement);
  record.set(field::dirichletT, start.dirichletT);
  record.set(field::property_type, catalogue::number(catalogue::Property::None));
  record.set(field::s_int, std::monostate{});
  record.set(field::n_int, std::monostate{});
  record.set(field::l_int, std::monostate{});
  record.set(field::fixed_type, catalogue::number(start.fixed));
  record.set(field::theta_text, std::string());
  record.set(field::transducer_text, std::string());
  record.set(field::time_limit, start.timeLimitSeconds);
  return record;
}

// A request option: its name and how its value goes into the record.
struct RequestOption {
  std::string_view name;  // as typed, with its dashes
  // Reads the value and sets the option's field; throws UnusableInput when the value is malformed.
  void (*apply)(std::string_view option, const std::string& value, RequestRecord& record);
  // For the options that take a text or a file name instead: the field the text goes to.
  std::string_view textField = {};
};

using Arg = const std::string&;
// Each entry has either apply or a non-empty textField. For the three text options apply is
// nullptr: parseCommandLine checks textField first and never calls apply for them.
const RequestOption kRequestOptions[] = {
    {"--question",
     [](std::string_view o, Arg v, RequestRecord& r) {
       // choiceNumber throws before set is reached, so a bad value leaves the record untouched.
       // The same holds for every numeric entry below.
       r.set(field::question, choiceNumber(o, v, questionChoices()));
     }},
    {"--property",
     [](std::string_view o, Arg v, RequestRecord& r) {
       r.set(field::property_type, choiceNumber(o, v, propertyChoices()));
     }},
    {"--fixed",
     [](std::string_view o, Arg v, RequestRecord& r) { r.set(field::fixed_type, choiceNumber(o, v, fixedChoices())); }},
    {"--automaton", nullptr, field::automata_text},
    {"--transducer", nullptr, field::transducer_text},
    {"--theta", nullptr, field::theta_text},
    {"-S", [](std::string_view o, Arg v, RequestRecord& r) { r.set(field::s_int, wholeNumber(o, v)); }},
    {"-N", [](std::string_view o, Arg v, RequestRecord& r) { r.set(field::n_int, wholeNumber(o, v)); }},
    {"-L", [](std::string_view o, Arg v, RequestRecord& r) { r.set(field::l_int, wholeNumber(o, v)); }},
    {"--epsilon", [](std::string_view o, Arg v, RequestRecord& r) { r.set(field::epsilon, realNumber(o, v)); }},
    {"--t", [](std::string_view o, Arg v, RequestRecord& r) { r.set(field::dirichletT, realNumber(o, v)); }},
    {"--displacement",
     [](std::string_view o, Arg v, RequestRecord& r) { r.set(field::displacement, wholeNumber(o, v)); }},
    // As in the window: a limit of 0 or below means no limit.
    {"--time-limit",
     [](std::string_view o, Arg v, RequestRecord& r) {
       const double limit = realNumber(o, v);
       // "0" and "-5" both store monostate, meaning no limit, while "2.5" stores 2.5. realNumber
       // has already rejected infinity and NaN.
       r.set(field::time_limit, limit > 0 ? Value(limit) : Value(std::monostate{}));
     }},
};

// The search is a linear, exact, case-sensitive match on the name with its dashes. "--Question" is
// unknown, and so is the single-dash "-question".
const RequestOption* findRequestOption(std::string_view name) {
  for (const RequestOption& option : kRequestOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Options of the run rather than of a request: they combine with every mode.
bool isRunOption(std::string_view option) {
  // Of these, --batch is the only one that has neither its own branch in parseCommandLine nor a
  // request option. It therefore falls to the requestOption == nullptr branch.
  return option == "--batch" || option == "--memory-limit" || option == "--max-input" || option == "--jobs" ||
         option == "--draw";
}

bool isFlag(std::string_view option) {
  // A flag never takes a value: "--help=x" throws in parseCommandLine.
  return option == "--help" || option == "-h" || option == "--version" || option == "--dump-request";
}

// The leading space lets this be appended straight after a message's closing full stop.
const std::string kSeeHelp = " See 'vandrel --help'.";

}  // namespace

// "64M" gives unit 2^20 and digits "64", so the result is 67108864. "1 g" is trimmed to "1 g", and
// its digits "1 " stop early, so it is malformed.
std::size_t memorySize(std::string_view option, std::string_view value) {
  const std::string chars = trimmed(value);
  std::size_t unit = 1;
  std::string_view digits(chars);
  // Only the last character is tried as a suffix. "10KB" keeps "10K" as digits, which fail to
  // parse.
  if (!digits.empty() && suffixBytes(digits.back()) != 0) {
    unit = suffixBytes(digits.back());
    digits.remove_suffix(1);
  }
  std::size_t count = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, status] = std::from_chars(digits.data(), end, count);
  // out_of_range still counts as well formed here. An overlong number of digits is then reported
  // as "too large" rather than malformed.
  const bool wellFormed = !digits.empty() && stop == end && status != std::errc::invalid_argument;
  const bool tooLarge =
      status == std::errc::result_out_of_range || count > std::numeric_limits<std::size_t>::max() / unit;
  if (wellFormed && tooLarge) {
    throw UnusableInput(std::string(option) + " is too large (got " + quotedArgument(value) + ").");
  }
  // Order matters: "too large" is reported first. "0K", "K", "", "-1" and "1.5M" fall through to
  // the positive-size message.
  if (!wellFormed || count == 0) {
    throw UnusableInput(std::string(option) +
                        " needs a positive number of bytes, optionally followed by K, M or G (got " +
                        quotedArgument(value) + ").");
  }
  return count * unit;
}

std::size_t inputLimit(const CommandLine& line, std::size_t memoryPerRequest) {
  if (line.maxInput) return *line.maxInput;
  // A 1G per-request limit gives 256M. A 128M limit gives 32M, so MAX_INPUT_BYTES is used whenever
  // it is larger. An explicit --max-input wins unclamped.
  return std::max(MAX_INPUT_BYTES, memoryPerRequest / 4);
}

std::size_t jobCount(std::string_view option, std::string_view value) {
  const std::string chars = trimmed(value);
  std::size_t count = 0;
  const char* end = chars.data() + chars.size();
  const auto [stop, status] = std::from_chars(chars.data(), end, count);
  // Unsigned from_chars reads no sign at all, so "-1" and "+2" fail along with "", "0", "3x" and
  // anything above MAX_JOBS.
  if (chars.empty() || stop != end || status != std::errc() || count == 0 || count > MAX_JOBS) {
    throw UnusableInput(std::string(option) + " needs a whole number from 1 to " + std::to_string(MAX_JOBS) +
                        " (got " + quotedArgument(value) + ").");
  }
  return count;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  RequestRecord request = defaultRequest();
  bool help = false;
  bool version = false;
  bool requestOptions = false;
  std::optional<std::string> batch;
  std::optional<std::string> single;
  std::vector<std::pair<const RequestOption*, std::string>> texts;  // text options and their values

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument, a lone "-" (standard input) and anything not starting with '-' are each
    // taken as the request file. A second one throws, whichever of these forms it takes.
    if (arg == "-" || arg.empty() || arg.front() != '-') {
      if (single) throw UnusableInput("Only one request file may be given." + kSeeHelp);
      single = arg;
      continue;
    }
    std::string option = arg;
    std::optional<std::string> value;
    // The split is at the first '=' only: "--theta=a=b" gives the value "a=b", and "-S=3" works as
    // well as "-S 3".
    if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
      option = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    if (isFlag(option)) {
      if (value) throw UnusableInput(option + " takes no value." + kSeeHelp);
      // Flags only ever switch on, so repeating one changes nothing.
      help = help || option == "--help" || option == "-h";
      version = version || option == "--version";
      line.dumpRequest = line.dumpRequest || option == "--dump-request";
      continue;
    }
    const RequestOption* requestOption = findRequestOption(option);
    // An unknown option is rejected before any value is consumed. Otherwise "--bogus --question x"
    // would swallow the next option.
    if (!isRunOption(option) && requestOption == nullptr) {
      throw UnusableInput("Unknown option " + quotedArgument(option) + "." + kSeeHelp);
    }
    if (!value) {
      if (i + 1 >= args.size()) throw UnusableInput(option + " needs a value." + kSeeHelp);
      // The next argument is taken as the value even when it starts with '-'. This is how "-S -3"
      // passes -3, and how "--theta -" reads a file named "-" if one exists.
      value = args[++i];
    }
    if (option == "--memory-limit") {
      line.memoryLimit = memorySize(option, *value);
    } else if (option == "--max-input") {
      line.maxInput = memorySize(option, *value);
    } else if (option == "--jobs") {
      line.jobs = jobCount(option, *value);
    } else if (option == "--draw") {
      if (value->empty()) throw UnusableInput("--draw needs a file name." + kSeeHelp);
      line.drawFile = *value;
    } else if (requestOption == nullptr) {
      batch = *value;
    } else if (!requestOption->textField.empty()) {
      // Text values are read only after the loop. A --memory-limit or --max-input placed later on
      // the line still sets the bound: "--automaton big.txt --max-input 1G" reads with 1G.
      texts.emplace_back(requestOption, *value);  // read once the input limit is known
      requestOptions = true;
    } else {
      requestOption->apply(option, *value, request);
      requestOptions = true;
    }
  }
  // The bound uses the whole memory limit, or default_memory_limit() when none is given, and is
  // not shared among jobs.
  const std::size_t bound = inputLimit(line, line.memoryLimit.value_or(default_memory_limit()));
  for (const auto& [textOption, value] : texts) {
    // Texts are applied in argument order, so a later --automaton replaces an earlier one.
    request.set(textOption->textField, textArgument(textOption->name, value, bound));
  }

  // Help wins over version, and both skip the conflict checks below. Text arguments were already
  // read above, though, so an unreadable --automaton file throws even alongside --help.
  if (help) {
    line.mode = Mode::Help;
  } else if (version) {
    line.mode = Mode::Version;
  } else if ((single || batch) && requestOptions) {
    throw UnusableInput("Request options cannot be combined with a JSON request file." + kSeeHelp);
  } else if (single && batch) {
    throw UnusableInput("Give either one request file or --batch, not both." + kSeeHelp);
  } else if (batch && line.drawFile) {
    throw UnusableInput("--draw draws the answer to one request, not a batch." + kSeeHelp);
  } else if (single) {
    line.mode = Mode::Single;
    line.source = *single;
  } else if (batch) {
    line.mode = Mode::Batch;
    line.source = *batch;
  } else if (requestOptions) {
    line.mode = Mode::Options;
    line.request = std::move(request);
  } else {
    // --dump-request, --jobs or --draw alone, with no request, end here.
    throw UnusableInput("No request given." + kSeeHelp);
  }
  return line;
}

std::string versionText() { return std::string("vandrel ") + VANDREL_VERSION + "\n"; }

namespace {

constexpr std::size_t kHelpWidth = 80;        // columns of a help line
constexpr std::size_t kHelpTextColumn = 24;  // where an option's description starts

// One option of the help: its name, then the description filled into the
// columns from kHelpTextColumn on, word by word.
std::string helpEntry(std::string_view option, std::string_view description) {
  // The entry starts with two spaces of indent before the option name.
  std::string text = "  " + std::string(option);
  std::size_t lineStart = 0;
  std::size_t column = text.size();
  bool firstWord = true;
  std::size_t at = 0;
  while (at < description.size()) {
    std::size_t end = description.find(' ', at);
    if (end == std::string_view::npos) end = description.size();
    const std::string_view word = description.substr(at, end - at);
    at = end + 1;
    // A word wraps when a space plus the word would pass column 80. A single word longer than 56
    // characters still goes on its own line, past the width.
    if (firstWord || column + 1 + word.size() > kHelpWidth) {
      // A name that ends before column 23 (column + 1 <= 24) gets its first word on the same line.
      // For "  --jobs N" (10 columns), 14 spaces pad it to column 24. A longer name puts the
      // description on the next line.
      if (!firstWord || column + 1 > kHelpTextColumn) {
        text += '\n';
        lineStart = text.size();
      }
      // lineStart marks where the current line begins, so the padding always brings the word to
      // column kHelpTextColumn.
      text.append(kHelpTextColumn - (text.size() - lineStart), ' ');
      firstWord = false;
    } else {
      text += ' ';
    }
    text += word;
    column = text.size() - lineStart;
  }
  // An empty description never enters the loop, giving just "  option\n".
  return text + '\n';
}

// "a, b, c or d", each entry's word followed by its note, if any.
template <typename Entry, std::size_t N>
std::string wordList(const Entry (&entries)[N], std::string (*note)(const Entry&)) {
  std::string list;
  for (std::size_t i = 0; i < N; ++i) {
    // For three entries this gives "a, b or c"; a single entry gives "a" alone.
    if (i > 0) list += i + 1 == N ? " or " : ", ";
    list += std::string(entries[i].word) + note(entries[i]);
  }
  return list;
}

std::string noNote(const catalogue::QuestionEntry&) { return {}; }

std::string propertyNote(const catalogue::PropertyEntry& entry) {
  return entry.property == catalogue::Property::InputAltering ? " (or input-altering transducer)" : "";
}

std::string fixedNote(const catalogue::FixedEntry& entry) {
  // Only the entry equal to the starting fixed kind is marked, so the help follows the catalogue's
  // starting value.
  return entry.fixed == catalogue::kStartingValues.fixed ? " (default)" : "";
}

// A starting value as the help shows it: "0.01", "2.001", "60".
std::string shortest(double value) {
  char digits[32];
  // to_chars without a precision writes the shortest text that reads back to the same double: 0.01
  // gives "0.01". If it fails, the help shows an empty string.
  const auto [end, status] = std::to_chars(digits, digits + sizeof digits, value);
  return status == std::errc() ? std::string(digits, end) : std::string();
}

// The options of a request whose values the catalogue lists.
std::string catalogueOptionsHelp() {
  // Generating these entries from the catalogue tables keeps the help in step with the words
  // choiceNumber accepts.
  return helpEntry("--question Q", wordList(catalogue::kQuestions, noNote)) +
         helpEntry("--property P", wordList(catalogue::kProperties, propertyNote)) +
         helpEntry("--fixed F", wordList(catalogue::kFixedKinds, fixedNote) + "; for --property fixed");
}

std::string approximationOptionsHelp() {
  const catalogue::StartingValues& start = catalogue::kStartingValues;
  return helpEntry("--epsilon E", "approximate maximality: error bound (default " + shortest(start.epsilon) + "),") +
         helpEntry("--t T", "Dirichlet parameter t (default " + shortest(start.dirichletT) + "),") +
         helpEntry("--displacement D", "displacement (default " + std::to_string(start.displacement) + ")") +
         helpEntry("--time-limit SECONDS",
                   "give up after this long (default " + shortest(start.timeLimitSeconds) + "; 0 means no limit)");
}

}  // namespace

std::string helpText() {
  // The help text joins raw-string pieces with the generated entries. The first + works because
  // its right-hand side is a std::string returned by catalogueOptionsHelp.
  return R"(Usage: vandrel FILE.json | -
       vandrel --batch FILE.jsonl | - [--jobs N]
       vandrel --question Q --property P [OPTIONS]
       vandrel serve [--listen ADDR:PORT] [--workers N] [--queue N] ...

Answers questions about a regular language and a code property, the same
requests the Vandrel window answers, and prints each answer as one JSON object.
`vandrel serve` answers them over HTTP instead, with a web page at / (see
`vandrel serve --help`; by default on 127.0.0.1:8080 only).

Requests as JSON:
  FILE.json, -          one request (from standard input with -): a JSON object
                        whose keys are request fields: question, automata_text,
                        epsilon, displacement, dirichletT, property_type, s_int,
                        n_int, l_int, fixed_type, theta_text, transducer_text,
                        time_limit. A missing key or null means "none"; there is
                        no time limit unless time_limit is given.
  --batch FILE|-        one request per line, one answer per line, in order.
                        Blank lines are skipped; a line that is not a usable
                        request gets an error answer and the batch goes on.
                        On a terminal, progress is shown on standard error.
  --jobs N              answer up to N requests of a batch at once, each under
                        its own time limit (default: one per core; 1 answers
                        them one after the other). Answers keep input order.

A request from options (the fields not given take the window's starting values):
)" + catalogueOptionsHelp() +
         R"(  --automaton A         the automaton (Orvex or Grail) or regular expression
  --transducer T        the transducer, or the trajectory expression
  --theta T             the antimorphism ("@Theta" and a pair of symbols a line)
                        These three take a file name when a file of that name
                        exists, and the text itself otherwise.
  -S S, -N N, -L L      construction: alphabet size, number and length of words
)" + approximationOptionsHelp() +
         R"(
Other options:
  --memory-limit SIZE   the memory each request may hold, in bytes, or with a
                        suffix K, M or G (powers of 1024); past it the request
                        is answered "There is not enough memory to answer this
                        request." (default: half the machine's physical memory,
                        shared out among the --jobs of a batch). Applies to
                        every request of the run, batch included.
  --max-input SIZE      the largest file, standard input or batch line read,
                        as for --memory-limit (default: a quarter of the
                        memory a request may hold, and at least 64M)
  --draw FILE           also write the diagram of the language automaton
                        (trimmed), with the witness words of the answer traced
                        on it: DOT text for FILE.dot, SVG otherwise. Not with
                        --batch; automata of more than 300 states or 600
                        arrows between states are not drawn.
  --dump-request        print the request record instead of answering it
  --help                print this help
  --version             print the version

Output: an answer is {"result": ..., "proof": ..., "isSatisfied": ...} (the
fields the question gives), a refusal is {"error_message": ...}.
Exit status: 0 answer; 1 refusal (in a batch: some line got no answer);
2 unusable input or options, with a message on standard error.

Examples:
  vandrel --question satisfaction --property fixed --fixed prefix --automaton '0+10+110'
  echo '{"question": 3, "property_type": 1, "s_int": 2, "n_int": 4, "l_int": 3}' | vandrel -
)";
}

}  // namespace vandrel::cli
