// --draw FILE: the option, the diagram written beside the answer (DOT and
// SVG), and the cases that draw nothing or cannot write.
#include "cli/diagram_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/modes.h"
#include "cli/unusable_input.h"
#include "requests/handlers.h"
#include "temp_folder.h"

namespace vandrel::cli {
namespace {

using test_support::TempFolder;

// The window's first help example: a b*.
const std::string kExample = "@NFA 2 * 1\n1 a 2\n2 b 2";

std::string contentsOf(const std::string& path) {
  // Binary mode keeps the file's bytes and line ends exactly as written.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Ran {
  int status;
  std::string out;
  std::string err;
};

// Runs the whole command line with the real request handlers through get_response and an empty
// standard input. It captures the exit status and both output streams.
Ran run(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  const Responder respond = [](const RequestRecord& request) { return get_response(request); };
  const int status = runCommandLine(parseCommandLine(args), respond, Streams{in, out, err});
  return {status, out.str(), err.str()};
}

// Builds a prefix-code satisfaction request for the given automaton. The --draw file's extension
// decides what is written: the checks below find DOT text in a .dot file and an XML header in a
// .svg file.
std::vector<std::string> prefixRequest(const std::string& automaton, const std::string& drawFile) {
  return {"--question", "satisfaction", "--property", "fixed", "--fixed", "prefix", "--automaton", automaton,
          "--draw", drawFile};
}

// For a b*, the answer names the witnesses 'ab' and 'a'. The DOT file marks their paths: the
// shared a edge carries two colours joined by a colon, and the b loop only the first.
TEST(DrawOption, WritesTheDiagramWithTheWitnessWordsBesideTheAnswer) {
  const TempFolder folder;
  const Ran dot = run(prefixRequest(kExample, folder.path("example.dot")));
  EXPECT_EQ(dot.status, EXIT_ANSWER) << dot.err;
  EXPECT_NE(dot.out.find("\"Witness: The words 'ab' and 'a' violate the property\""), std::string::npos) << dot.out;
  const std::string text = contentsOf(folder.path("example.dot"));
  EXPECT_NE(text.find("s0 -> s1 [label=\"a\", color=\"#d62728:#1f77b4\", penwidth=2.5];"), std::string::npos) << text;
  EXPECT_NE(text.find("s1 -> s1 [label=\"b\", color=\"#d62728\", penwidth=2.5];"), std::string::npos) << text;
  EXPECT_NE(text.find("'ab' violates with 'a'\\l"), std::string::npos) << text;

  // The second run writes SVG. No example.svg.part may remain beside the finished file afterwards.
  const Ran svg = run(prefixRequest(kExample, folder.path("example.svg")));
  EXPECT_EQ(svg.status, 0) << svg.err;
  EXPECT_EQ(contentsOf(folder.path("example.svg")).rfind("<?xml", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder.path("example.svg.part")));
}

TEST(DrawOption, NothingToDrawWarnsAndKeepsTheStatus) {
  const TempFolder folder;
  // An unreadable automaton yields a refusal. Failing to draw adds only a warning on standard
  // error, leaves the refusal status alone and creates no file.
  const Ran refused = run(prefixRequest("(((", folder.path("bad.svg")));
  EXPECT_EQ(refused.status, EXIT_REFUSAL);
  EXPECT_NE(refused.err.find("Warning: no diagram was drawn: "), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(folder.path("bad.svg")));

  // A construction request carries no automaton, so nothing is drawn, yet the status stays
  // EXIT_ANSWER.
  const Ran construction = run({"--question", "construction", "--property", "fixed", "-S", "2", "-N", "2", "-L",
                                "2", "--draw", folder.path("none.svg")});
  EXPECT_EQ(construction.status, EXIT_ANSWER);
  EXPECT_NE(construction.err.find("A construction request has no automaton."), std::string::npos);

  // The diagram's reading holds no more memory than the run allows.
  std::vector<std::string> args = prefixRequest("(a+b)*aab(a+b)*", folder.path("small.svg"));
  // With a one-byte limit the answer still comes through, but reading the diagram runs out of
  // memory, so only a warning appears and no file is made.
  args.insert(args.end(), {"--memory-limit", "1"});
  const Ran limited = run(args);
  EXPECT_EQ(limited.status, EXIT_ANSWER);
  EXPECT_NE(limited.err.find("no diagram was drawn: There is not enough memory"), std::string::npos) << limited.err;
  EXPECT_FALSE(std::filesystem::exists(folder.path("small.svg")));
}

TEST(DrawOption, UnwritableFileAndBatchAreRefused) {
  const TempFolder folder;
  // A path into folders that do not exist cannot be written. Unlike the warnings above, this
  // changes the status to EXIT_UNUSABLE.
  const Ran unwritable = run(prefixRequest(kExample, folder.path("missing/folder/x.svg")));
  EXPECT_EQ(unwritable.status, EXIT_UNUSABLE);
  EXPECT_NE(unwritable.err.find("Error: The diagram could not be written to "), std::string::npos);

  // --draw is refused together with --batch. Its "=" form sets drawFile for a single request file.
  EXPECT_THROW(parseCommandLine({"--batch", "-", "--draw", "x.svg"}), UnusableInput);
  EXPECT_EQ(parseCommandLine({"request.json", "--draw=x.dot"}).drawFile, "x.dot");
}

}  // namespace
}  // namespace vandrel::cli
