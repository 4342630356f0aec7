// Two counts under one lock: places (running or waiting) and workers.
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
  while (!owner_.freed_.wait_for(lock, kStopPoll, [this] { return owner_.busy_ < owner_.workers_; })) {
    if (stop->load()) return false;
  }
  ++owner_.busy_;
  working_ = true;
  return true;
}

Admission::Place::~Place() {
  {
    std::lock_guard lock(owner_.mutex_);
    --owner_.taken_;
    if (working_) --owner_.busy_;
  }
  if (working_) owner_.freed_.notify_one();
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
