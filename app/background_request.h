// A request answered on a thread of its own, so that the window stays
// responsive while it runs: the window reads the work done so far, may ask the
// computation to stop, and is sent an event when the answer is ready.
// Tested by tests/app/window_test.cpp.
#pragma once

#include <QEvent>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "requests/computation_thread.h"
#include "requests/records.h"

namespace vandrel::gui {

class BackgroundRequest {
 public:
  using Responder = std::function<ResultRecord(const RequestRecord&)>;

  // The type of the event posted to the listener once the answer is ready.
  static QEvent::Type finishedEvent();

  // Starts answering `data` with `respond`; `listener` (may be null) is sent
  // finishedEvent() when the answer is ready.
  BackgroundRequest(Responder respond, RequestRecord data, QObject* listener);
  // Sends no more events; a computation still running is stopped and waited
  // for briefly, then left to end on its own.
  ~BackgroundRequest();
  BackgroundRequest(const BackgroundRequest&) = delete;
  BackgroundRequest& operator=(const BackgroundRequest&) = delete;

  // Asks the computation to stop at its next check for interruption.
  void stop();
  bool stopRequested() const;
  bool finished() const;
  // Units of work the computation has reported so far (0 when it reports none).
  std::uint64_t workDone() const;
  // Words a randomized test has drawn so far, and how many it draws in all
  // (both 0 when none runs).
  std::pair<std::uint64_t, std::uint64_t> wordsDrawn() const;
  // Waits at most `seconds` for the answer; true when it is there.
  bool waitFor(double seconds) const;
  // Once finished: the answer, or the failure that ended the computation.
  ResultRecord answer() const;

 private:
  std::shared_ptr<Computation> computation_;  // shared with the computing thread
  orvex::WorkCounter work_;                  // advanced by the computation
  std::thread thread_;                       // joined once finished, else detached
};

}  // namespace vandrel::gui
