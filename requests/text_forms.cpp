// The accepted forms over UTF-8 bytes: the patterns name ASCII characters
// only, so a multi-byte character is a run of bytes none of them accepts.
// Tested by tests/requests/text_forms_test.cpp.
#include "requests/text_forms.h"

#include <array>
#include <stdexcept>

#include "requests/pcre_pattern.h"

namespace vandrel::text_forms {

namespace {

constexpr std::array kAutomatonPatterns{kRegexPattern, kGrailPattern, kOrvexPattern};
constexpr std::array kTransducerPatterns{kTransducerPattern, kTrajectoryPattern};
constexpr std::array kThetaPatterns{kThetaPattern};

const PcrePattern& compiled(std::string_view pattern) {
  static const std::array<PcrePattern, 6> all{
      PcrePattern(kRegexPattern, {true}),      PcrePattern(kGrailPattern, {true}),
      PcrePattern(kOrvexPattern, {true}),      PcrePattern(kTransducerPattern, {true}),
      PcrePattern(kTrajectoryPattern, {true}), PcrePattern(kThetaPattern, {true})};
  static constexpr std::array<std::string_view, 6> names{kRegexPattern,      kGrailPattern,      kOrvexPattern,
                                                        kTransducerPattern, kTrajectoryPattern, kThetaPattern};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].data() == pattern.data()) return all[i];
  }
  throw std::logic_error("not a text-area pattern");
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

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
  std::size_t first = 0;
  std::size_t last = cleaned.size();
  while (first < last && isBlank(cleaned[first])) ++first;
  while (last > first && isBlank(cleaned[last - 1])) --last;
  return cleaned.substr(first, last - first);
}

bool acceptedForm(Area area, std::string_view text) {
  const std::string cleaned = withoutComments(text);
  for (std::string_view pattern : patternsOf(area)) {
    try {
      if (compiled(pattern).matchAtStart(cleaned)) return true;
    } catch (const std::runtime_error&) {
      // The engine gave up on this pattern; the next may still accept.
    }
  }
  return false;
}

}  // namespace vandrel::text_forms
