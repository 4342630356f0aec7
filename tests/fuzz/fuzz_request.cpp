// Fuzz target: a whole request, answered through get_response.
//
// The input's first line chooses the question, property, fixed type and the
// construction integers (one character each); the rest is split at lines
// "%%" into the automaton, property and antimorphism texts. The request runs
// under a short time limit and a small memory budget. The answer must be a
// record of one of its two shapes, or one of the failures the handlers
// document as passing through (the automaton text's format failure, the caret
// failure, a property text's build failure, and on the theta path the
// failures of its first reading); any other exception is a finding. An abandoned computation
// must stop soon after its limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "codes/codes.h"
#include "common/text_errors.h"
#include "requests/expand_carets.h"
#include "requests/handlers.h"
#include "requests/quenta_shared.h"
#include "requests/records.h"
#include "requests/util.h"

namespace {

using vandrel::RequestRecord;
using vandrel::ResultRecord;

constexpr double kTimeLimitSeconds = 0.5;
constexpr std::size_t kMemoryLimit = std::size_t{256} << 20;
// Generous: a computation must notice its interruption within milliseconds.
constexpr double kStopWithinSeconds = 5;

std::int64_t choice(std::string_view header, std::size_t at, std::int64_t range) {
  if (at >= header.size()) return 0;
  // '0'..'9' give 0..9 within the usual ranges, so seeds stay readable.
  return static_cast<unsigned char>(header[at] - '0') % range;
}

std::vector<std::string> texts(std::string_view body) {
  std::vector<std::string> parts;
  static constexpr std::string_view separator = "\n%%\n";
  std::size_t start = 0;
  while (parts.size() < 3) {
    const std::size_t end = body.find(separator, start);
    parts.emplace_back(body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + separator.size();
  }
  parts.resize(3);
  return parts;
}

RequestRecord requestOf(std::string_view input) {
  const std::size_t lineEnd = input.find('\n');
  const std::string_view header = input.substr(0, lineEnd);
  const std::string_view body = lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);
  const std::vector<std::string> parts = texts(body);
  return RequestRecord{
      {"question", std::int64_t{choice(header, 0, 5)}},
      {"automata_text", vandrel::strip_blanks(parts[0])},
      {"epsilon", 0.1},
      {"displacement", std::int64_t{1}},
      {"dirichletT", 2.001},
      {"property_type", std::int64_t{choice(header, 1, 6)}},
      {"s_int", std::int64_t{choice(header, 3, 12)}},
      {"n_int", std::int64_t{choice(header, 4, 10)}},
      {"l_int", std::int64_t{choice(header, 5, 10)}},
      {"fixed_type", std::int64_t{choice(header, 2, 9)}},
      {"theta_text", vandrel::strip_blanks(parts[2])},
      {"transducer_text", vandrel::strip_blanks(parts[1])},
      {"time_limit", kTimeLimitSeconds},
  };
}

void checkShape(const ResultRecord& result) {
  if (result.contains("error_message")) {
    fuzz::check(result.size() == 1 && result.text("error_message").has_value(), "malformed error record");
    return;
  }
  fuzz::check(result.text("result").has_value(), "a record without result or error_message");
  for (const auto& [name, value] : result.fields()) {
    fuzz::check(name == "result" || name == "proof" || name == "isSatisfied", "unknown result field " + name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const RequestRecord request = requestOf(fuzz::asText(data, size));
  try {
    checkShape(vandrel::get_response(request, kMemoryLimit));
  } catch (const vandrel::util::IncorrectFormat&) {
    // The automaton text's normalization failure; the dispatcher passes it on.
  } catch (const vandrel::CaretError&) {
    // A bad exponent in a property text; passed on likewise.
  } catch (const orvex::ObjectBuildError&) {
    // A property text that parsed but builds no object; reader failures pass.
  } catch (const orvex::TypeError&) {
    // The theta path passes on the failures of its first reading, such as a
    // plain automaton given where a transducer belongs; nothing else may.
    if (request.integer("property_type") != 5) throw;
  } catch (const vandrel::quenta_shared::IncorrectFormat&) {
    // Likewise several objects in the theta path's property text.
    if (request.integer("property_type") != 5) throw;
  }
  fuzz::check(vandrel::wait_for_abandoned_computations(kStopWithinSeconds),
              "an abandoned computation did not stop after its time limit");
  return 0;
}
