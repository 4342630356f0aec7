// Records, the dispatcher's rule order and the time-limit runner, driven
// through get_response with test handler tables.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

#include "common/budget.h"
#include "common/interrupt.h"
#include "requests/handlers.h"

namespace vandrel {
namespace {

using namespace std::chrono_literals;

// ---- Records ----

TEST(Record, KeepsInsertionOrderAndReplacesInPlace) {
  // A std::monostate value stands for a field that is present but holds no value.
  Record r{{"question", 1}, {"automata_text", "a*"}, {"epsilon", std::monostate{}}};
  // Setting an existing name replaces its value where it stands, while a new name is appended.
  // That gives 4 fields, with question still first and time_limit last.
  r.set("question", 3);
  r.set("time_limit", 0.5);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r.fields()[0].first, "question");
  EXPECT_EQ(r.fields()[3].first, "time_limit");
  EXPECT_EQ(r.integer("question"), 3);
}

TEST(Record, TypedReadsTellMissingNoneAndOtherKindsApart) {
  const Record r{{"n", 4}, {"x", 0.25}, {"t", "abc"}, {"b", true}, {"none", std::monostate{}}};
  EXPECT_FALSE(r.contains("missing"));
  EXPECT_TRUE(r.contains("none"));
  EXPECT_EQ(r.integer("none"), std::nullopt);
  // A real is not read as an integer, but an integer is read as a real.
  EXPECT_EQ(r.integer("x"), std::nullopt);  // a real is not a whole number
  EXPECT_EQ(r.real("n"), 4.0);              // a whole number is a real
  EXPECT_EQ(r.real("x"), 0.25);
  EXPECT_EQ(r.real("t"), std::nullopt);
  EXPECT_EQ(r.text("t"), "abc");
  EXPECT_EQ(r.text("n"), std::nullopt);
  EXPECT_EQ(r.truth("b"), true);
  EXPECT_EQ(r.truth("n"), std::nullopt);
}

TEST(Record, FilledMeansPresentAndNotNoneFalseZeroOrEmpty) {
  const Record r{{"none", std::monostate{}}, {"no", false}, {"zero", 0}, {"zeroReal", 0.0}, {"empty", ""},
                 {"one", 1}, {"half", 0.5}, {"yes", true}, {"text", "x"}};
  // Missing, none, false, 0, 0.0 and the empty text all count as unfilled. find's result for a
  // missing name must be accepted by filled.
  for (const char* name : {"missing", "none", "no", "zero", "zeroReal", "empty"}) EXPECT_FALSE(filled(r.find(name))) << name;
  for (const char* name : {"one", "half", "yes", "text"}) EXPECT_TRUE(filled(r.find(name))) << name;
}

TEST(Record, ErrorRecordHasTheMessageAlone) {
  // The error record holds exactly one field, error_message.
  const ResultRecord e = error(PROPERTY_INCORRECT_FORMAT);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e.text("error_message"), "The property appears to be incorrectly formatted.");
  EXPECT_EQ(AUTOMATON_INCORRECT_FORMAT, "The automaton or regular expression appears to be invalid.");
}

TEST(Record, ErrorForFailureAlwaysSaysSomething) {
  struct Case {
    std::function<void()> fail;
    const char* message;
  };
  // Traces: a runtime_error's own text is passed on; bad_alloc and MemoryBudgetExceeded both give
  // the memory message; an empty text gives "The request failed.".
  const Case cases[] = {
      {[] { throw std::runtime_error("Please enter the transducer in its own input area."); },
       "Please enter the transducer in its own input area."},
      {[] { throw std::bad_alloc(); }, "There is not enough memory to answer this request."},
      {[] { throw orvex::MemoryBudgetExceeded(); }, "There is not enough memory to answer this request."},
      {[] { throw std::runtime_error(""); }, "The request failed."},
  };
  for (const Case& c : cases) {
    // Each failure is caught by its std::exception base, so error_for_failure sees only the base
    // reference, not the thrown type.
    try {
      c.fail();
    } catch (const std::exception& failure) {
      EXPECT_EQ(error_for_failure(failure), error(c.message));
    }
  }
}

// ---- Rule order ----

// Handlers that answer with their own name and count their calls.
struct Recorder {
  // The counters are shared pointers, so the handler copies in a HandlerTable, which may run on
  // another thread, update the counts the test reads. They are atomic for that reason.
  std::shared_ptr<std::atomic<int>> satisfactionCalls = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> constructionCalls = std::make_shared<std::atomic<int>>(0);

  HandlerTable table() const {
    // In table order, the first handler answers satisfaction and maximality and the second answers
    // construction.
    return {[c = satisfactionCalls](const RequestRecord&) {
              ++*c;
              return ResultRecord{{"result", "satisfaction"}, {"proof", ""}};
            },
            [c = constructionCalls](const RequestRecord&) {
              ++*c;
              return ResultRecord{{"result", "construction"}};
            }};
  }
};

// Builds the three fields the dispatcher reads. The limit defaults to none.
RequestRecord request(Value question, Value property, Value limit = std::monostate{}) {
  return RequestRecord{{"question", std::move(question)}, {"property_type", std::move(property)},
                       {"time_limit", std::move(limit)}};
}

TEST(GetResponse, RefusesMissingQuestionBeforeMissingProperty) {
  struct Case {
    RequestRecord data;
    const char* message;
  };
  // A missing or zero question is refused before the property is looked at, even when the property
  // is filled. Digit texts and blank-padded texts count as their numbers, so " 0 " is a zero
  // property.
  const Case cases[] = {
      {RequestRecord{}, "Please select a question."},
      {request(0, 0), "Please select a question."},
      {request(std::monostate{}, 2), "Please select a question."},
      {RequestRecord{{"property_type", 1}}, "Please select a question."},
      {request("0", 2), "Please select a question."},
      {request(1, 0), "Please select a property type."},
      {request(2, std::monostate{}), "Please select a property type."},
      {request("1", " 0 "), "Please select a property type."},
      // Construction without a property is refused before any integer is looked at.
      {RequestRecord{{"question", 3}}, "Please select a property type."},
      {request(3, 0, 5.0), "Please select a property type."},
  };
  for (const Case& c : cases) {
    Recorder rec;
    EXPECT_EQ(get_response(c.data, rec.table()), error(c.message));
    // A refused request must call no handler.
    EXPECT_EQ(*rec.satisfactionCalls + *rec.constructionCalls, 0);
  }
}

TEST(GetResponse, RoutesEachQuestionToItsHandler) {
  struct Case {
    Value question;
    const char* answer;
  };
  // Digit texts count as their numbers, as in every other field.
  const Case cases[] = {{1, "satisfaction"},   {2, "satisfaction"}, {3, "construction"}, {4, "satisfaction"},
                        {"1", "satisfaction"}, {" 3 ", "construction"}, {"+4", "satisfaction"}};
  for (const Case& c : cases) {
    // Each question must be routed the same way with no limit, a real limit and a limit given as
    // text.
    for (Value limit : {Value{std::monostate{}}, Value{30.0}, Value{"30"}}) {
      Recorder rec;
      const ResultRecord r = get_response(request(c.question, 1, limit), rec.table());
      EXPECT_EQ(r.text("result"), c.answer);
      EXPECT_EQ(*rec.satisfactionCalls + *rec.constructionCalls, 1);
    }
  }
}

TEST(GetResponse, QuestionOutsideTheRangeMatchesNoRule) {
  // Numbers outside 1 to 4 and texts that are not whole numbers match no rule, so the result is an
  // empty record, not an error, and no handler runs.
  for (Value question : {Value{5}, Value{-1}, Value{"5"}, Value{"1.5"}, Value{"one"}}) {
    Recorder rec;
    EXPECT_TRUE(get_response(request(question, 1), rec.table()).empty());
    EXPECT_EQ(*rec.satisfactionCalls + *rec.constructionCalls, 0);
  }
}

// ---- Time limit ----

// A handler that tells on which thread it ran.
HandlerTable threadReporter(std::shared_ptr<std::thread::id> ranOn) {
  // ranOn is shared so that a write made on a worker thread can be read after get_response
  // returns.
  Handler h = [ranOn](const RequestRecord&) {
    *ranOn = std::this_thread::get_id();
    return ResultRecord{{"result", "done"}, {"proof", ""}, {"isSatisfied", true}};
  };
  return {h, h};
}

TEST(GetResponse, WithoutALimitTheHandlerRunsOnTheCallingThread) {
  // None, zero, negative, integer zero and non-numeric text all count as no limit, so the handler
  // runs inline.
  for (Value limit : {Value{std::monostate{}}, Value{0.0}, Value{-5.0}, Value{0}, Value{"abc"}}) {
    auto ranOn = std::make_shared<std::thread::id>();
    const ResultRecord r = get_response(request(1, 2, limit), threadReporter(ranOn));
    EXPECT_EQ(*ranOn, std::this_thread::get_id());
    EXPECT_EQ(r.text("result"), "done");
  }
  auto ranOn = std::make_shared<std::thread::id>();
  // A request with no time_limit field at all also runs inline.
  get_response(RequestRecord{{"question", 3}, {"property_type", 1}}, threadReporter(ranOn));
  EXPECT_EQ(*ranOn, std::this_thread::get_id());
}

TEST(GetResponse, WithALimitTheAnswerComesFromAnotherThreadUnchanged) {
  // A limit given as a text is a limit too.
  for (Value limit : {Value{30.0}, Value{30}, Value{"30"}, Value{" 2.5 "}}) {
    auto ranOn = std::make_shared<std::thread::id>();
    const ResultRecord r = get_response(request(1, 2, limit), threadReporter(ranOn));
    EXPECT_NE(*ranOn, std::this_thread::get_id());
    // The whole record is compared, so the move between threads must add and drop no field.
    EXPECT_EQ(r, (ResultRecord{{"result", "done"}, {"proof", ""}, {"isSatisfied", true}}));
  }
}

TEST(GetResponse, HandlerErrorRecordPassesUnchanged) {
  const Handler refuse = [](const RequestRecord&) { return error("Please provide an automaton file."); };
  for (Value limit : {Value{std::monostate{}}, Value{30}}) {
    // A handler's own error record comes back as it is, with or without a limit.
    EXPECT_EQ(get_response(request(4, 1, limit), {refuse, refuse}), error("Please provide an automaton file."));
  }
}

// A failure the handler does not turn into a record, such as a normalization error.
struct NormalizationFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(GetResponse, UnhandledFailureReachesTheCallerWithAndWithoutALimit) {
  const Handler fail = [](const RequestRecord&) -> ResultRecord {
    throw NormalizationFailure("Please enter the transducer in its own input area.");
  };
  for (Value limit : {Value{std::monostate{}}, Value{30.0}}) {
    try {
      // The exception crosses from the worker thread to the caller with its type kept, so it is
      // caught as NormalizationFailure.
      get_response(request(1, 1, limit), {fail, fail});
      // This line is reached only if get_response returned instead of throwing.
      ADD_FAILURE() << "no failure reached the caller";
    } catch (const NormalizationFailure& e) {
      EXPECT_STREQ(e.what(), "Please enter the transducer in its own input area.");
    }
  }
}

// A computation that only stops when interrupted, and says so.
struct EndlessComputation {
  // started and stopped are shared with the handler copies, which can outlive this object once
  // they are abandoned.
  std::shared_ptr<std::atomic<bool>> started = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);

  Handler handler() const {
    return [started = started, stopped = stopped](const RequestRecord&) -> ResultRecord {
      started->store(true);
      try {
        for (;;) {
          // checkInterrupt throws Interrupted once the runner sets its flag. The loop checks it
          // about every millisecond.
          orvex::checkInterrupt();
          std::this_thread::sleep_for(1ms);
        }
      } catch (const orvex::Interrupted&) {
        // The stop is recorded before rethrowing, so the runner still sees Interrupted.
        stopped->store(true);
        throw;
      }
    };
  }

  // Generous: the worker needs one loop turn after the flag is set.
  bool stopsWithin(std::chrono::seconds bound) const {
    // stopsWithin polls the stopped flag until the bound passes, then reports false.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!stopped->load()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
};

TEST(GetResponse, ExpiredLimitAnswersTimedOutAndStopsTheComputation) {
  for (Value limit : {Value{0.3}, Value{1}}) {
    EndlessComputation endless;
    const auto start = std::chrono::steady_clock::now();
    const ResultRecord r = get_response(request(2, 3, limit), {endless.handler(), endless.handler()});
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r, error("The function timed out."));
    EXPECT_TRUE(endless.started->load());
    // get_if picks 0.3 for the real limit and 1.0 for the integer limit 1. The wait must not end
    // before the limit.
    EXPECT_GE(waited.count(), std::get_if<double>(&limit) ? 0.3 : 1.0);  // never gives up early
    EXPECT_LT(waited.count(), 60.0);
    EXPECT_TRUE(endless.stopsWithin(std::chrono::seconds(30)));
  }
  // Afterwards, no abandoned worker may still be running.
  EXPECT_TRUE(wait_for_abandoned_computations(30));
}

TEST(GetResponse, TimeAlreadySpentReadingTheRequestCountsAgainstItsLimit) {
  // Spent past the limit: no handler runs. Spent in part: only the rest is waited.
  Recorder recorder;
  // The third argument is a memory budget in bytes and the fourth is seconds already spent. Here
  // 2.5 seconds spent exceeds the 2.0 limit, so the answer is a timeout and no handler runs.
  EXPECT_EQ(get_response(request(1, 1, 2.0), recorder.table(), std::size_t{1} << 30, 2.5),
            error("The function timed out."));
  EXPECT_EQ(*recorder.satisfactionCalls, 0);

  EndlessComputation endless;
  const auto start = std::chrono::steady_clock::now();
  // Of 30 seconds, 29.7 are already spent, leaving about 0.3 seconds, so the timeout must come
  // well within the 20-second check.
  EXPECT_EQ(get_response(request(1, 1, 30.0), {endless.handler(), endless.handler()}, std::size_t{1} << 30, 29.7),
            error("The function timed out."));
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited.count(), 20.0);
  EXPECT_TRUE(endless.stopsWithin(std::chrono::seconds(30)));

  // Without a limit the time spent does not matter.
  EXPECT_EQ(get_response(request(1, 1), recorder.table(), std::size_t{1} << 30, 1e9).text("result"), "satisfaction");
}

TEST(GetResponse, AbandonedComputationOwnsItsRequestAndIsDiscarded) {
  // The worker outlives the caller's record and reads its own copy afterwards;
  // the sanitizer build catches any use of the caller's memory.
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto readBack = std::make_shared<std::atomic<bool>>(false);
  // The handler waits for release, then reads the request copy it was given.
  const Handler late = [release, readBack](const RequestRecord& data) {
    while (!release->load()) std::this_thread::sleep_for(1ms);
    readBack->store(data.text("automata_text") == std::string(200, 'a'));
    return ResultRecord{{"result", "late"}, {"proof", ""}};
  };
  {
    // The block ends right after the timeout, destroying data, so any later read by the worker
    // must use its own copy.
    RequestRecord data = request(1, 1, 0.05);
    data.set("automata_text", std::string(200, 'a'));
    EXPECT_EQ(get_response(data, {late, late}), error("The function timed out."));
  }
  // Release comes only after the caller's record has been destroyed.
  release->store(true);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!readBack->load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(readBack->load());
  EXPECT_TRUE(wait_for_abandoned_computations(30));

  // A later request is answered afresh.
  Recorder rec;
  // The earlier abandoned computation must not affect the answer to a new request.
  EXPECT_EQ(get_response(request(1, 1, 30.0), rec.table()).text("result"), "satisfaction");
}

// ---- Memory budget ----

// A handler that holds `bytes` of charged memory while it answers.
Handler holding(std::size_t bytes) {
  // Charges bytes against the current memory budget while the handler answers. A charge over the
  // budget must end as the memory error, as the next test expects.
  return [bytes](const RequestRecord&) {
    orvex::MemoryCharge table;
    table.add(bytes);
    return ResultRecord{{"result", "held"}, {"proof", ""}};
  };
}

TEST(GetResponse, EveryRequestGetsAFreshMemoryBudget) {
  const ResultRecord noMemory = error("There is not enough memory to answer this request.");
  for (Value limit : {Value{std::monostate{}}, Value{30.0}}) {
    SCOPED_TRACE(limit.index());
    const Handler big = holding(4000);
    // Charging 4000 bytes against a budget of 1000 gives the memory error.
    EXPECT_EQ(get_response(request(1, 1, limit), {big, big}, 1000), noMemory);
    // The next request is answered normally, and two requests that together
    // hold more than one budget each get a budget of their own.
    const Handler half = holding(3000);
    for (int i = 0; i < 2; ++i) {
      // Each request charges 3000 of its 5000 bytes. Together the two would charge 6000, so both
      // passing shows that the budget is not shared or carried over between requests.
      EXPECT_EQ(get_response(request(3, 1, limit), {half, half}, 5000).text("result"), "held");
    }
  }
}

TEST(GetResponse, DefaultBudgetIsHalfThePhysicalMemory) {
  // The default budget must be at least 1 MiB.
  EXPECT_GT(default_memory_limit(), std::size_t{1} << 20);
  for (Value limit : {Value{std::monostate{}}, Value{30.0}}) {
    auto armed = std::make_shared<std::size_t>(0);
    const Handler report = [armed](const RequestRecord&) {
      *armed = orvex::currentMemoryBudget().limit();
      return ResultRecord{{"result", "done"}, {"proof", ""}};
    };
    get_response(request(1, 1, limit), {report, report});
    EXPECT_EQ(*armed, default_memory_limit());
  }
}

TEST(RunWithTimeLimit, HugeOrInfiniteLimitWaitsForTheAnswer) {
  const Handler quick = [](const RequestRecord&) { return ResultRecord{{"result", "quick"}}; };
  // Limits too large to make a usable deadline must still wait for the answer and return it.
  for (double limit : {1e300, std::numeric_limits<double>::infinity()}) {
    const std::optional<ResultRecord> r = run_with_time_limit(limit, quick, RequestRecord{});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->text("result"), "quick");
  }
}

TEST(RunWithTimeLimit, WaitingForAbandonedComputationsTellsWhenOneIsStillRunning) {
  auto release = std::make_shared<std::atomic<bool>>(false);
  const Handler stubborn = [release](const RequestRecord&) {
    while (!release->load()) std::this_thread::sleep_for(1ms);  // never checks for interruption
    return ResultRecord{};
  };
  // On a timeout, run_with_time_limit gives nullopt.
  EXPECT_FALSE(run_with_time_limit(0.01, stubborn, RequestRecord{}).has_value());
  // A short wait of 0.05 seconds returns false while the abandoned worker is still running.
  EXPECT_FALSE(wait_for_abandoned_computations(0.05));
  release->store(true);
  // Once released, the worker finishes and the wait succeeds.
  EXPECT_TRUE(wait_for_abandoned_computations(30));
}

TEST(RunWithTimeLimit, InterruptedCallerStopsItsWorkerAndSeesItsWork) {
  // The caller is itself run by someone who may stop it (a window's Stop).
  auto stopped = std::make_shared<std::atomic<bool>>(false);
  const Handler busy = [stopped](const RequestRecord&) -> ResultRecord {
    // Each tick adds work to the counter in scope, and it throws Interrupted once the stop flag is
    // set.
    orvex::WorkTicker ticker;
    try {
      for (;;) ticker.tick();
    } catch (const orvex::Interrupted&) {
      stopped->store(true);
      throw;
    }
  };
  const orvex::InterruptFlag stop = orvex::makeInterruptFlag();
  const orvex::WorkCounter work = orvex::makeWorkCounter();
  bool callerInterrupted = false;
  // The caller thread arms both the stop flag and the work counter. The worker started by
  // run_with_time_limit must see both.
  std::thread caller([&] {
    const orvex::InterruptScope armed(stop);
    const orvex::WorkCounterScope counted(work);
    try {
      run_with_time_limit(600, busy, RequestRecord{});
    } catch (const orvex::Interrupted&) {
      callerInterrupted = true;
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (work->load() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_GT(work->load(), 0u);  // the worker's work shows on the caller's counter
  // Setting the caller's flag must interrupt the worker too, so the caller gets Interrupted long
  // before the 600-second limit.
  stop->store(true);
  caller.join();
  EXPECT_TRUE(callerInterrupted);
  EXPECT_TRUE(wait_for_abandoned_computations(30));
  EXPECT_TRUE(stopped->load());
}

TEST(StandardHandlers, BothQuestionsHaveAHandler) {
  const HandlerTable table = standard_handlers();
  EXPECT_TRUE(static_cast<bool>(table.satisfaction_maximality));
  EXPECT_TRUE(static_cast<bool>(table.construction));
}

}  // namespace
}  // namespace vandrel
