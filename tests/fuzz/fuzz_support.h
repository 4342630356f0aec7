// Shared pieces of the fuzz targets: a bounded run (a time limit through the
// library's interruption and a memory budget), and the report of a finding.
//
// Inputs that are merely expensive are not findings: a run that passes its
// time or memory bound is dropped, the way the request layer drops it. What
// the targets report is a crash, a sanitizer error, or a broken oracle, each
// through abort() so that libFuzzer keeps the input.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/budget.h"
#include "common/interrupt.h"

namespace fuzz {

// Reports a broken oracle with the details and stops the process.
[[noreturn]] inline void finding(const std::string& what) {
  std::fprintf(stderr, "\n*** fuzz finding: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void check(bool holds, const std::string& what) {
  if (!holds) finding(what);
}

// One thread, made on first use and never stopped, that sets the flag of the
// armed run once its deadline passes. A thread per input would cost more than
// most inputs do.
class Watchdog {
 public:
  static Watchdog& instance() {
    static auto* dog = new Watchdog;  // outlives every run; never destroyed
    return *dog;
  }

  void arm(orvex::InterruptFlag flag, std::chrono::milliseconds limit) {
    {
      std::lock_guard lock(mutex_);
      flag_ = std::move(flag);
      deadline_ = std::chrono::steady_clock::now() + limit;
    }
    changed_.notify_one();
  }
  void disarm() {
    std::lock_guard lock(mutex_);
    flag_.reset();
  }

 private:
  Watchdog() { std::thread([this] { watch(); }).detach(); }

  void watch() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!flag_) {
        changed_.wait(lock);
        continue;
      }
      if (std::chrono::steady_clock::now() >= deadline_) {
        flag_->store(true);
        flag_.reset();
        continue;
      }
      changed_.wait_until(lock, deadline_);
    }
  }

  std::mutex mutex_;                               // guards the two fields below
  std::condition_variable changed_;                // a run was armed
  orvex::InterruptFlag flag_;                      // flag of the armed run; null when none
  std::chrono::steady_clock::time_point deadline_;  // when that flag is set
};

// Arms the current thread for one input: checkInterrupt() throws
// orvex::Interrupted after `limit`, and tables past `memoryBytes` throw
// orvex::MemoryBudgetExceeded. Both end the input without a finding.
class BoundedRun {
 public:
  explicit BoundedRun(std::chrono::milliseconds limit = std::chrono::milliseconds(500),
                      std::size_t memoryBytes = std::size_t{64} << 20)
      : flag_(orvex::makeInterruptFlag()),
        interrupt_(flag_),
        budget_(std::make_shared<orvex::MemoryBudget>(memoryBytes)) {
    Watchdog::instance().arm(flag_, limit);
  }
  ~BoundedRun() { Watchdog::instance().disarm(); }
  BoundedRun(const BoundedRun&) = delete;
  BoundedRun& operator=(const BoundedRun&) = delete;

 private:
  orvex::InterruptFlag flag_;
  orvex::InterruptScope interrupt_;
  orvex::MemoryBudgetScope budget_;
};

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Every word of at most maxLength symbols over the alphabet, shortest first,
// its symbols written one after another.
template <class Alphabet>
std::vector<std::string> wordsUpTo(const Alphabet& alphabet, std::size_t maxLength) {
  std::vector<std::string> words{""};
  std::size_t begin = 0;
  for (std::size_t length = 1; length <= maxLength; ++length) {
    const std::size_t end = words.size();
    for (std::size_t i = begin; i < end; ++i) {
      for (const std::string& symbol : alphabet) words.push_back(words[i] + symbol);
    }
    begin = end;
  }
  return words;
}

}  // namespace fuzz
