// Request records from Python dicts and result records as Python dicts: the
// same field values a JSON request file holds (None, bool, int, float, str).
// Tested by tests/python/test_answer.py.
#pragma once

#include <pybind11/pybind11.h>

#include "requests/records.h"

namespace vandrel::python {

// The dict's items in its order. Integers beyond 64 bits are clamped, as the
// command line clamps them. Throws TypeError for a key that is not a text or
// a value of another type.
RequestRecord recordOf(const pybind11::dict& request);

// The record's fields in order; texts that are not valid UTF-8 get U+FFFD in
// place of the bad bytes, as the command line writes them.
pybind11::dict dictOf(const Record& record);

// A C++ text as a Python str, bad UTF-8 replaced.
pybind11::str textOf(const std::string& text);

}  // namespace vandrel::python
