// The request catalogue as Python data, so the pure-Python surface builds
// its requests from the same numbers, words and starting values as every
// other front end instead of spelling them again.
// Tested by tests/python/test_properties.py.
#include <pybind11/pybind11.h>

#include "python/core/bind.h"
#include "requests/catalogue.h"
#include "requests/records.h"

namespace py = pybind11;

namespace vandrel::python {

namespace {

py::str text(std::string_view view) { return py::str(view.data(), view.size()); }

py::dict questions() {
  py::dict out;  // command-line word -> number
  for (const auto& entry : catalogue::kQuestions) out[text(entry.word)] = catalogue::number(entry.question);
  return out;
}

py::dict properties() {
  py::dict out;  // command-line word -> number
  for (const auto& entry : catalogue::kProperties) out[text(entry.word)] = catalogue::number(entry.property);
  return out;
}

py::dict fixedKinds() {
  py::dict out;  // command-line word -> (number, caption)
  for (const auto& entry : catalogue::kFixedKinds) {
    out[text(entry.word)] = py::make_tuple(catalogue::number(entry.fixed), text(entry.caption));
  }
  return out;
}

py::dict startingValues() {
  const catalogue::StartingValues& start = catalogue::kStartingValues;
  py::dict out;
  out["epsilon"] = start.epsilon;
  out["dirichletT"] = start.dirichletT;
  out["displacement"] = start.displacement;
  out["time_limit"] = start.timeLimitSeconds;
  return out;
}

py::dict fieldNames() {
  py::dict out;  // each request field's name under itself, so a misspelt name fails at import
  for (const std::string_view name :
       {field::question, field::automata_text, field::epsilon, field::displacement, field::dirichletT,
        field::property_type, field::s_int, field::n_int, field::l_int, field::fixed_type, field::theta_text,
        field::transducer_text, field::time_limit, field::error_message, field::result, field::proof,
        field::isSatisfied}) {
    out[text(name)] = text(name);
  }
  return out;
}

bool offers(std::int64_t question, std::int64_t property) {
  const auto askedQuestion = catalogue::questionOf(question);
  const auto askedProperty = catalogue::propertyOf(property);
  return askedQuestion && askedProperty && catalogue::offers(*askedQuestion, *askedProperty);
}

}  // namespace

void bindCatalogue(py::module_& module) {
  module.attr("QUESTIONS") = questions();
  module.attr("PROPERTIES") = properties();
  module.attr("FIXED_KINDS") = fixedKinds();
  module.attr("STARTING_VALUES") = startingValues();
  module.attr("FIELDS") = fieldNames();
  module.def("offers", &offers, py::arg("question"), py::arg("property"),
             "Whether the question (a number) offers the property kind (a number).");
}

}  // namespace vandrel::python
