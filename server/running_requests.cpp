// The registry of running computations and the watcher of their connections
// and deadlines. A client that closes its connection makes its socket
// readable with POLLRDHUP (or an error), which a poll with no wait tells
// without consuming anything the client might still send. The watcher sleeps
// until its next look or the earliest deadline, whichever comes first; a new
// deadline wakes it only when it falls before that.
// Tested by tests/server/server_test.cpp.
#include "server/running_requests.h"

#include <poll.h>

#include <algorithm>

namespace vandrel::server {

namespace {

// How often the watcher looks: a hung-up client's computation stops within
// this and the computation's next look at its flag.
constexpr std::chrono::milliseconds kWatchInterval{50};

// Limits longer than this (about 30 years) are kept by no clock, so the
// deadline arithmetic cannot overflow.
constexpr double kLongestLimitSeconds = 1e9;

bool clientLeft(int socket) {
  pollfd watched{socket, POLLRDHUP, 0};
  if (poll(&watched, 1, 0) <= 0) return false;
  return (watched.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

RunningRequests::RunningRequests() : watcher_([this] { watchConnections(); }) {}

RunningRequests::~RunningRequests() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  watcher_.join();
}

RunningRequests::Handle::~Handle() {
  std::lock_guard lock(owner_.mutex_);
  owner_.entries_.erase(entry_);
}

void RunningRequests::Handle::startClock(double seconds) {
  if (!(seconds <= kLongestLimitSeconds)) return;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(std::max(seconds, 0.0)));
  bool sooner = false;
  {
    std::lock_guard lock(owner_.mutex_);
    entry_->deadline = deadline;
    sooner = deadline < owner_.nextLook_;
    if (sooner) owner_.rewatch_ = true;
  }
  if (sooner) owner_.wake_.notify_all();
}

bool RunningRequests::Handle::stopClock() {
  std::lock_guard lock(owner_.mutex_);
  entry_->deadline.reset();
  if (!entry_->timedOut) return false;
  entry_->timedOut = false;
  entry_->stop->store(false);
  return true;
}

std::unique_ptr<RunningRequests::Handle> RunningRequests::add(std::string id, ConnectionEnds ends) {
  std::lock_guard lock(mutex_);
  Entry entry;
  entry.id = std::move(id);
  entry.ends = std::move(ends);
  entry.socket = kNotSearched;
  entries_.push_back(std::move(entry));
  return std::make_unique<Handle>(*this, std::prev(entries_.end()));
}

bool RunningRequests::stop(const std::string& id) {
  if (id.empty()) return false;
  std::lock_guard lock(mutex_);
  bool found = false;
  for (Entry& entry : entries_) {
    if (entry.id != id) continue;
    entry.stop->store(true);
    found = true;
  }
  return found;
}

std::optional<Progress> RunningRequests::progress(const std::string& id) const {
  if (id.empty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  for (const Entry& entry : entries_) {
    if (entry.id != id) continue;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - entry.started;
    const orvex::WorkProgress& work = *entry.work;
    return Progress{elapsed.count(), work.steps.load(std::memory_order_relaxed),
                    work.drawn.load(std::memory_order_relaxed), work.toDraw.load(std::memory_order_relaxed)};
  }
  return std::nullopt;
}

void RunningRequests::watchConnections() {
  std::unique_lock lock(mutex_);
  while (!closing_) {
    const auto now = std::chrono::steady_clock::now();
    auto next = now + kWatchInterval;
    // The socket stays open while its entry is registered: the handler that
    // owns both removes the entry before it returns.
    for (Entry& entry : entries_) {
      if (entry.socket == kNotSearched) entry.socket = connectionSocket(entry.ends);
      if (entry.socket >= 0 && clientLeft(entry.socket)) entry.stop->store(true);
      if (!entry.deadline) continue;
      if (*entry.deadline > now) {
        next = std::min(next, *entry.deadline);
        continue;
      }
      // A computation stopped already (by its client) did not run out of time.
      entry.timedOut = !entry.stop->load();
      entry.stop->store(true);
      entry.deadline.reset();
    }
    nextLook_ = next;
    rewatch_ = false;
    wake_.wait_until(lock, next, [this] { return closing_ || rewatch_; });
  }
}

}  // namespace vandrel::server
