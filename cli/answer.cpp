// Answering one request and classifying the answer.
// Tested by tests/cli/answer_test.cpp.
#include "cli/answer.h"

#include <exception>

namespace vandrel::cli {

Outcome outcomeOf(const ResultRecord& result) {
  if (result.contains(field::error_message)) return Outcome::Refusal;
  if (result.contains(field::result)) return Outcome::Answer;
  return Outcome::NoAnswer;
}

ResultRecord answerRequest(const RequestRecord& request, const Responder& respond) {
  try {
    return respond(request);
  } catch (const std::exception& failure) {
    return error_for_failure(failure);
  } catch (...) {
    // Reported like any other failure, with the window's wording: the
    // process must answer every request, whatever a handler throws.
    return error("An unexpected failure ended the computation.");
  }
}

}  // namespace vandrel::cli
