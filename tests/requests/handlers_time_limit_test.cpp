// The time limit on real requests: a long computation is answered with the
// time-out sentence after about the limit, and its worker really stops, for
// a heavy request of every question and property kind.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <random>
#include <set>
#include <thread>

#include "handlers_test_support.h"
#include "requests/handlers.h"

namespace vandrel {
namespace {

using namespace std::chrono_literals;
using testing_support::errorOf;
using testing_support::windowRequest;

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The largest construction allowed (10^6 symbols) takes about a second; the
// limit is far below that even on a fast machine.
constexpr double kConstructionLimit = 0.15;

RequestRecord longConstruction(std::int64_t fixedType) {
  RequestRecord request = windowRequest(3, 1, "", "", fixedType);
  request.set("n_int", std::int64_t{25000});
  request.set("l_int", std::int64_t{40});
  request.set("time_limit", kConstructionLimit);
  return request;
}

// Waits for the abandoned worker, then checks that the process is idle.
void expectWorkerStopped() {
  ASSERT_TRUE(wait_for_abandoned_computations(5));
  const double cpuBefore = processCpuSeconds();
  std::this_thread::sleep_for(500ms);
  EXPECT_LT(processCpuSeconds() - cpuBefore, 0.25);
}

// `count` random words of `shortest` to `longest` symbols over the first
// `letters` digits, typed as their union.
std::string manyWords(std::size_t count, std::size_t shortest, std::size_t longest, char letters = 2) {
  std::mt19937 random(5);
  std::set<std::string> words;
  while (words.size() < count) {
    std::string word;
    const std::size_t length = shortest + random() % (longest - shortest + 1);
    for (std::size_t k = 0; k < length; ++k) word += static_cast<char>('0' + random() % letters);
    words.insert(word);
  }
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : "+") + w;
  return text;
}

// Every word to itself and to the words up to `most` substitutions away,
// over the first `letters` digits.
std::string substitutions(char letters, int most) {
  std::string text = "@Transducer";
  for (int used = 0; used <= most; ++used) text += " " + std::to_string(used);
  text += " * 0\n";
  for (int used = 0; used <= most; ++used) {
    for (char a = '0'; a < '0' + letters; ++a) {
      text += std::to_string(used) + " " + a + " " + a + " " + std::to_string(used) + "\n";
      for (char b = '0'; used < most && b < '0' + letters; ++b) {
        if (a != b) text += std::to_string(used) + " " + a + " " + b + " " + std::to_string(used + 1) + "\n";
      }
    }
  }
  return text;
}

TEST(TimeLimitedRequests, HeavyRequestsOfEveryKindTimeOutAndTheirWorkersStop) {
  // Satisfaction is asked where only a whole search can show that the
  // property holds: of random words of many lengths over eight letters (the
  // searches cannot rule pairs out by length alone, and no word is a
  // subsequence of another), and of a block code over eight letters, far
  // enough from itself to detect three substitutions and correct two.
  // Maximality is asked, under the identity, of a universal language whose
  // subset automaton has 2^22 states: only a whole exploration shows that
  // nothing can be added; the randomized test draws ten million words.
  const std::string manyLengths = manyWords(4000, 16, 32, 8);
  const std::string distantWords = manyWords(4000, 24, 24, 8);
  const std::string universal = "(0+1)*0(0+1)^22+(0+1)*";
  const std::string identity = "@Transducer 0 * 0\n0 0 0 0\n0 1 1 0";
  struct Row {
    const char* what;
    std::int64_t question, property;
    std::string transducer;
    std::int64_t fixedType;
    const std::string& language;
  };
  const std::vector<Row> rows = {
      {"hypercode satisfaction", 1, 1, "", 7, manyLengths},
      {"trajectory satisfaction", 1, 2, "(0+1)*", 0, manyLengths},
      {"error detection", 1, 3, substitutions(8, 3), 0, distantWords},
      {"error correction", 1, 4, substitutions(8, 2), 0, distantWords},
      {"theta", 1, 5, "(0+1)*", 0, manyLengths},
      {"maximality", 2, 3, identity, 0, universal},
      {"approximate maximality", 4, 3, identity, 0, universal},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RequestRecord request = windowRequest(row.question, row.property, row.language, row.transducer, row.fixedType);
    request.set("theta_text", std::string("@Theta\n0 1\n1 0\n2 3\n3 2\n4 5\n5 4\n6 7\n7 6"));
    request.set("epsilon", 0.000001);
    request.set("time_limit", std::int64_t{1});
    EXPECT_EQ(errorOf(get_response(request)), "The function timed out.");
    expectWorkerStopped();
  }
}

TEST(TimeLimitedRequests, LongConstructionTimesOutAndItsWorkerStops) {
  for (std::int64_t fixedType : {4 /* infix */, 6 /* code */}) {
    SCOPED_TRACE(fixedType);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf(get_response(longConstruction(fixedType))), "The function timed out.");
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited.count(), kConstructionLimit);
    EXPECT_LT(waited.count(), 30.0);

    expectWorkerStopped();
  }
}

}  // namespace
}  // namespace vandrel
