// Bounded text input. A regular file is read in one go into a string of its
// size; other sources are read in blocks up to one byte beyond the bound, so
// an endless source (a device, a pipe that never closes its writer early) is
// refused without reading it all. Batch lines are read byte by byte
// from the stream buffer, which keeps the cost per byte to an inline check.
// UTF-8 is validated by hand against the well-formed byte sequences of the
// Unicode standard, eight plain ASCII bytes at a time where it can.
// Tested by tests/cli/text_input_test.cpp.
#include "cli/text_input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/unusable_input.h"
#include "requests/util.h"

namespace vandrel::cli {

namespace {

// Length of the UTF-8 sequence starting at `bytes[i]`, or 0 when it is not
// well formed.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const auto continuation = [&](std::size_t k) { return k < bytes.size() && (byte(k) & 0xC0) == 0x80; };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(i + 1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continuation(i + 1) || !continuation(i + 2)) return 0;
    if (lead == 0xE0 && byte(i + 1) < 0xA0) return 0;  // overlong
    if (lead == 0xED && byte(i + 1) > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) return 0;
    if (lead == 0xF0 && byte(i + 1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && byte(i + 1) > 0x8F) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;  // continuation byte without lead, or 0xC0, 0xC1, 0xF5-0xFF
}

// Whether the eight bytes at `p` are all ASCII and none is NUL: such a run
// needs no further look, which makes checking a long text a matter of a few
// word operations per eight characters.
bool plainAsciiWord(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const bool hasNul = ((word - kOnes) & ~word & kHighBits) != 0;
  return !hasNul && (word & kHighBits) == 0;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

UnusableInput tooLarge(std::string_view what, std::size_t bound) {
  return UnusableInput(std::string(what) + " is too large (more than " + inputSizeText(bound) + ").");
}

// Reads the stream to its end after `content`, in blocks up to one byte beyond
// the bound; throws UnusableInput when it fails or passes the bound.
void appendRest(std::istream& in, std::string& content, std::string_view what, std::size_t bound) {
  char block[1 << 16];
  while (in && content.size() <= bound) {
    in.read(block, static_cast<std::streamsize>(std::min<std::size_t>(sizeof block, bound - content.size() + 1)));
    content.append(block, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw UnusableInput(std::string(what) + " could not be read.");
  if (content.size() > bound) throw tooLarge(what, bound);
}

}  // namespace

bool isText(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (i + 8 <= bytes.size() && plainAsciiWord(bytes.data() + i)) {
      i += 8;
      continue;
    }
    if (bytes[i] == '\0') return false;
    const std::size_t length = utf8SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string trimmed(std::string&& text) {
  std::size_t end = text.size();
  while (end > 0 && isBlank(text[end - 1])) --end;
  text.erase(end);
  std::size_t begin = 0;
  while (begin < text.size() && isBlank(text[begin])) ++begin;
  text.erase(0, begin);
  return std::move(text);
}

std::string withLineFeeds(std::string_view text) { return with_line_feeds(text); }

std::string withLineFeeds(std::string&& text) {
  if (text.find('\r') == std::string::npos) return std::move(text);
  return with_line_feeds(text);
}

std::string inputSizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string readWholeStream(std::istream& in, std::string_view what, std::size_t bound) {
  std::string content;
  appendRest(in, content, what, bound);
  return content;
}

std::ifstream openInputFile(const std::string& path) {
  std::error_code failure;
  if (std::filesystem::is_directory(path, failure)) throw UnusableInput("'" + path + "' is a folder, not a file.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UnusableInput("The file '" + path + "' could not be opened.");
  return in;
}

std::string readWholeFile(const std::string& path, std::size_t bound) {
  std::ifstream in = openInputFile(path);
  const std::string what = "The file '" + path + "'";
  std::error_code failure;
  const std::uintmax_t size = std::filesystem::file_size(path, failure);
  std::string content;
  if (!failure && size > 0) {
    // A regular file is read in one go into a string of its size; the rest
    // is read on in case the file grew in between.
    if (size > bound) throw tooLarge(what, bound);
    content.resize(static_cast<std::size_t>(size));
    in.read(content.data(), static_cast<std::streamsize>(size));
    content.resize(static_cast<std::size_t>(in.gcount()));
  }
  appendRest(in, content, what, bound);
  return content;
}

LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t limit) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  using Traits = std::char_traits<char>;
  bool sawAnything = false;
  bool tooLong = false;
  for (;;) {
    const Traits::int_type next = buffer->sbumpc();
    if (Traits::eq_int_type(next, Traits::eof())) {
      in.setstate(std::ios::eofbit);
      if (!sawAnything) return LineRead::End;
      break;
    }
    sawAnything = true;
    const char c = Traits::to_char_type(next);
    if (c == '\n') break;
    if (tooLong) continue;
    if (line.size() == limit) {
      tooLong = true;
      line.clear();
      continue;
    }
    line.push_back(c);
  }
  return tooLong ? LineRead::TooLong : LineRead::Line;
}

}  // namespace vandrel::cli
