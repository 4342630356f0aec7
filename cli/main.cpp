// The `vandrel` program: answers requests given as JSON or as options with
// get_response and prints each answer as one JSON object. Everything the
// program does lives in the cli modules; main only connects them to the
// process's arguments and standard streams and turns unusable input into a
// message and exit status 2.
// Tested by tests/cli/program_test.cpp.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/heap_budget.h"
#include "cli/modes.h"
#include "cli/unusable_input.h"
#include "requests/handlers.h"
#include "server/web_server.h"

namespace {

// `vandrel serve`: the web server, each computation within its own budget.
int serve(const std::vector<std::string>& args) {
  const vandrel::server::ServeOptions options = vandrel::server::parseServeOptions(args);
  if (options.help) {
    std::cout << vandrel::server::serveHelpText();
    return vandrel::cli::EXIT_ANSWER;
  }
  const std::size_t perComputation = vandrel::server::computationMemoryLimit(options);
  vandrel::cli::limitRequestHeap(perComputation > static_cast<std::size_t>(-1) / options.workers
                                     ? static_cast<std::size_t>(-1)
                                     : perComputation * options.workers);
  return vandrel::server::runServe(options, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vandrel::cli;
  // A single request's time limit counts from here: reading its files is
  // part of answering it.
  const auto started = std::chrono::steady_clock::now();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);

  int status = EXIT_UNUSABLE;
  try {
    if (!args.empty() && args.front() == "serve") return serve({args.begin() + 1, args.end()});
    const CommandLine line = parseCommandLine(args);
    const std::size_t memoryLimit = memoryLimitPerRequest(line, vandrel::default_memory_limit());
    // The requests of a run together may hold their budgets, and no more.
    const std::size_t requestsAtOnce = line.mode == Mode::Batch ? batchJobs(line) : 1;
    limitRequestHeap(memoryLimit > static_cast<std::size_t>(-1) / requestsAtOnce ? static_cast<std::size_t>(-1)
                                                                                  : memoryLimit * requestsAtOnce);
    const bool batch = line.mode == Mode::Batch;
    const Responder respond = [memoryLimit, batch, started](const vandrel::RequestRecord& request) {
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
      return vandrel::get_response(request, memoryLimit, batch ? 0.0 : spent.count());
    };
    const Streams streams{std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1, isatty(STDOUT_FILENO) == 1};
    status = runCommandLine(line, respond, streams);
  } catch (const UnusableInput& unusable) {
    std::cerr << "Error: " << unusable.what() << '\n';
  } catch (const std::exception& failure) {
    // Not hidden: out of memory while reading, say; reported as a message, never a crash.
    std::cerr << "Error: " << failure.what() << '\n';
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "Error: The answer could not be written to standard output.\n";
    status = EXIT_UNUSABLE;
  }
  // A computation abandoned at its time limit stops within moments, but
  // giving back the memory of a large one takes longer, and the process is
  // about to give it all back at once: it leaves without waiting for that.
  // Nothing may run while static objects are destroyed.
  if (!vandrel::wait_for_abandoned_computations(0.05)) std::quick_exit(status);
  return status;
}
