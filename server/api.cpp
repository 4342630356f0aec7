// A computing request is read as the command line reads a request file,
// waits for a place and a worker, runs under the server's time cap and
// memory budget, armed so that a Stop or a hang-up interrupts it, and is
// answered with the command line's own JSON.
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

// The request's time limit, read as the dispatcher reads it, capped; a
// request within the cap is left exactly as it came.
RequestRecord withCappedTimeLimit(RequestRecord request, double cap) {
  const std::optional<std::string> text = request.text(field::time_limit);
  const std::optional<double> limit = text ? detail::readReal(*text) : request.real(field::time_limit);
  if (!limit || !(*limit > 0) || *limit > cap) request.set(field::time_limit, cap);
  return request;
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

// Runs `work` for the request in a place with a worker, armed to stop;
// `work` gets the capped request.
Reply compute(const std::string& body, const Caller& caller, Admission& admission, RunningRequests& running,
              double cap, const std::function<Reply(const RequestRecord&)>& work) {
  auto read = readRequest(body);
  if (auto* refusal = std::get_if<Reply>(&read)) return std::move(*refusal);
  const auto place = admission.tryEnter();
  if (!place) return errorReply(503, kBusy);
  const auto registered = running.add(caller.id, caller.ends);
  const auto& entry = registered->entry();
  if (!place->waitForWorker(entry.stop)) return errorReply(200, kStopped);
  const orvex::InterruptScope armed(entry.stop);
  const orvex::WorkCounterScope counted(entry.work);
  Reply reply = work(withCappedTimeLimit(std::get<RequestRecord>(std::move(read)), cap));
  // The interruption reaches the answer as a failure record; the client is told plainly.
  if (entry.stop->load()) return errorReply(200, kStopped);
  return reply;
}

}  // namespace

Reply Api::answer(const std::string& body, const Caller& caller) {
  const std::size_t memory = limits_.memoryLimitBytes;
  return compute(body, caller, admission_, running_, limits_.maxTimeSeconds, [memory](const RequestRecord& request) {
    const ResultRecord result =
        cli::answerRequest(request, [memory](const RequestRecord& data) { return get_response(data, memory); });
    return Reply{200, "application/json", cli::recordToJson(result)};
  });
}

Reply Api::diagram(const std::string& body, const Caller& caller) {
  const std::size_t memory = limits_.memoryLimitBytes;
  return compute(body, caller, admission_, running_, limits_.maxTimeSeconds, [memory](const RequestRecord& request) {
    const ResultRecord result =
        cli::answerRequest(request, [memory](const RequestRecord& data) { return get_response(data, memory); });
    draw::DiagramFile diagram;
    try {
      diagram = cli::drawAnswer("diagram.svg", request, result, memory);
    } catch (const draw::DrawError&) {
      return errorReply(422, "The diagram could not be drawn.");
    }
    if (diagram.contents.empty()) return errorReply(422, "No diagram was drawn: " + diagram.message);
    return Reply{200, "image/svg+xml", std::move(diagram.contents)};
  });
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
