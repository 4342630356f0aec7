// Building the language automaton and the input-altering or trajectory
// property from normalized texts, and the fixed properties by code.
// Tested by tests/requests/quenta_shared_build_test.cpp.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "codes/codes.h"
#include "fio/fio.h"
#include "requests/records.h"

namespace vandrel {

// The object text's automaton (or list of objects); when the text is not an
// object text, the automaton of it read as a regular expression. Throws
// quenta_shared::IncorrectFormat "could not build automaton" when neither
// works; other reader failures (ObjectBuildError) pass through.
orvex::ReadResult construct_automaton(std::string_view aut_str);

// "readOneFromString" or "str2regexp": which reading of the text works.
// Throws quenta_shared::IncorrectFormat "could not read from string".
std::string detect_automaton_type(std::string_view aut_str);

// IATProp on a transducer text, or the trajectory property of an expression
// over {0, 1} on the given alphabet. Throws quenta_shared::IncorrectFormat
// when the trajectory cannot be built or several objects are given; a plain
// automaton raises the property's own type failure.
std::shared_ptr<orvex::CodeProperty> construct_input_alt_prop(std::string_view t_str,
                                                              const std::set<std::string>& sigma);
// The same decision without building: "INALT" or "TRAJECT".
std::string construct_input_alt_prop_code(std::string_view t_str, const std::set<std::string>& sigma);

// Whether the automaton's symbols are all known to the property (always for
// a plain trajectory property, whose transducer is built on them).
bool is_subset(const orvex::FA& aut, const orvex::CodeProperty& property);

// The fixed property the field names (a fixed kind's number, its digit text,
// or its name such as "PREFIX") on the alphabet, or null for anything else.
std::shared_ptr<orvex::CodeProperty> create_fixed_property(const std::set<std::string>& alphabet,
                                                           const Value& fixed_type);

}  // namespace vandrel
