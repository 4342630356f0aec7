// The request dispatcher and the question handlers it calls.
//
// get_response refuses a request without question or property, picks the
// handler of the question and runs it on the calling thread, or, under a time
// limit, on a worker thread armed for interruption while the caller waits at
// most the limit. Either way the handler runs under a fresh memory budget.
// The handlers themselves live in the other handlers_* sources.
// Tested by tests/requests/dispatcher_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "codes/codes.h"
#include "requests/computation_thread.h"
#include "requests/records.h"

namespace vandrel {

// Satisfaction, maximality and approximate maximality.
ResultRecord handle_satisfaction_maximality(const RequestRecord& data);
// Construction.
ResultRecord handle_construction(const RequestRecord& data);

// The language automaton of the request's automaton text as the handlers read
// it, or the refusal they would give.
std::variant<ResultRecord, std::shared_ptr<orvex::FA>> language_automaton(const RequestRecord& data);

// The satisfaction answer (result, proof, isSatisfied) or a refusal, for
// every property but the uniquely decodable code and theta properties.
ResultRecord check_satisfaction(const std::shared_ptr<orvex::FA>& automaton,
                                const std::shared_ptr<orvex::CodeProperty>& prop);
// The same answer for the violation `search` finds (the property's own
// search, or one sharing its compiled operands with a later question).
ResultRecord satisfaction_record(const orvex::CodeProperty& prop, const std::function<orvex::Violation()>& search);
// The randomized maximality answer for an error bound, the Dirichlet
// parameter t and a displacement, or a refusal of the parameters.
ResultRecord check_approx_maximality(const std::shared_ptr<orvex::FA>& automaton,
                                     const std::shared_ptr<orvex::CodeProperty>& prop, double eps, double t,
                                     std::int64_t disp);
// Construction by an input-altering or trajectory property text (N, L, S).
ResultRecord handle_iap(std::int64_t n_num, std::int64_t l_num, std::int64_t s_num, const std::string& t_str);
// Construction by an input-preserving transducer text (N, L, S).
ResultRecord handle_ipp(std::int64_t n_num, std::int64_t l_num, std::int64_t s_num, const std::string& t_str);

// What a front end answers when its user (or a client that went away) stops
// a computation.
inline constexpr std::string_view COMPUTATION_STOPPED_MESSAGE = "The computation was stopped.";

// The handlers get_response dispatches to; tests pass their own.
struct HandlerTable {
  Handler satisfaction_maximality;  // every question about a given language
  Handler construction;             // construction
};

// The two handlers above.
HandlerTable standard_handlers();

// The memory one request may hold unless its caller says otherwise: half the
// machine's physical memory (no limit when the system does not tell it).
std::size_t default_memory_limit();

// Answers one request with the standard handlers, under the default memory
// limit or the given one (in bytes).
ResultRecord get_response(const RequestRecord& data);
// `spentSeconds` of the request's time limit already went on reading it (a
// program that loads large files counts from its start), so the handler gets
// only the rest; none left answers "The function timed out." at once.
ResultRecord get_response(const RequestRecord& data, std::size_t memoryLimitBytes, double spentSeconds = 0);
// Answers one request with the given handlers. Question, property type and
// time limit may also be texts that spell numbers. A question the catalogue
// does not list gives an empty record. The handler runs under a fresh
// memory budget of `memoryLimitBytes`; running out of it (or of memory) gives
// the error record "There is not enough memory to answer this request.". Any
// other failure the handler raises reaches the caller unchanged, with or
// without a time limit.
ResultRecord get_response(const RequestRecord& data, const HandlerTable& handlers);
ResultRecord get_response(const RequestRecord& data, const HandlerTable& handlers, std::size_t memoryLimitBytes,
                          double spentSeconds = 0);

// Runs the handler on a worker thread and waits at most `seconds` (fractions
// allowed; a limit too large to wait for is waited out without bound). Gives
// the handler's record, rethrows its failure on the calling thread, or gives
// nullopt once the limit expires; the abandoned worker is then asked to stop
// at its next orvex::checkInterrupt() and its result is dropped. The worker
// owns copies of the handler and the record, so it shares nothing with later
// requests. A caller armed for interruption that is asked to stop while it
// waits stops the worker the same way and gets orvex::Interrupted; the worker
// counts its work into the caller's work counter, if it has one.
std::optional<ResultRecord> run_with_time_limit(double seconds, const Handler& handler, const RequestRecord& data);

// Waits at most `seconds` for every worker, abandoned ones included, to end;
// true when none is left. A program calls it before it exits, so no worker is
// still running while the program's static objects are destroyed.
bool wait_for_abandoned_computations(double seconds);

}  // namespace vandrel
