// `vandrel serve`'s options: defaults, each option, and the malformed values
// that must be refused rather than guessed at.
#include "server/serve_options.h"

#include <gtest/gtest.h>

#include "cli/unusable_input.h"

namespace vandrel::server {
namespace {

// With no arguments nothing is set, so this pins every default: loopback host, port 8080, a
// 60-second cap, a 16 MiB body limit, and no origin or memory limit. Workers is only required to
// be at least one, not an exact count.
TEST(ServeOptions, DefaultsListenOnLoopbackOnly) {
  const ServeOptions options = parseServeOptions({});
  EXPECT_EQ(options.host, "127.0.0.1");
  EXPECT_EQ(options.port, 8080);
  EXPECT_GE(options.workers, 1u);
  EXPECT_EQ(options.maxTimeSeconds, 60);
  EXPECT_EQ(options.maxBody, 16u * 1024 * 1024);
  EXPECT_FALSE(options.allowOrigin);
  EXPECT_FALSE(options.memoryLimit);
}

// Mixes the spaced and the "--name=value" forms and accepts a queue of zero. K and G suffixes
// count in powers of 1024, so 1G is 2^30 and 64K is 65536. Brackets are stripped from an IPv6
// host, and port 0 is accepted.
TEST(ServeOptions, EveryOptionIsRead) {
  const ServeOptions options =
      parseServeOptions({"--listen", "0.0.0.0:9000", "--workers=3", "--queue", "0", "--max-time", "2.5",
                         "--memory-limit", "1G", "--max-body", "64K", "--allow-origin", "https://example.org"});
  EXPECT_EQ(options.host, "0.0.0.0");
  EXPECT_EQ(options.port, 9000);
  EXPECT_EQ(options.workers, 3u);
  EXPECT_EQ(options.queue, 0u);
  EXPECT_EQ(options.maxTimeSeconds, 2.5);
  EXPECT_EQ(options.memoryLimit, std::size_t{1} << 30);
  EXPECT_EQ(options.maxBody, 64u * 1024);
  EXPECT_EQ(options.allowOrigin, "https://example.org");
  EXPECT_EQ(parseServeOptions({"--listen", "[::1]:0"}).host, "::1");
}

// Each case must throw UnusableInput rather than fall back to a default. The cases cover a listen
// address missing its host or port, a port past 65535, zero or non-numeric counts, a zero or
// infinite time, an empty origin or one holding a line break, the unaccepted "--port", and an
// option given no value.
TEST(ServeOptions, MalformedValuesAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--listen", "8080"},       {"--listen", "localhost:"},   {"--listen", "a:70000"}, {"--workers", "0"},
      {"--workers", "two"},       {"--queue", "-1"},            {"--max-time", "0"},     {"--max-time", "inf"},
      {"--memory-limit", "lots"}, {"--max-body", "0"},          {"--allow-origin", ""},  {"--allow-origin", "a\r\nb: c"},
      {"--port", "80"},           {"--workers"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front());
    EXPECT_THROW(parseServeOptions(args), cli::UnusableInput);
  }
}

TEST(ServeOptions, AnUnknownOptionIsNamedAsSuch) {
  try {
    parseServeOptions({"--bogus"});
    // Reaching here means parseServeOptions returned instead of throwing.
    FAIL() << "no refusal";
  } catch (const cli::UnusableInput& refusal) {
    // The whole message is compared, so it must quote the option exactly as given and point at the
    // subcommand's help.
    EXPECT_STREQ(refusal.what(), "Unknown option \"--bogus\" for serve. See vandrel serve --help.");
  }
}

}  // namespace
}  // namespace vandrel::server
