// The common intake of the satisfaction, maximality and approximate
// maximality questions: the language automaton and the property, or the
// refusal the first failing check gives. Internal to the handlers module.
#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "codes/codes.h"
#include "requests/handlers.h"
#include "requests/records.h"

namespace vandrel {

// A request field read as a whole number (integers, integral reals, digit
// texts), or nothing.
std::optional<std::int64_t> whole_field(const RequestRecord& data, std::string_view name);
// A request field read as a real, or nothing.
std::optional<double> real_field(const RequestRecord& data, std::string_view name);

// The answer record of a decision sentence and its proof.
ResultRecord answer(const std::string& result, const std::string& proof);

// The property of a request of type 2, 3 or 4 on the automaton, or the
// refusal.
std::variant<ResultRecord, std::shared_ptr<orvex::CodeProperty>> transducer_property(
    std::int64_t propertyType, const std::string& t_str, const std::shared_ptr<orvex::FA>& automaton);

// Question 1 of the theta-transducer property (type 5).
ResultRecord handle_theta(const RequestRecord& data, const std::string& t_str,
                          const std::shared_ptr<orvex::FA>& automaton);

// Questions 2 and 4 once automaton and property are built.
ResultRecord handle_maximality(const std::shared_ptr<orvex::FA>& automaton,
                               const std::shared_ptr<orvex::CodeProperty>& property);
ResultRecord handle_approximate_maximality(const RequestRecord& data, const std::shared_ptr<orvex::FA>& automaton,
                                           const std::shared_ptr<orvex::CodeProperty>& property);
// The three questions for the uniquely decodable code property.
ResultRecord handle_udcode(std::int64_t question, const std::shared_ptr<orvex::FA>& automaton,
                           const std::shared_ptr<orvex::CodeProperty>& property);

}  // namespace vandrel
