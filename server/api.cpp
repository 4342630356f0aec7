// A computing request is read as the command line reads a request file,
// waits for a place and a worker, runs under the server's time cap and
// memory budget, armed so that a Stop or a hang-up interrupts it, and is
// answered with the command line's own JSON. The computation runs on the
// thread that took the request (the admission bounds how many do at once);
// its time limit is kept by the registry's watcher, which stops it at the
// deadline, rather than by a thread started for each request.
// Tested by tests/server/server_test.cpp.
#include "server/api.h"

#include <algorithm>
#include <functional>
#include <variant>

#include "cli/answer.h"
#include "cli/diagram_file.h"
#include "cli/json_request.h"
#include "cli/json_result.h"
#include "cli/text_input.h"
#include "cli/unusable_input.h"
#include "common/budget.h"
#include "common/interrupt.h"
#include "requests/handlers.h"
#include "requests/quenta_shared.h"
#include "requests/text_forms.h"

namespace vandrel::server {

namespace {

const std::string kStopped(COMPUTATION_STOPPED_MESSAGE);
const std::string kBusy = "The server is busy; please try again in a moment.";

// The request's time limit, read as the dispatcher reads it and capped.
double cappedTimeLimit(const RequestRecord& request, double cap) {
  const std::optional<std::string> text = request.text(field::time_limit);
  const std::optional<double> limit = text ? detail::readReal(*text) : request.real(field::time_limit);
  if (!limit || !(*limit > 0) || *limit > cap) return cap;
  return *limit;
}

// The parsed request, or the 400 reply saying why there is none.
std::variant<RequestRecord, Reply> readRequest(const std::string& body) {
  if (!cli::isText(body)) return errorReply(400, "The request is not UTF-8 text.");
  try {
    return cli::parseRequestJson(body).record;
  } catch (const cli::UnusableInput& unusable) {
    return errorReply(400, std::string("The request is not usable: ") + unusable.what());
  }
}

}  // namespace

Reply errorReply(int status, const std::string& message) {
  return {status, "application/json", cli::recordToJson(error(message))};
}

namespace {

// Answers the request on this thread within its time limit: without its
// limit the dispatcher runs the handler right here, under the memory budget,
// while the registry's watcher stops it once the limit passes.
ResultRecord answerInTime(RequestRecord request, double limit, std::size_t memory, RunningRequests::Handle& clock) {
  RequestRecord unlimited = request;
  unlimited.set(field::time_limit, Value{});
  clock.startClock(limit);
  const ResultRecord result =
      cli::answerRequest(unlimited, [memory](const RequestRecord& data) { return get_response(data, memory); });
  if (!clock.stopClock()) return result;
  // The dispatcher's own record for a request whose whole limit is spent.
  request.set(field::time_limit, limit);
  return get_response(request, memory, limit);
}

// Runs `work` for the request in a place with a worker, armed to stop;
// `work` gets the request and its capped time limit.
Reply compute(const std::string& body, const Caller& caller, Admission& admission, RunningRequests& running,
              double cap, const std::function<Reply(const RequestRecord&, double, RunningRequests::Handle&)>& work) {
  auto read = readRequest(body);
  if (auto* refusal = std::get_if<Reply>(&read)) return std::move(*refusal);
  const auto place = admission.tryEnter();
  if (!place) return errorReply(503, kBusy);
  const auto registered = running.add(caller.id, caller.ends);
  const auto& entry = registered->entry();
  if (!place->waitForWorker(entry.stop)) return errorReply(200, kStopped);
  const orvex::InterruptScope armed(entry.stop);
  const orvex::WorkCounterScope counted(entry.work);
  const RequestRecord& request = std::get<RequestRecord>(read);
  Reply reply = work(request, cappedTimeLimit(request, cap), *registered);
  // The interruption reaches the answer as a failure record; the client is told plainly.
  if (entry.stop->load()) return errorReply(200, kStopped);
  return reply;
}

}  // namespace

Reply Api::answer(const std::string& body, const Caller& caller) {
  const std::size_t memory = limits_.memoryLimitBytes;
  const auto answer = [memory](const RequestRecord& request, double limit, RunningRequests::Handle& clock) {
    return Reply{200, "application/json", cli::recordToJson(answerInTime(request, limit, memory, clock))};
  };
  return compute(body, caller, admission_, running_, limits_.maxTimeSeconds, answer);
}

Reply Api::diagram(const std::string& body, const Caller& caller) {
  const std::size_t memory = limits_.memoryLimitBytes;
  const auto drawn = [memory](const RequestRecord& request, double limit, RunningRequests::Handle& clock) {
    const ResultRecord result = answerInTime(request, limit, memory, clock);
    draw::DiagramFile diagram;
    try {
      diagram = cli::drawAnswer("diagram.svg", request, result, memory);
    } catch (const draw::DrawError&) {
      return errorReply(422, "The diagram could not be drawn.");
    }
    if (diagram.contents.empty()) return errorReply(422, "No diagram was drawn: " + diagram.message);
    return Reply{200, "image/svg+xml", std::move(diagram.contents)};
  };
  return compute(body, caller, admission_, running_, limits_.maxTimeSeconds, drawn);
}

Reply Api::check(const std::string& body) {
  auto read = readRequest(body);
  if (auto* refusal = std::get_if<Reply>(&read)) return std::move(*refusal);
  const auto place = admission_.tryEnter();
  if (!place) return errorReply(503, kBusy);
  if (!place->waitForWorker(orvex::makeInterruptFlag())) return errorReply(200, kStopped);
  const RequestRecord& texts = std::get<RequestRecord>(read);
  using text_forms::Area;
  const std::pair<std::string_view, Area> areas[] = {{field::automata_text, Area::Automaton},
                                                     {field::transducer_text, Area::Transducer},
                                                     {field::theta_text, Area::Theta}};
  Record verdicts;
  for (const auto& [name, area] : areas) {
    if (const auto text = texts.textView(name)) verdicts.set(name, text_forms::acceptedForm(area, *text));
  }
  return {200, "application/json", cli::recordToJson(verdicts)};
}

}  // namespace vandrel::server
