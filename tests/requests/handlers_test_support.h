// Request records for the handler suites.
#pragma once

#include <string>

#include "requests/records.h"

namespace vandrel::testing_support {

// A request as the window fills it: every field present.
inline RequestRecord windowRequest(std::int64_t question, std::int64_t propertyType, const std::string& automaton,
                                   const std::string& transducer = "", std::int64_t fixedType = 0) {
  return RequestRecord{{"question", question},
                       {"automata_text", automaton},
                       {"epsilon", 0.01},
                       {"displacement", std::int64_t{1}},
                       {"dirichletT", 2.001},
                       {"property_type", propertyType},
                       {"s_int", std::int64_t{2}},
                       {"n_int", std::int64_t{5}},
                       {"l_int", std::int64_t{3}},
                       {"fixed_type", fixedType},
                       {"theta_text", std::string()},
                       {"transducer_text", transducer},
                       {"time_limit", std::monostate{}}};
}

inline std::string errorOf(const ResultRecord& record) { return record.text("error_message").value_or(""); }
inline std::string resultOf(const ResultRecord& record) { return record.text("result").value_or(""); }
inline std::string proofOf(const ResultRecord& record) { return record.text("proof").value_or(""); }

// An NFA text accepting exactly the given two-symbol-or-shorter words is
// easier to write as an expression; these are the expressions used below.
inline const std::string kPrefixCode = "0+10+11";  // maximal prefix code
inline const std::string kNotPrefix = "0+01";      // 0 is a prefix of 01

}  // namespace vandrel::testing_support
