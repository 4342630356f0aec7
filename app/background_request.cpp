// A request on a thread of its own (a Computation). The thread is armed with
// an interrupt flag and a work counter (which get_response passes on to its
// own worker under a time limit), so Stop interrupts the computation wherever
// it runs and the window sees the work done so far. The window's event is
// unhooked under the computation's mutex, so the thread never posts to a
// window that is gone.
// Tested by tests/app/window_test.cpp.
#include "app/background_request.h"

#include <QCoreApplication>
#include <chrono>
#include <mutex>

namespace vandrel::gui {

QEvent::Type BackgroundRequest::finishedEvent() {
  static const auto type = QEvent::Type(QEvent::registerEventType());
  return type;
}

BackgroundRequest::BackgroundRequest(Responder respond, RequestRecord data, QObject* listener)
    : computation_(std::make_shared<Computation>(std::move(respond), std::move(data))),
      work_(orvex::makeWorkCounter()) {
  if (listener != nullptr) {
    computation_->onDone = [listener] { QCoreApplication::postEvent(listener, new QEvent(finishedEvent())); };
  }
  thread_ = startComputation(computation_, work_);
}

BackgroundRequest::~BackgroundRequest() {
  {
    std::lock_guard lock(computation_->mutex);
    computation_->onDone = nullptr;  // no event for a window that is going
  }
  stop();
  if (waitFor(2.0)) {
    thread_.join();
  } else {
    // It ends at its next check; it owns everything it uses.
    thread_.detach();
  }
}

void BackgroundRequest::stop() { computation_->stop->store(true); }

bool BackgroundRequest::stopRequested() const { return computation_->stop->load(); }

bool BackgroundRequest::finished() const {
  std::lock_guard lock(computation_->mutex);
  return computation_->done;
}

std::uint64_t BackgroundRequest::workDone() const { return work_->steps.load(std::memory_order_relaxed); }

std::pair<std::uint64_t, std::uint64_t> BackgroundRequest::wordsDrawn() const {
  return {work_->drawn.load(std::memory_order_relaxed), work_->toDraw.load(std::memory_order_relaxed)};
}

bool BackgroundRequest::waitFor(double seconds) const {
  return computation_->waitFor(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds > 0 ? seconds : 0.0)));
}

ResultRecord BackgroundRequest::answer() const { return computation_->outcome().value_or(ResultRecord{}); }

}  // namespace vandrel::gui
