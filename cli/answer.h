// Answering one request record the way the window does: the responder's
// record, or, when the responder raises a failure, an error record carrying
// the failure's text. Also tells answers from refusals for the exit status.
// Tested by tests/cli/answer_test.cpp.
#pragma once

#include <functional>

#include "requests/records.h"

namespace vandrel::cli {

// What answers a request; get_response in the program, a stand-in in tests.
using Responder = std::function<ResultRecord(const RequestRecord&)>;

enum class Outcome {
  Answer,    // the record holds `result`
  Refusal,   // the record holds `error_message`
  NoAnswer,  // neither: the dispatcher matched no question
};

// Exit statuses of the program.
inline constexpr int EXIT_ANSWER = 0;
inline constexpr int EXIT_REFUSAL = 1;   // a refusal or no answer (in a batch: on some line)
inline constexpr int EXIT_UNUSABLE = 2;  // input or options that make no request

// Refusal when `error_message` is present, else Answer when `result` is, else NoAnswer.
Outcome outcomeOf(const ResultRecord& result);

// The responder's record for the request; a failure it raises becomes
// {"error_message": its text}, as the window shows it.
ResultRecord answerRequest(const RequestRecord& request, const Responder& respond);

}  // namespace vandrel::cli
