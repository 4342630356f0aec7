// Reading a request record from JSON.
//
// Two passes. A quick scan counts bracket nesting outside strings and refuses
// deep input before the parser sees it. Then nlohmann's SAX parser (itself
// iterative) feeds a small handler that accepts exactly one flat object and
// sets each field as it arrives, so the field order of the text is kept, a
// nested value stops the parse at once, and an integer too large for 64 bits
// can be told from a real by its spelling.
// Tested by tests/cli/json_request_test.cpp.
#include "cli/json_request.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/json_result.h"
#include "cli/text_input.h"
#include "cli/unusable_input.h"

namespace vandrel::cli {

namespace {

using nlohmann::json;

// Longest part of a parser message quoted back; its "last read" token may be
// as long as the input.
constexpr std::size_t kMaxQuotedMessage = 200;

// Cuts a message to kMaxQuotedMessage bytes without splitting a UTF-8 sequence.
std::string shortened(std::string message) {
  if (message.size() <= kMaxQuotedMessage) return message;
  std::size_t cut = kMaxQuotedMessage;
  while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
  message.resize(cut);
  return message + "...";
}

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string parserMessage(const std::string& what) {
  const std::size_t tagEnd = what.find("] ");
  if (!what.empty() && what.front() == '[' && tagEnd != std::string::npos) return shortened(what.substr(tagEnd + 2));
  return shortened(what);
}

// An integer spelled without fraction or exponent ("-123"), which the parser
// hands over as a real only when it does not fit 64 bits.
bool spelledAsInteger(const std::string& spelling) {
  return !spelling.empty() && spelling.find_first_of(".eE") == std::string::npos;
}

std::int64_t clampedInteger(bool negative) {
  return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

// SAX handler accepting one object of scalar values. Returning false from an
// event stops the parse; `refusal` then says why.
class FlatObjectReader {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  bool null() { return setValue(std::monostate{}); }
  bool boolean(bool value) { return setValue(value); }
  bool number_integer(number_integer_t value) { return setValue(std::int64_t{value}); }
  bool number_unsigned(number_unsigned_t value) {
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
      return setValue(clampedInteger(false));
    }
    return setValue(static_cast<std::int64_t>(value));
  }
  bool number_float(number_float_t value, const string_t& spelling) {
    if (spelledAsInteger(spelling)) return setValue(clampedInteger(spelling.front() == '-'));
    return setValue(double{value});
  }
  bool string(string_t& value) {
    if (value.find('\0') != std::string::npos) {
      return refuse("The field " + jsonString(key_) + " holds a NUL character; texts must be plain text.");
    }
    return setValue(std::move(value));
  }
  bool binary(binary_t&) { return refuse("The input holds binary data."); }

  bool start_object(std::size_t) {
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    return refuse(nestedValueMessage());
  }
  bool end_object() {
    depth_ = 0;
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ == 0) return refuse("The input is a JSON list, not an object.");
    return refuse(nestedValueMessage());
  }
  bool end_array() { return true; }
  bool key(string_t& name) {
    if (parsed_.record.contains(name)) return refuse("The field " + jsonString(name) + " appears twice.");
    key_ = std::move(name);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
    if (!refusal_) refusal_ = "The input is not valid JSON: " + parserMessage(failure.what());
    return false;
  }

  const std::optional<std::string>& refusal() const { return refusal_; }
  ParsedRequest take() { return std::move(parsed_); }

 private:
  bool setValue(Value value) {
    if (depth_ == 0) return refuse("The input is a single JSON value, not an object.");
    if (!isRequestField(key_)) parsed_.unknownFields.push_back(key_);
    parsed_.record.set(key_, std::move(value));
    return true;
  }
  std::string nestedValueMessage() const {
    return "The field " + jsonString(key_) +
           " holds a list or an object; values must be null, true, false, numbers or texts.";
  }
  bool refuse(std::string message) {
    refusal_ = shortened(std::move(message));
    return false;
  }

  int depth_ = 0;                       // 0 outside the object, 1 inside it (nothing deeper is accepted)
  std::string key_;                     // key of the value being read
  ParsedRequest parsed_;                // fields read so far
  std::optional<std::string> refusal_;  // why the parse stopped, once it has
};

bool isBlankText(std::string_view text) { return trimmed(text).empty(); }

}  // namespace

std::size_t jsonNestingDepth(std::string_view text, std::size_t cap) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > cap) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

bool isRequestField(std::string_view name) {
  static constexpr std::array kRequestFields = {
      field::question,      field::automata_text,   field::epsilon,    field::displacement, field::dirichletT,
      field::property_type, field::s_int,           field::n_int,      field::l_int,        field::fixed_type,
      field::theta_text,    field::transducer_text, field::time_limit,
  };
  return std::find(kRequestFields.begin(), kRequestFields.end(), name) != kRequestFields.end();
}

ParsedRequest parseRequestJson(std::string_view text) {
  if (isBlankText(text)) throw UnusableInput("The input is empty.");
  if (jsonNestingDepth(text) > MAX_JSON_DEPTH) {
    throw UnusableInput("The input is nested too deeply (more than " + std::to_string(MAX_JSON_DEPTH) + " levels).");
  }
  FlatObjectReader reader;
  const bool complete = json::sax_parse(text, &reader);
  if (!complete) throw UnusableInput(reader.refusal().value_or("The input is not valid JSON."));
  return reader.take();
}

}  // namespace vandrel::cli
