// Two counts under one lock, places (running or waiting) and workers, and
// the line of waiting requests. A worker given back is handed to the head of
// the line and stays counted as busy, so a request that arrives meanwhile
// finds none free and queues behind. A waiting request looks at its stop flag
// between short waits and leaves the line when its client is gone.
// Tested by tests/server/server_test.cpp.
#include "server/admission.h"

#include <chrono>

namespace vandrel::server {

namespace {
// How often a waiting request looks at its stop flag.
constexpr std::chrono::milliseconds kStopPoll{20};
}  // namespace

std::unique_ptr<Admission::Place> Admission::tryEnter() {
  std::lock_guard lock(mutex_);
  if (taken_ >= places_) return nullptr;
  ++taken_;
  return std::make_unique<Place>(*this);
}

bool Admission::Place::waitForWorker(const orvex::InterruptFlag& stop) {
  std::unique_lock lock(owner_.mutex_);
  if (owner_.busy_ < owner_.workers_ && owner_.waiters_.empty()) {
    ++owner_.busy_;
    working_ = true;
    return true;
  }
  Waiter self;
  owner_.waiters_.push_back(&self);
  while (!self.woken.wait_for(lock, kStopPoll, [&self] { return self.given; })) {
    if (stop->load()) {
      owner_.waiters_.remove(&self);
      return false;
    }
  }
  // Handed over: busy_ already counts it.
  working_ = true;
  return true;
}

void Admission::releaseWorker() {
  if (waiters_.empty()) {
    --busy_;
    return;
  }
  Waiter* next = waiters_.front();
  waiters_.pop_front();
  next->given = true;
  next->woken.notify_one();
}

Admission::Place::~Place() {
  std::lock_guard lock(owner_.mutex_);
  --owner_.taken_;
  if (working_) owner_.releaseWorker();
}

std::size_t Admission::running() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

std::size_t Admission::waiting() const {
  std::lock_guard lock(mutex_);
  return taken_ - busy_;
}

}  // namespace vandrel::server
