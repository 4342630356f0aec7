// The time limit on real requests: a long computation is answered with the
// time-out sentence after about the limit, and its worker really stops.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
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

// Building 20000 long words for these properties takes far longer than the limit.
RequestRecord longConstruction(std::int64_t fixedType) {
  RequestRecord request = windowRequest(3, 1, "", "", fixedType);
  request.set("n_int", std::int64_t{20000});
  request.set("l_int", std::int64_t{40});
  request.set("time_limit", 0.5);
  return request;
}

TEST(TimeLimitedRequests, LongConstructionTimesOutAndItsWorkerStops) {
  for (std::int64_t fixedType : {4 /* infix */, 6 /* code */}) {
    SCOPED_TRACE(fixedType);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf(get_response(longConstruction(fixedType))), "The function timed out.");
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited.count(), 0.5);
    EXPECT_LT(waited.count(), 30.0);

    // The abandoned worker ends by itself; afterwards the process is idle.
    ASSERT_TRUE(wait_for_abandoned_computations(30));
    const double cpuBefore = processCpuSeconds();
    std::this_thread::sleep_for(500ms);
    EXPECT_LT(processCpuSeconds() - cpuBefore, 0.25);
  }
}

}  // namespace
}  // namespace vandrel
