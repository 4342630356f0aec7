// Reading and writing Orvex text files.
//
// Reading takes the whole file (a regular file in one go), refuses content
// that is not text (a NUL byte or invalid UTF-8) with NotATextFile, drops a
// leading byte-order mark and hands the text to the string reader, whose scanner already takes "\r\n" and
// a lone "\r" as line ends. Writing renders every object first, so an object
// that cannot be written leaves the file untouched, then writes a temporary
// file beside the target (holding the old content too when appending) and
// renames it over the target: the file is replaced whole or not at all.
// Tested by tests/library/fio_files_test.cpp.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "common/interrupt.h"
#include "fio/fio.h"

namespace orvex {

namespace {

namespace fs = std::filesystem;

// Files beyond this size are refused before any memory is taken for them;
// texts of automata with millions of transitions stay far below it.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Reads a regular file into a string of its size, a block of this size at a
// time so that an interruption is noticed between blocks.
constexpr std::size_t kReadBlock = std::size_t{1} << 24;

// The whole content of a file; FileReadError when it cannot be read. A
// regular file is read in one go into a string of its size; whatever follows
// (a file that grew, or one whose size is unknown) is read on in blocks.
std::string readBytes(const fs::path& fileName) {
  FileHandle file(std::fopen(fileName.c_str(), "rb"));
  if (!file) throw FileReadError(fileName.string(), std::strerror(errno));
  std::string content;
  std::error_code sizeError;
  const std::uintmax_t size = fs::file_size(fileName, sizeError);
  if (!sizeError && size > 0) {
    if (size > kMaxFileBytes) throw FileReadError(fileName.string(), "file too large");
    content.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (got < content.size()) {
      const std::size_t want = std::min(kReadBlock, content.size() - got);
      const std::size_t part = std::fread(content.data() + got, 1, want, file.get());
      if (part == 0) break;
      got += part;
      checkInterrupt();
    }
    content.resize(got);
  }
  char buffer[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    if (got == 0) break;
    if (content.size() + got > kMaxFileBytes) throw FileReadError(fileName.string(), "file too large");
    content.append(buffer, got);
    checkInterrupt();
  }
  if (std::ferror(file.get())) throw FileReadError(fileName.string(), std::strerror(errno));
  return content;
}

// Whether the eight bytes at `p` are all ASCII and none is NUL; such runs
// are skipped a word at a time.
bool plainAsciiWord(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  return (((word - kOnes) & ~word & kHighBits) | (word & kHighBits)) == 0;
}

// Whether the bytes are UTF-8 text without NUL characters: well-formed
// sequences only, no overlong forms, no surrogates, nothing above U+10FFFF.
bool isText(std::string_view bytes) {
  std::size_t pos = 0;
  std::size_t nextCheck = 0;  // offset of the next interruption check
  while (pos < bytes.size()) {
    if (pos >= nextCheck) {
      checkInterrupt();
      nextCheck = pos + (std::size_t{1} << 16);
    }
    if (pos + 8 <= bytes.size() && plainAsciiWord(bytes.data() + pos)) {
      pos += 8;
      continue;
    }
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead == 0) return false;
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // bounds of the second byte, which exclude
    unsigned char high = 0xBF;  // overlong forms, surrogates and > U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (pos + length > bytes.size()) return false;
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[pos + k]) & 0xC0) != 0x80) return false;
    }
    pos += length;
  }
  return true;
}

// The file's content as text, without a leading byte-order mark.
std::string readTextFile(const fs::path& fileName) {
  std::string content = readBytes(fileName);
  if (!isText(content)) throw NotATextFile(fileName.string());
  if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
  return content;
}

// The file a write must replace: a symbolic link is followed, so the link
// keeps pointing at the new content.
fs::path replacedFile(const fs::path& fileName) {
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(fileName, error))) {
    const fs::path target = fs::weakly_canonical(fileName, error);
    if (!error) return target;
  }
  return fileName;
}

// Creates a fresh temporary file beside the target; its name is returned
// through `tempName`.
FileHandle createTemporaryBeside(const fs::path& target, fs::path& tempName, const fs::path& shownName) {
  std::random_device entropy;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp";
    name += std::to_string(entropy());
    tempName = folder / name;
    // "x": fail rather than reuse a file that happens to exist.
    FileHandle file(std::fopen(tempName.c_str(), "wbx"));
    if (file) return file;
    if (errno != EEXIST) throw FileWriteError(shownName.string(), std::strerror(errno));
  }
  throw FileWriteError(shownName.string(), "no free temporary file name");
}

void writeWhole(const fs::path& fileName, const std::string& text, bool append) {
  const fs::path target = replacedFile(fileName);
  std::string content;
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) throw FileWriteError(fileName.string(), "not a regular file");
  if (append && exists) {
    try {
      content = readBytes(target);
    } catch (const FileReadError& e) {
      throw FileWriteError(fileName.string(), e.reason);
    }
  }
  content += text;

  fs::path tempName;
  FileHandle file = createTemporaryBeside(target, tempName, fileName);
  const bool written = std::fwrite(content.data(), 1, content.size(), file.get()) == content.size() &&
                       std::fflush(file.get()) == 0;
  const int writeErrno = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) {
    fs::remove(tempName, error);
    throw FileWriteError(fileName.string(), std::strerror(written ? errno : writeErrno));
  }
  if (exists) fs::permissions(tempName, status.permissions(), error);  // keep the file's mode
  fs::rename(tempName, target, error);
  if (error) {
    const std::string reason = error.message();
    fs::remove(tempName, error);
    throw FileWriteError(fileName.string(), reason);
  }
}

bool appendMode(const fs::path& fileName, const std::string& mode) {
  if (mode == "a") return true;
  if (mode == "w") return false;
  throw FileWriteError(fileName.string(), "unknown open mode \"" + mode + "\"");
}

}  // namespace

ReadResult readFromFile(const std::filesystem::path& fileName) { return readOneFromString(readTextFile(fileName)); }

std::shared_ptr<FA> readOneFromFile(const std::filesystem::path& fileName) {
  return readAllFromString(readTextFile(fileName)).front();  // the parser requires one object at least
}

void saveToFile(const std::filesystem::path& fileName, const std::shared_ptr<FA>& object, const std::string& mode) {
  saveToFile(fileName, FAList{object}, mode);
}

void saveToFile(const std::filesystem::path& fileName, const FAList& objects, const std::string& mode) {
  const bool append = appendMode(fileName, mode);
  std::string text;
  for (const std::shared_ptr<FA>& object : objects) text += saveToString(object);
  writeWhole(fileName, text, append);
}

}  // namespace orvex
