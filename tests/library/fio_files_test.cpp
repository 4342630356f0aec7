// Orvex text files: several objects written and read back, append and
// replace modes, whole-or-nothing writing, line ends and byte-order marks,
// and files that cannot be read or are not text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "fio/fio.h"
#include "library/oracle/language_oracle.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, created in SetUp and removed in TearDown.
class FioFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device entropy;
    // A number from random_device goes into the folder name, so separate runs do not share a
    // folder.
    folder_ = fs::temp_directory_path() / ("fio_files_test_" + std::to_string(entropy()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path file(const std::string& name) const { return folder_ / name; }

  static void writeBytes(const fs::path& path, const std::string& bytes) {
    // Binary mode writes the bytes as they are, with no line-end translation, which the line-end
    // and invalid-byte cases depend on.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  static std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator reads every byte, whitespace included, into the string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::size_t entriesInFolder() const {
    // Counting the entries shows whether a write left a temporary file behind.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  // Only the first object parsed from the text is returned.
  static std::shared_ptr<FA> parse(const char* text) { return readAllFromString(text).front(); }

  fs::path folder_;  // fresh for every test, removed afterwards
};

TEST_F(FioFiles, SeveralObjectsReadBackAsTheListInOrder) {
  auto dfa = parse("@DFA 1\n0 a 1\n1 b 0\n");
  auto nfa = parse("@NFA 2 * 0\n0 a 1\n1 @epsilon 2\n2 b 0\n");
  auto sft = parse("@Transducer 1 * 0\n0 a b 1\n");
  const fs::path path = file("three.txt");
  saveToFile(path, FAList{dfa, nfa, sft});

  ReadResult result = readFromFile(path);
  ASSERT_TRUE(std::holds_alternative<FAList>(result));
  const FAList& objects = std::get<FAList>(result);
  ASSERT_EQ(objects.size(), 3u);
  ASSERT_NE(std::dynamic_pointer_cast<DFA>(objects[0]), nullptr);
  ASSERT_NE(std::dynamic_pointer_cast<NFA>(objects[1]), nullptr);
  ASSERT_NE(std::dynamic_pointer_cast<SFT>(objects[2]), nullptr);
  // The transducer is compared by its saved text, since the language oracle is only used with
  // automata here.
  EXPECT_EQ(saveToString(objects[2]), saveToString(sft));
  EXPECT_TRUE(oracle::sameLanguage(*objects[0], *dfa, {"a", "b"}, 6));
  EXPECT_TRUE(oracle::sameLanguage(*objects[1], *nfa, {"a", "b"}, 6));

  auto first = readOneFromFile(path);
  ASSERT_NE(std::dynamic_pointer_cast<DFA>(first), nullptr);
  EXPECT_TRUE(oracle::sameLanguage(*first, *dfa, {"a", "b"}, 6));
}

TEST_F(FioFiles, AppendIsTheDefaultAndReplaceStartsOver) {
  const fs::path path = file("modes.txt");
  saveToFile(path, parse("@NFA 1 * 0\n0 a 1\n"));
  saveToFile(path, parse("@NFA 1 * 0\n0 b 1\n"));
  // The second save appended to the file, so reading it back gives a list of two.
  ReadResult appended = readFromFile(path);
  ASSERT_TRUE(std::holds_alternative<FAList>(appended));
  EXPECT_EQ(std::get<FAList>(appended).size(), 2u);

  saveToFile(path, parse("@NFA 1 * 0\n0 c 1\n"), "w");
  EXPECT_EQ(readBytes(path), "@NFA 1  * 0 \n0 c 1\n1 \n");
  // A file with a single object reads back as one FA, not as a list.
  EXPECT_TRUE(std::holds_alternative<std::shared_ptr<FA>>(readFromFile(path)));
}

TEST_F(FioFiles, FailedWritesLeaveTheFileAndFolderUntouched) {
  const fs::path path = file("kept.txt");
  writeBytes(path, "old content\n");
  auto good = parse("@DFA 1\n0 a 1\n");
  auto noInitial = std::make_shared<DFA>();
  noInitial->addState();

  // An object that cannot be written: nothing at all is written.
  EXPECT_THROW(saveToFile(path, FAList{good, noInitial}), DFAnoInitial);
  EXPECT_THROW(saveToFile(path, FAList{good, nullptr}, "w"), DFAerror);
  // "r" is not a write mode, and it is refused before anything is written.
  EXPECT_THROW(saveToFile(path, good, "r"), FileWriteError);
  EXPECT_EQ(readBytes(path), "old content\n");
  EXPECT_EQ(entriesInFolder(), 1u);  // no temporary file left behind

  // A folder that does not exist, or a folder in place of the file.
  EXPECT_THROW(saveToFile(file("missing") / "x.txt", good), FileWriteError);
  fs::create_directory(file("folder"));
  // A folder in place of the file is refused with DFAerror and is left as it was.
  EXPECT_THROW(saveToFile(file("folder"), good, "w"), DFAerror);
  // The folder now holds only kept.txt and the new subfolder.
  EXPECT_EQ(entriesInFolder(), 2u);
}

TEST_F(FioFiles, WritingThroughALinkReplacesTheLinkedFile) {
  const fs::path target = file("target.txt");
  const fs::path link = file("link.txt");
  writeBytes(target, "");
  fs::create_symlink(target, link);
  saveToFile(link, parse("@DFA 1\n0 a 1\n"), "w");
  // The link is not replaced by a regular file; the text goes into the file it points to.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readBytes(target), "@DFA 1 \n0 a 1\n1 \n");
}

TEST_F(FioFiles, LineEndsAndByteOrderMarkAreReadAsText) {
  // CRLF ends, lone CR ends, a leading UTF-8 byte-order mark and a missing final newline must all
  // parse the same.
  const char* variants[] = {
      "@NFA 2 * 1\r\n1 a 2\r\n2 b 2\r\n",
      "@NFA 2 * 1\r1 a 2\r2 b 2\r",
      "\xEF\xBB\xBF@NFA 2 * 1\n1 a 2\n2 b 2\n",
      "@NFA 2 * 1\n1 a 2\n2 b 2",
  };
  const fs::path path = file("text.txt");
  for (const char* bytes : variants) {
    SCOPED_TRACE(bytes);
    writeBytes(path, bytes);
    auto nfa = std::dynamic_pointer_cast<NFA>(readOneFromFile(path));
    ASSERT_NE(nfa, nullptr);
    EXPECT_EQ(nfa->States(), (std::vector<StateName>{StateName("1"), StateName("2")}));
    EXPECT_EQ(nfa->countTransitions(), 2u);
  }
  writeBytes(path, "@NFA \xC3\xA9 * q\nq \xE2\x82\xAC \xC3\xA9\n");  // UTF-8 names and symbols
  auto utf8 = readOneFromFile(path);
  // A multi-byte UTF-8 symbol is kept as one symbol.
  EXPECT_EQ(utf8->Sigma, (SymbolSet{"\xE2\x82\xAC"}));
}

TEST_F(FioFiles, FilesThatAreNotTextOrCannotBeReadAreReported) {
  const fs::path path = file("binary.bin");
  // Each string holds a NUL byte or bytes that are not valid UTF-8; the first is built with an
  // explicit length so the embedded NUL is kept.
  for (const std::string& bytes : {std::string("@NFA 1\n0 a\0 1\n", 14), std::string("@NFA 1\n0 \xFF 1\n"),
                                   std::string("\xC0\x80"), std::string("\xED\xA0\x80"), std::string("\xF4\x90\x80\x80"),
                                   std::string("@NFA 1\n0 a \xC3")}) {
    writeBytes(path, bytes);
    EXPECT_THROW(readFromFile(path), NotATextFile);
    EXPECT_THROW(readOneFromFile(path), NotATextFile);
  }
  try {
    readFromFile(file("absent.txt"));
    FAIL() << "expected FileReadError";
  } catch (const NotATextFile&) {
    FAIL() << "a missing file is not a binary file";
  } catch (const FileReadError& e) {
    EXPECT_EQ(e.fileName, file("absent.txt").string());
  }
  // Reading a folder as a file is a read error.
  EXPECT_THROW(readFromFile(folder_), FileReadError);
  // A text file in another format is a syntax error, as for strings.
  writeBytes(path, "(0+1)*\n");
  EXPECT_THROW(readFromFile(path), TextSyntaxError);
}

// The header lists state 40000 as the last state, so the chain ends there, and the file spans
// several read blocks.
TEST_F(FioFiles, LargeFilesAreReadWholeAndCheckedToTheLastByte) {
  // A chain of 40000 transitions, several read blocks long; plain text is
  // checked a word at a time, so bad bytes are placed at every offset of a
  // word near the end.
  std::string text = "@NFA 40000 * 0\n";
  for (int i = 0; i < 40000; ++i) text += std::to_string(i) + " a " + std::to_string(i + 1) + "\n";
  const fs::path path = file("large.txt");
  writeBytes(path, text);
  auto nfa = std::dynamic_pointer_cast<NFA>(readOneFromFile(path));
  ASSERT_NE(nfa, nullptr);
  EXPECT_EQ(nfa->size(), 40001u);
  EXPECT_TRUE(nfa->finalP(40000));
  // back starts at 2, so the final newline is left in place and each of the last ten bytes before
  // it is broken in turn.
  for (std::size_t back = 2; back < 12; ++back) {
    for (const char* bad : {"\xFF", "\xC3"}) {
      std::string broken = text;
      broken[broken.size() - back] = bad[0];
      writeBytes(path, broken);
      EXPECT_THROW(readFromFile(path), NotATextFile) << back;
    }
  }
}

}  // namespace
}  // namespace orvex
