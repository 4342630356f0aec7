// Tests of the ordered parallel work behind a batch: outputs in submission
// order whatever order the tasks end in, tasks really running at once, a
// bounded number of tasks held, and a failing task ending the work after the
// outputs before it.
#include "cli/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vandrel::cli {
namespace {

// Keeps what it is given; counts outputs as they are written.
class Collect : public OutputSink {
 public:
  void write(TaskOutput output) override {
    outs.push_back(output.out);
    written.fetch_add(1);
  }
  std::vector<std::string> outs;
  std::atomic<std::size_t> written{0};
};

TaskOutput outputOf(std::size_t i) { return {"", std::to_string(i), "", true}; }

TEST(OrderedWork, OutputsKeepTheOrderOfTheTasks) {
  for (std::size_t workers : {1, 2, 5}) {
    SCOPED_TRACE(workers);
    Collect sink;
    std::vector<std::string> expected;
    {
      OrderedWork work(workers, 3 * workers, sink);
      // Earlier tasks sleep longer, so with several workers later ones end first.
      for (std::size_t i = 0; i < 40; ++i) {
        expected.push_back(std::to_string(i));
        work.submit([i] {
          std::this_thread::sleep_for(std::chrono::milliseconds((40 - i) % 4));
          return outputOf(i);
        });
      }
      work.finish();
    }
    EXPECT_EQ(sink.outs, expected);
  }
}

TEST(OrderedWork, ALaterTaskRunsWhileAnEarlierOneWaits) {
  // The first task can only end once the second has run: with one worker
  // this would never end, with two it must.
  Collect sink;
  std::promise<void> secondRan;
  std::shared_future<void> second = secondRan.get_future().share();
  OrderedWork work(2, 4, sink);
  work.submit([second] {
    second.wait();
    return outputOf(1);
  });
  work.submit([&secondRan] {
    secondRan.set_value();
    return outputOf(2);
  });
  work.finish();
  EXPECT_EQ(sink.outs, (std::vector<std::string>{"1", "2"}));
}

TEST(OrderedWork, HoldsNoMoreThanItsWindowOfTasks) {
  // Every task checks how many tasks have started and are not yet written:
  // never more than the window (one more may slip in while one is written).
  constexpr std::size_t kWindow = 6;
  Collect sink;
  std::atomic<std::size_t> started{0};
  std::atomic<std::size_t> mostHeld{0};
  {
    OrderedWork work(3, kWindow, sink);
    for (std::size_t i = 0; i < 500; ++i) {
      work.submit([&, i] {
        const std::size_t held = started.fetch_add(1) + 1 - sink.written.load();
        std::size_t most = mostHeld.load();
        while (held > most && !mostHeld.compare_exchange_weak(most, held)) {
        }
        return outputOf(i);
      });
    }
    work.finish();
  }
  EXPECT_EQ(sink.outs.size(), 500u);
  EXPECT_LE(mostHeld.load(), kWindow + 1);
}

TEST(OrderedWork, AFailingTaskEndsTheWorkAfterTheOutputsBeforeIt) {
  for (std::size_t workers : {1, 3}) {
    SCOPED_TRACE(workers);
    Collect sink;
    OrderedWork work(workers, 4, sink);
    bool raised = false;
    try {
      for (std::size_t i = 0; i < 100; ++i) {
        work.submit([i]() -> TaskOutput {
          if (i == 5) throw std::runtime_error("task 5");
          return outputOf(i);
        });
      }
      work.finish();
    } catch (const std::runtime_error& failure) {
      raised = true;
      EXPECT_EQ(std::string(failure.what()), "task 5");
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(sink.outs, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  }
}

}  // namespace
}  // namespace vandrel::cli
