// Admission of computations: at most `workers` run at once and at most
// `queue` more wait for a turn; a request past both is turned away (503) at
// once rather than held, so a crowd cannot pile up threads and memory.
// Tested by tests/server/server_test.cpp (a full queue).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

#include "common/interrupt.h"

namespace vandrel::server {

class Admission {
 public:
  Admission(std::size_t workers, std::size_t queue) : workers_(workers), places_(workers + queue) {}

  // A place among the running and waiting computations; given back on destruction.
  class Place {
   public:
    explicit Place(Admission& owner) : owner_(owner) {}
    ~Place();
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    // Waits for a worker; false when `stop` is set first (the client left).
    bool waitForWorker(const orvex::InterruptFlag& stop);

   private:
    Admission& owner_;     // where the place and the worker go back
    bool working_ = false; // holds a worker
  };

  // A place, or null when every place is taken.
  std::unique_ptr<Place> tryEnter();

  std::size_t running() const;
  std::size_t waiting() const;

 private:
  const std::size_t workers_;        // computations at once
  const std::size_t places_;         // running plus waiting
  mutable std::mutex mutex_;         // guards the counts
  std::condition_variable freed_;    // a worker was given back
  std::size_t taken_ = 0;            // places held; <= places_
  std::size_t busy_ = 0;             // workers held; <= workers_ and <= taken_
};

}  // namespace vandrel::server
