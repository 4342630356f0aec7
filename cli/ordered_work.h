// Runs a stream of tasks on several threads and hands their outputs on in the
// order the tasks were given. Workers take tasks from a queue; one writer
// thread passes each output on as soon as it and every earlier one are done.
// At most a fixed window of tasks is queued, running or waiting to be written,
// so a stream of any length runs in bounded memory: `submit` waits while the
// window is full.
// Tested by tests/cli/ordered_work_test.cpp and tests/cli/modes_test.cpp.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vandrel::cli {

// What one task gives: its text for standard output, what goes to standard
// error before and after it (warnings, then errors), and whether it got an
// answer.
struct TaskOutput {
  std::string errBefore;
  std::string out;
  std::string errAfter;
  bool answered = true;
};

using Task = std::function<TaskOutput()>;

// Receives the outputs, one at a time and in order, on the writer thread.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void write(TaskOutput output) = 0;
  // Called on the writer thread about every `tickEvery` while it waits, so the
  // sink can refresh a display.
  virtual void tick() {}
};

class OrderedWork {
 public:
  // `workers` threads (at least 1) and room for `window` tasks at once (at
  // least `workers`); ticks the sink every `tickEvery` while waiting.
  OrderedWork(std::size_t workers, std::size_t window, OutputSink& sink,
              std::chrono::milliseconds tickEvery = std::chrono::milliseconds(200));
  // Waits for every task and output, as finish() does, but never throws.
  ~OrderedWork();
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // Queues the task; waits while the window is full. Rethrows the failure of
  // an earlier task or of the sink, which ends the work.
  void submit(Task task);
  // Waits until every task has run and every output is written, then ends the
  // threads. Rethrows the first failure of a task or of the sink: the outputs
  // before it are written, none after it.
  void finish();

 private:
  struct Slot {
    Task task;            // cleared once it has run
    TaskOutput output;    // valid once `done`
    std::exception_ptr failure;  // what the task raised, if it did
    bool done = false;    // the task has run
  };

  void runWorker();
  void runWriter();
  void stopThreads();

  OutputSink& sink_;
  const std::size_t window_;                 // most slots held at once
  const std::chrono::milliseconds tickEvery_;
  std::mutex mutex_;                         // guards everything below
  std::condition_variable changed_;          // any slot, queue or flag changed
  std::deque<std::shared_ptr<Slot>> slots_;  // submitted, not yet written; in order
  std::deque<std::shared_ptr<Slot>> queue_;  // submitted, not yet taken by a worker
  bool closing_ = false;                     // no more tasks come
  std::exception_ptr failure_;               // the first failure; ends the work
  std::vector<std::thread> workers_;
  std::thread writer_;
};

}  // namespace vandrel::cli
