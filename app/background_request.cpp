// A request on a thread of its own. The thread is armed with an interrupt
// flag and a work counter (which get_response passes on to its own worker
// under a time limit), so Stop interrupts the computation wherever it runs and
// the window sees the work done so far. The thread and the window share one
// block; the window's side is unhooked under the block's mutex, so the thread
// never posts to a window that is gone.
// Tested by tests/app/window_test.cpp.
#include "app/background_request.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>

#include "common/budget.h"
#include "common/interrupt.h"

namespace vandrel::gui {

struct BackgroundRequest::Shared {
  Shared(Responder r, RequestRecord d, QObject* l) : respond(std::move(r)), data(std::move(d)), listener(l) {}

  const Responder respond;                                         // the thread's own copy
  const RequestRecord data;                                        // the thread's own copy
  const orvex::InterruptFlag stop = orvex::makeInterruptFlag();    // set by Stop
  const orvex::WorkCounter work = orvex::makeWorkCounter();        // advanced by the computation
  mutable std::mutex mutex;                                        // guards the fields below
  mutable std::condition_variable done;                            // signalled once `finished` is set
  bool finished = false;                                           // the answer or failure is there
  std::optional<ResultRecord> answer;                              // the record, if one came back
  std::exception_ptr failure;                                      // what ended it otherwise
  QObject* listener;                                               // told when finished; null once unhooked
};

QEvent::Type BackgroundRequest::finishedEvent() {
  static const auto type = QEvent::Type(QEvent::registerEventType());
  return type;
}

BackgroundRequest::BackgroundRequest(Responder respond, RequestRecord data, QObject* listener)
    : shared_(std::make_shared<Shared>(std::move(respond), std::move(data), listener)) {
  thread_ = std::thread([shared = shared_] {
    std::optional<ResultRecord> answer;
    std::exception_ptr failure;
    {
      const orvex::InterruptScope armed(shared->stop);
      const orvex::WorkCounterScope counted(shared->work);
      try {
        answer = shared->respond(shared->data);
      } catch (...) {
        // Not swallowed: the window shows it, or "stopped" after a Stop.
        failure = std::current_exception();
      }
    }
    {
      std::lock_guard lock(shared->mutex);
      shared->answer = std::move(answer);
      shared->failure = failure;
      shared->finished = true;
      if (shared->listener != nullptr) QCoreApplication::postEvent(shared->listener, new QEvent(finishedEvent()));
    }
    shared->done.notify_all();
  });
}

BackgroundRequest::~BackgroundRequest() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->listener = nullptr;
  }
  stop();
  if (waitFor(2.0)) {
    thread_.join();
  } else {
    // It ends at its next check; it owns everything it uses.
    thread_.detach();
  }
}

void BackgroundRequest::stop() { shared_->stop->store(true); }

bool BackgroundRequest::stopRequested() const { return shared_->stop->load(); }

bool BackgroundRequest::finished() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->finished;
}

std::uint64_t BackgroundRequest::workDone() const { return shared_->work->load(std::memory_order_relaxed); }

bool BackgroundRequest::waitFor(double seconds) const {
  std::unique_lock lock(shared_->mutex);
  const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds > 0 ? seconds : 0.0));
  return shared_->done.wait_for(lock, wait, [&] { return shared_->finished; });
}

ResultRecord BackgroundRequest::answer() const {
  std::lock_guard lock(shared_->mutex);
  if (shared_->failure) std::rethrow_exception(shared_->failure);
  return shared_->answer.value_or(ResultRecord{});
}

}  // namespace vandrel::gui
