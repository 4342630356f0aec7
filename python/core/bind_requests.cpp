// vandrel._core.respond: one request record answered as the command line
// answers it (the dispatcher under the request's time limit and a memory
// limit; a failure becomes the error record the window shows), off the GIL.
// Tested by tests/python/test_answer.py.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "cli/answer.h"
#include "cli/json_request.h"
#include "python/core/bind.h"
#include "python/core/records_py.h"
#include "python/core/run_call.h"
#include "requests/handlers.h"

namespace py = pybind11;

namespace vandrel::python {

namespace {

py::tuple respond(const py::dict& request, std::optional<double> timeLimit, std::optional<std::size_t> memoryLimit) {
  RequestRecord record = recordOf(request);
  const Limits limits = limitsOf(timeLimit, memoryLimit);
  if (limits.seconds) record.set(field::time_limit, *limits.seconds);

  ResultRecord result;
  // The dispatcher keeps the time limit and the budget itself, so the runner
  // only waits and passes Ctrl+C on.
  runReleased(Limits{std::nullopt, static_cast<std::size_t>(-1)}, [&] {
    result = cli::answerRequest(record, [&limits](const RequestRecord& data) {
      return get_response(data, limits.memoryBytes);
    });
  });

  py::list witnesses;
  for (const WitnessWord& witness : result.witnesses()) {
    witnesses.append(py::make_tuple(textOf(witness.word), textOf(witness.caption)));
  }
  py::list unknown;
  for (const auto& [name, value] : record.fields()) {
    if (!cli::isRequestField(name)) unknown.append(textOf(name));
  }
  return py::make_tuple(dictOf(result), witnesses, unknown);
}

}  // namespace

void bindRequests(py::module_& module) {
  module.def("respond", &respond, py::arg("request"), py::arg("time_limit") = py::none(),
             py::arg("memory_limit") = py::none(),
             "The result record of a request record, its witness words as (word, caption) pairs, and the "
             "request's field names that name no field.");
}

}  // namespace vandrel::python
