// The accepted forms over UTF-8 bytes: the patterns name ASCII characters
// only, so a multi-byte character is a run of bytes none of them accepts.
// The patterns are compiled anchored and, where PCRE2 has its JIT, to machine
// code: validation runs on every edit of a text area, and the interpreter
// takes seconds over an automaton of a megabyte. Without the JIT (a build or
// a platform without it, or memory for it refused) the interpreter serves
// the same pattern. The match, heap and JIT stack limits are the window's, so
// a pathological text is given up on alike; a match given up counts as none.
// The surrounding blanks that go before matching are those the window trims:
// the ASCII blanks and the Unicode space separators, line and paragraph
// separators, next line and no-break space.
// Tested by tests/requests/text_forms_test.cpp and, against the window's own
// validation, tests/app/validation_test.cpp.
#include "requests/text_forms.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>

#include "requests/pcre_pattern.h"

namespace vandrel::text_forms {

namespace {

constexpr std::array kAutomatonPatterns{kRegexPattern, kGrailPattern, kOrvexPattern};
constexpr std::array kTransducerPatterns{kTransducerPattern, kTrajectoryPattern};
constexpr std::array kThetaPatterns{kThetaPattern};

struct Deleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
  void operator()(pcre2_jit_stack* stack) const { pcre2_jit_stack_free(stack); }
};

// One area pattern, compiled once and read-only afterwards, so every thread
// may match with it.
struct AreaPattern {
  std::unique_ptr<pcre2_code, Deleter> code;  // never null: the patterns are fixed and valid
  bool jit = false;                           // compiled to machine code as well
};

AreaPattern compile(std::string_view pattern) {
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  AreaPattern compiled;
  compiled.code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                    PCRE2_CASELESS | PCRE2_ANCHORED, &errorCode, &errorOffset, nullptr));
  if (!compiled.code) throw std::logic_error("a text-area pattern does not compile");
  compiled.jit = pcre2_jit_compile(compiled.code.get(), PCRE2_JIT_COMPLETE) == 0;
  return compiled;
}

const AreaPattern& compiled(std::string_view pattern) {
  static const std::array<std::string_view, 6> names{kRegexPattern,      kGrailPattern,      kOrvexPattern,
                                                     kTransducerPattern, kTrajectoryPattern, kThetaPattern};
  static const std::array<AreaPattern, 6> all{compile(names[0]), compile(names[1]), compile(names[2]),
                                              compile(names[3]), compile(names[4]), compile(names[5])};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].data() == pattern.data()) return all[i];
  }
  throw std::logic_error("not a text-area pattern");
}

// This thread's stack for JIT matches: it grows as needed up to the bound
// (each repetition of a group may need a frame, so a long text needs a deep
// stack). Null when it cannot be had; PCRE2 then uses a small stack of its own.
pcre2_jit_stack* jitStack() {
  thread_local std::unique_ptr<pcre2_jit_stack, Deleter> stack(
      pcre2_jit_stack_create(32 * 1024, kJitStackBytes, nullptr));
  return stack.get();
}

// Whether the pattern matches at the start of the text; nullopt when the
// engine gives up (a limit reached, memory refused).
std::optional<bool> matchAtStart(const AreaPattern& pattern, std::string_view text, bool mayUseJit) {
  std::unique_ptr<pcre2_match_data, Deleter> data(pcre2_match_data_create_from_pattern(pattern.code.get(), nullptr));
  std::unique_ptr<pcre2_match_context, Deleter> context(pcre2_match_context_create(nullptr));
  if (!data || !context) return std::nullopt;
  pcre2_set_match_limit(context.get(), kMatchLimit);
  pcre2_set_heap_limit(context.get(), kHeapLimitKiB);
  uint32_t options = 0;
  if (pattern.jit && mayUseJit) {
    if (pcre2_jit_stack* stack = jitStack()) pcre2_jit_stack_assign(context.get(), nullptr, stack);
  } else {
    options |= PCRE2_NO_JIT;
  }
  const int result = pcre2_match(pattern.code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                                 options, data.get(), context.get());
  if (result >= 0) return true;
  if (result == PCRE2_ERROR_NOMATCH) return false;
  return std::nullopt;
}

// The code point the UTF-8 sequence of `length` bytes at `at` encodes, or
// nullopt when it is no well-formed sequence of that length (an overlong
// form included: the window reads one as a replacement character).
std::optional<char32_t> decode(std::string_view text, std::size_t at, std::size_t length) {
  if (at + length > text.size()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F};
  static constexpr unsigned char kLeadBits[] = {0, 0x00, 0xC0, 0xE0};
  if (length < 1 || length > 3 || (byte(0) & ~kLeadMask[length] & 0xFF) != kLeadBits[length]) return std::nullopt;
  char32_t point = byte(0) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    point = point << 6 | (byte(i) & 0x3F);
  }
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800};
  if (point < kShortest[length]) return std::nullopt;
  return point;
}

// The bytes of the blank at the start of the text, 0 when it starts with none.
// Every blank is in the Basic Multilingual Plane: three bytes at most.
std::size_t blankAtStart(std::string_view text) {
  for (std::size_t length = 1; length <= 3; ++length) {
    if (const auto point = decode(text, 0, length)) return isBlank(*point) ? length : 0;
  }
  return 0;
}

// The bytes of the blank at the end of the text, 0 when it ends with none.
std::size_t blankAtEnd(std::string_view text) {
  for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
    if (const auto point = decode(text, text.size() - length, length)) return isBlank(*point) ? length : 0;
  }
  return 0;
}

}  // namespace

bool isBlank(char32_t point) {
  switch (point) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return point >= 0x2000 && point <= 0x200A;
  }
}

std::span<const std::string_view> patternsOf(Area area) {
  switch (area) {
    case Area::Automaton: return kAutomatonPatterns;
    case Area::Transducer: return kTransducerPatterns;
    case Area::Theta: return kThetaPatterns;
  }
  return {};
}

std::string withoutComments(std::string_view text) {
  static const PcrePattern commentLine("\n#[^\n]+\n");
  static const PcrePattern remark("#[^\n]*");
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text) {
    if (c != '\r') cleaned += c;
  }
  cleaned = remark.replaceAll(commentLine.replaceAll(cleaned, "\n"), "");
  std::string_view kept = cleaned;
  while (const std::size_t blank = blankAtStart(kept)) kept.remove_prefix(blank);
  while (const std::size_t blank = blankAtEnd(kept)) kept.remove_suffix(blank);
  return std::string(kept);
}

namespace detail {

bool acceptedForm(Area area, std::string_view text, bool mayUseJit) {
  const std::string cleaned = withoutComments(text);
  for (std::string_view pattern : patternsOf(area)) {
    // A pattern the engine gives up on accepts nothing; the next may still accept.
    if (matchAtStart(compiled(pattern), cleaned, mayUseJit).value_or(false)) return true;
  }
  return false;
}

}  // namespace detail

bool acceptedForm(Area area, std::string_view text) { return detail::acceptedForm(area, text, true); }

}  // namespace vandrel::text_forms
