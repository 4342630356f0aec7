// The parts of the module vandrel._core, each added by its own source.
#pragma once

#include <pybind11/pybind11.h>

namespace vandrel::python {

void bindCatalogue(pybind11::module_& module);  // bind_catalogue.cpp
void bindRequests(pybind11::module_& module);   // bind_requests.cpp
void bindLanguage(pybind11::module_& module);   // bind_language.cpp

}  // namespace vandrel::python
