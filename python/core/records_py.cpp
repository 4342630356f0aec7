// Tested by tests/python/test_answer.py.
#include "python/core/records_py.h"

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

namespace py = pybind11;

namespace vandrel::python {

namespace {

// PyLong_AsLongLongAndOverflow does not raise when the value is out of range. It sets overflow to
// +1 or -1 instead, and the value is clamped to the int64 bounds: 2**70 gives INT64_MAX and -2**70
// gives INT64_MIN.
std::int64_t clampedInteger(const py::handle& value) {
  int overflow = 0;
  const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
  if (overflow > 0) return std::numeric_limits<std::int64_t>::max();
  if (overflow < 0) return std::numeric_limits<std::int64_t>::min();
  // -1 is also a valid integer, so only a pending Python error marks a failed conversion.
  if (number == -1 && PyErr_Occurred()) throw py::error_already_set();
  return number;
}

// None maps to monostate. The name is used only in the TypeError text. Any type other than bool,
// int, float or str is refused.
Value valueOf(const std::string& name, const py::handle& value) {
  if (value.is_none()) return std::monostate{};
  // bool before int: True is an int to Python.
  if (py::isinstance<py::bool_>(value)) return value.cast<bool>();
  if (py::isinstance<py::int_>(value)) return clampedInteger(value);
  if (py::isinstance<py::float_>(value)) return value.cast<double>();
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  throw py::type_error("The request field '" + name + "' holds a " +
                       std::string(py::str(value.get_type().attr("__name__"))) +
                       "; a field holds None, a bool, a number or a str.");
}

// Each Value alternative is turned back into the matching Python object, so dictOf gives back the
// same kinds that valueOf accepts.
py::object objectOf(const Value& value) {
  struct Visitor {
    py::object operator()(std::monostate) const { return py::none(); }
    py::object operator()(bool truth) const { return py::bool_(truth); }
    py::object operator()(std::int64_t number) const { return py::int_(number); }
    py::object operator()(double number) const { return py::float_(number); }
    py::object operator()(const std::string& text) const { return textOf(text); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

py::str textOf(const std::string& text) {
  // The "replace" handler puts U+FFFD in place of each invalid byte sequence instead of failing.
  // The new reference is stolen, so the returned str owns it.
  PyObject* decoded = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

RequestRecord recordOf(const py::dict& request) {
  RequestRecord record;
  for (const auto& [key, value] : request) {
    // The key is checked before the cast, so a non-str key gets this sentence rather than a
    // pybind11 cast error.
    if (!py::isinstance<py::str>(key)) throw py::type_error("The keys of a request are field names (str).");
    const std::string name = key.cast<std::string>();
    record.set(name, valueOf(name, value));
  }
  return record;
}

py::dict dictOf(const Record& record) {
  py::dict out;
  for (const auto& [name, value] : record.fields()) out[textOf(name)] = objectOf(value);
  return out;
}

}  // namespace vandrel::python
