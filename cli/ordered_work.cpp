// Ordered parallel work: a queue for the workers, a window of slots in input
// order for the writer, one mutex and one condition variable for both. The
// writer is a thread of its own so an output is written as soon as it is
// ready, even while the submitting thread waits for input.
// Tested by tests/cli/ordered_work_test.cpp and tests/cli/modes_test.cpp.
#include "cli/ordered_work.h"

#include <algorithm>
#include <utility>

namespace vandrel::cli {

OrderedWork::OrderedWork(std::size_t workers, std::size_t window, OutputSink& sink,
                         std::chrono::milliseconds tickEvery)
    : sink_(sink), window_(std::max({window, workers, std::size_t{1}})), tickEvery_(tickEvery) {
  try {
    writer_ = std::thread([this] { runWriter(); });
    for (std::size_t i = 0; i < std::max(workers, std::size_t{1}); ++i) {
      workers_.emplace_back([this] { runWorker(); });
    }
  } catch (...) {
    stopThreads();
    throw;
  }
}

OrderedWork::~OrderedWork() { stopThreads(); }

void OrderedWork::submit(Task task) {
  auto slot = std::make_shared<Slot>();
  slot->task = std::move(task);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return slots_.size() < window_ || failure_; });
  if (failure_) std::rethrow_exception(failure_);
  slots_.push_back(slot);
  queue_.push_back(std::move(slot));
  changed_.notify_all();
}

void OrderedWork::finish() {
  stopThreads();
  std::lock_guard lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
}

void OrderedWork::stopThreads() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

void OrderedWork::runWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !queue_.empty() || closing_ || failure_; });
    // After a failure nothing more is written, so nothing more is worth running.
    if (failure_ || queue_.empty()) return;
    std::shared_ptr<Slot> slot = std::move(queue_.front());
    queue_.pop_front();
    Task task = std::move(slot->task);
    lock.unlock();
    TaskOutput output;
    std::exception_ptr failure;
    try {
      output = task();
    } catch (...) {
      // Not swallowed: the writer raises it in its turn, after the outputs before it.
      failure = std::current_exception();
    }
    task = nullptr;  // the task's captures go before the next one starts
    lock.lock();
    slot->output = std::move(output);
    slot->failure = failure;
    slot->done = true;
    changed_.notify_all();
  }
}

void OrderedWork::runWriter() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const bool ready = changed_.wait_for(lock, tickEvery_, [&] {
      return failure_ || (!slots_.empty() && slots_.front()->done) || (closing_ && slots_.empty());
    });
    if (failure_ || (closing_ && slots_.empty())) return;
    if (!ready) {
      lock.unlock();
      try {
        sink_.tick();
      } catch (...) {
        lock.lock();
        failure_ = std::current_exception();
        changed_.notify_all();
        return;
      }
      lock.lock();
      continue;
    }
    std::shared_ptr<Slot> slot = std::move(slots_.front());
    slots_.pop_front();
    changed_.notify_all();  // room in the window
    if (slot->failure) {
      failure_ = slot->failure;
      changed_.notify_all();
      return;
    }
    lock.unlock();
    try {
      sink_.write(std::move(slot->output));
    } catch (...) {
      lock.lock();
      failure_ = std::current_exception();
      changed_.notify_all();
      return;
    }
    slot.reset();
    lock.lock();
  }
}

}  // namespace vandrel::cli
