// The common intake of the satisfaction, maximality and approximate
// maximality questions: the language automaton and the property, or the
// refusal the first failing check gives. Internal to the handlers module.
#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "codes/codes.h"
#include "requests/catalogue.h"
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

// The property of a request of an input-altering, error-detection or
// error-correction kind on the automaton, or the refusal.
std::variant<ResultRecord, std::shared_ptr<orvex::CodeProperty>> transducer_property(
    catalogue::Property kind, const std::string& t_str, const std::shared_ptr<orvex::FA>& automaton);

// Satisfaction of the theta-transducer property.
ResultRecord handle_theta(const RequestRecord& data, const std::string& t_str,
                          const std::shared_ptr<orvex::FA>& automaton);

// Maximality and approximate maximality once automaton and property are built.
ResultRecord handle_maximality(const std::shared_ptr<orvex::FA>& automaton,
                               const std::shared_ptr<orvex::CodeProperty>& property);
ResultRecord handle_approximate_maximality(const RequestRecord& data, const std::shared_ptr<orvex::FA>& automaton,
                                           const std::shared_ptr<orvex::CodeProperty>& property);
// The three questions for the uniquely decodable code property.
ResultRecord handle_udcode(std::optional<catalogue::Question> question, const std::shared_ptr<orvex::FA>& automaton,
                           const std::shared_ptr<orvex::CodeProperty>& property);

}  // namespace vandrel
