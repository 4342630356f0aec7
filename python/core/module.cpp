// The module vandrel._core: the catalogue, request answering and the
// compiled languages, and the translation of their failures into the
// exception classes of vandrel.errors (texts unchanged).
// Tested by tests/python/.
#include <pybind11/pybind11.h>

#include <exception>

#include "python/core/bind.h"
#include "python/core/language.h"
#include "python/core/run_call.h"

namespace py = pybind11;

namespace {

// Raises the error class vandrel.errors picks for the text.
void raiseRefusal(const char* text) {
  const py::object errorFor = py::module_::import("vandrel.errors").attr("error_for");
  const py::object error = errorFor(py::str(text));
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
}

void translateFailures(std::exception_ptr failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const vandrel::python::TimeLimitReached& reached) {
    raiseRefusal(reached.what());
  } catch (const vandrel::python::MemoryLimitReached& reached) {
    raiseRefusal(reached.what());
  } catch (const vandrel::python::Refused& refused) {
    raiseRefusal(refused.what());
  }
}

}  // namespace

PYBIND11_MODULE(_core, module) {
  module.doc() = "The compiled part of the vandrel package; use the package itself.";
  vandrel::python::bindCatalogue(module);
  vandrel::python::bindRequests(module);
  vandrel::python::bindLanguage(module);
  py::register_exception_translator(&translateFailures);
}
