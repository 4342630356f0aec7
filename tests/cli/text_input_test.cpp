// Tests of the bounded text input of the command line: UTF-8 checks, trimming,
// whole-stream and whole-file limits, and batch lines.
#include "cli/text_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <streambuf>

#include "cli/temp_folder.h"
#include "cli/unusable_input.h"

namespace vandrel::cli {
namespace {

TEST(TextInput, IsTextAcceptsWellFormedUtf8AndRefusesTheRest) {
  struct Case {
    std::string bytes;
    bool text;
  };
  const Case cases[] = {
      {"", true},
      {"@NFA 0\n0 a 1\n", true},
      {"\xC3\xA9", true},               // é
      {"\xE2\x82\xAC", true},           // €
      {"\xF0\x9F\x98\x80", true},       // an emoji, four bytes
      {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF, the last code point
      {std::string("a\0b", 3), false},  // NUL
      {"\x80", false},                  // continuation without lead
      {"\xC3", false},                  // sequence cut short
      {"\xE2\x82", false},              // sequence cut short
      {"\xC0\xAF", false},              // overlong '/'
      {"\xE0\x80\xAF", false},          // overlong '/'
      {"\xF0\x80\x80\xAF", false},      // overlong '/'
      {"\xED\xA0\x80", false},          // surrogate
      {"\xF4\x90\x80\x80", false},      // beyond U+10FFFF
      {"\xFF", false},
      {"ok\xC3(", false},  // lead followed by a non-continuation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(isText(c.bytes), c.text);
  }
}

TEST(TextInput, IsTextFindsABadByteWhereverItStandsInALongText) {
  // Plain ASCII is skipped eight bytes at a time; a NUL, a stray byte or a
  // cut sequence is found at every offset, and a good sequence across an
  // eight-byte boundary is accepted.
  const std::string plain(40, 'a');
  for (std::size_t at = 0; at + 4 <= plain.size(); ++at) {
    SCOPED_TRACE(at);
    for (const std::string& bad : {std::string(1, '\0'), std::string("\xFF"), std::string("\xC3x")}) {
      EXPECT_FALSE(isText(plain.substr(0, at) + bad + plain.substr(at)));
    }
    EXPECT_TRUE(isText(plain.substr(0, at) + "\xF0\x9F\x98\x80" + plain.substr(at)));
  }
  EXPECT_FALSE(isText(plain + "\xE2\x82"));  // cut short at the very end
}

TEST(TextInput, TrimmedRemovesBlanksAndLineBreaksAroundOnly) {
  EXPECT_EQ(trimmed(" \t\r\n a b \n\r\t "), "a b");
  EXPECT_EQ(trimmed("\n\n"), "");
  EXPECT_EQ(trimmed("@NFA 0\n0 a 1"), "@NFA 0\n0 a 1");
  // A text handed over is trimmed in place, with the same result.
  for (const char* text : {" \t\r\n a b \n\r\t ", "\n\n", "", "x", " x", "x "}) {
    EXPECT_EQ(trimmed(std::string(text)), trimmed(std::string_view(text))) << text;
  }
}

TEST(TextInput, WithLineFeedsEndsEveryLineWithALineFeed) {
  EXPECT_EQ(withLineFeeds("@Theta\r\na t\r\ng c\r\n"), "@Theta\na t\ng c\n");
  EXPECT_EQ(withLineFeeds("a\rb\r\r\nc\r"), "a\nb\n\nc\n");
  EXPECT_EQ(withLineFeeds("a\nb"), "a\nb");
}

// An endless source of 'x', read in large blocks.
class EndlessBuffer : public std::streambuf {
 protected:
  int_type underflow() override {
    std::memset(block_, 'x', sizeof block_);
    setg(block_, block_, block_ + sizeof block_);
    return traits_type::to_int_type('x');
  }

 private:
  char block_[1 << 16];
};

TEST(TextInput, ReadWholeStreamRefusesAnEndlessSourceAtTheBound) {
  EndlessBuffer endless;
  std::istream in(&endless);
  try {
    readWholeStream(in, "The standard input");
    FAIL() << "an endless stream was read";
  } catch (const UnusableInput& unusable) {
    EXPECT_STREQ(unusable.what(), "The standard input is too large (more than 64 MiB).");
  }
}

TEST(TextInput, ReadWholeStreamGivesEveryByte) {
  const std::string bytes("{\"a\":\0\xFF}\n", 10);
  std::istringstream in(bytes);
  EXPECT_EQ(readWholeStream(in, "input"), bytes);
}

TEST(TextInput, ReadWholeFileReadsFilesAndRefusesFoldersAndMissingFiles) {
  test_support::TempFolder folder;
  const std::string path = folder.write("request.json", "{\"question\": 1}\n");
  EXPECT_EQ(readWholeFile(path), "{\"question\": 1}\n");
  EXPECT_THROW(readWholeFile(folder.root().string()), UnusableInput);
  EXPECT_THROW(readWholeFile(folder.path("missing.json")), UnusableInput);
}

TEST(TextInput, ReadWholeFileGivesEveryByteOfALargeFileAndRefusesAnOversizedOne) {
  test_support::TempFolder folder;
  std::string bytes;
  for (std::size_t i = 0; bytes.size() < 300000; ++i) bytes += std::to_string(i * 7919) + (i % 3 ? " " : "\r\n");
  EXPECT_EQ(readWholeFile(folder.write("large.txt", bytes)), bytes);
  // A sparse file just over the bound is refused before it is read.
  const std::string oversized = folder.write("oversized.txt", "");
  std::filesystem::resize_file(oversized, MAX_INPUT_BYTES + 1);
  try {
    readWholeFile(oversized);
    FAIL() << "an oversized file was read";
  } catch (const UnusableInput& unusable) {
    EXPECT_EQ(std::string(unusable.what()), "The file '" + oversized + "' is too large (more than 64 MiB).");
  }
}

TEST(TextInput, AGivenBoundIsTheOneReadAndNamed) {
  test_support::TempFolder folder;
  const std::string path = folder.write("thousand.txt", std::string(1000, 'a'));
  EXPECT_EQ(readWholeFile(path, 1000).size(), 1000u);
  try {
    readWholeFile(path, 999);
    FAIL() << "a file over its bound was read";
  } catch (const UnusableInput& unusable) {
    EXPECT_EQ(std::string(unusable.what()), "The file '" + path + "' is too large (more than 999 bytes).");
  }
  std::istringstream in(std::string(3 << 20, 'a'));
  try {
    readWholeStream(in, "The standard input", std::size_t{2} << 20);
    FAIL() << "a stream over its bound was read";
  } catch (const UnusableInput& unusable) {
    EXPECT_STREQ(unusable.what(), "The standard input is too large (more than 2 MiB).");
  }
}

TEST(TextInput, ReadBoundedLineSplitsLinesAndSkipsTheRestOfALongOne) {
  std::istringstream in("first\r\n\n0123456789\nlast");
  std::string line;
  EXPECT_EQ(readBoundedLine(in, line, 8), LineRead::Line);
  EXPECT_EQ(line, "first\r");  // the carriage return is left to the JSON reader, which skips it
  EXPECT_EQ(readBoundedLine(in, line, 8), LineRead::Line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(readBoundedLine(in, line, 8), LineRead::TooLong);
  EXPECT_EQ(readBoundedLine(in, line, 8), LineRead::Line);
  EXPECT_EQ(line, "last");  // a last line without line break still counts
  EXPECT_EQ(readBoundedLine(in, line, 8), LineRead::End);
}

TEST(TextInput, ReadBoundedLineAcceptsALineOfExactlyTheLimit) {
  std::istringstream in("12345678\n123456789\n");
  std::string line;
  EXPECT_EQ(readBoundedLine(in, line, 8), LineRead::Line);
  EXPECT_EQ(line, "12345678");
  EXPECT_EQ(readBoundedLine(in, line, 8), LineRead::TooLong);
  EXPECT_EQ(readBoundedLine(in, line, 8), LineRead::End);
}

}  // namespace
}  // namespace vandrel::cli
