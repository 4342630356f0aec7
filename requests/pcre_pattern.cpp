// PcrePattern: RAII around pcre2_code, with search, anchored match and
// replace-all through pcre2_substitute.
//
// Replacement runs pcre2_substitute in global mode with a literal replacement,
// asking it for the needed output length when the first buffer is too small
// and running it once more with a buffer of exactly that size.
// Tested by tests/requests/pcre_pattern_test.cpp.
#include "requests/pcre_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

namespace vandrel {
namespace {

std::string pcreMessage(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "error " + std::to_string(code);
  return reinterpret_cast<const char*>(buffer);
}

PCRE2_SPTR bytes(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

// Match data sized for the pattern, freed on scope exit.
struct MatchData {
  explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
    if (data == nullptr) throw std::bad_alloc();
  }
  ~MatchData() { pcre2_match_data_free(data); }
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  pcre2_match_data* data;
};

}  // namespace

struct PcrePattern::Compiled {
  pcre2_code* code = nullptr;  // owned; read-only after compilation
  ~Compiled() { pcre2_code_free(code); }
};

PcrePattern::PcrePattern(std::string_view pattern, PatternOptions options) : compiled_(std::make_unique<Compiled>()) {
  uint32_t flags = 0;
  if (options.caseless) flags |= PCRE2_CASELESS;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  compiled_->code = pcre2_compile(bytes(pattern), pattern.size(), flags, &errorCode, &errorOffset, nullptr);
  if (compiled_->code == nullptr) {
    throw std::logic_error("Bad pattern at offset " + std::to_string(errorOffset) + ": " + pcreMessage(errorCode));
  }
}

PcrePattern::~PcrePattern() = default;
PcrePattern::PcrePattern(PcrePattern&&) noexcept = default;
PcrePattern& PcrePattern::operator=(PcrePattern&&) noexcept = default;

namespace {

bool runMatch(const pcre2_code* code, std::string_view subject, uint32_t flags) {
  MatchData match(code);
  const int rc = pcre2_match(code, bytes(subject), subject.size(), 0, flags, match.data, nullptr);
  if (rc >= 0) return true;
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  // Resource limits on pathological texts end here rather than in a crash.
  throw std::runtime_error("Pattern matching failed: " + pcreMessage(rc));
}

}  // namespace

bool PcrePattern::search(std::string_view subject) const { return runMatch(compiled_->code, subject, 0); }

bool PcrePattern::matchAtStart(std::string_view subject) const {
  return runMatch(compiled_->code, subject, PCRE2_ANCHORED);
}

std::string PcrePattern::replaceAll(std::string_view subject, std::string_view replacement) const {
  const uint32_t flags = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_LITERAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  std::string out(subject.size() + 1, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE length = out.size();
    const int rc = pcre2_substitute(compiled_->code, bytes(subject), subject.size(), 0, flags, nullptr, nullptr,
                                    bytes(replacement), replacement.size(),
                                    reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    if (rc >= 0) {
      out.resize(length);
      return out;
    }
    if (rc != PCRE2_ERROR_NOMEMORY) throw std::runtime_error("Pattern substitution failed: " + pcreMessage(rc));
    out.assign(length, '\0');  // length now holds the size needed, terminator included
  }
  throw std::runtime_error("Pattern substitution failed: output size changed between passes");
}

}  // namespace vandrel
