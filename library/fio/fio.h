// The Orvex text format of automata and transducers: reading texts and files
// into DFA, NFA, SFT and GFT objects, and writing objects back as text.
//
// A text holds one or more objects ("@DFA", "@NFA" or "@Transducer" headers,
// each followed by one transition or state declaration per line). Reading
// parses the whole text first (a syntax error builds nothing) and then builds
// each object in text order; an error raised while building is reported as
// ObjectBuildError carrying that error. Writing renders state names with
// statePP and never writes an alphabet.
// Tested by tests/library/fio_reader_test.cpp, fio_writer_test.cpp,
// fio_transducer_test.cpp and fio_files_test.cpp.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/errors.h"
#include "common/text_errors.h"
#include "fa/fa.h"
#include "transducers/transducers.h"

namespace orvex {

// The objects of a text in text order.
using FAList = std::vector<std::shared_ptr<FA>>;
// What readOneFromString gives: the object itself when the text holds exactly
// one, otherwise the list of them. Callers tell the two apart (a list is not
// silently reduced to its first element).
using ReadResult = std::variant<std::shared_ptr<FA>, FAList>;

// A file could not be opened or read. Carries the file name and the reason.
class FileReadError : public OrvexException {
 public:
  FileReadError(std::string fileName, std::string reason)
      : OrvexException("Cannot read file " + fileName + ": " + reason),
        fileName(std::move(fileName)),
        reason(std::move(reason)) {}
  std::string fileName;  // the file as given by the caller
  std::string reason;    // why it could not be read
};

// A file was read but does not hold text (a NUL byte or invalid UTF-8).
class NotATextFile : public FileReadError {
 public:
  explicit NotATextFile(std::string fileName) : FileReadError(std::move(fileName), "not a text file") {}
};

// A file could not be written; nothing was changed on disk.
class FileWriteError : public DFAerror {
 public:
  FileWriteError(std::string fileName, std::string reason)
      : DFAerror("Cannot write file " + fileName + ": " + reason),
        fileName(std::move(fileName)),
        reason(std::move(reason)) {}
  std::string fileName;  // the file as given by the caller
  std::string reason;    // why it could not be written
};

// ---------------------------------------------------------------- reading
// Every object of the text, in text order. TextSyntaxError (line and column
// of the offending character) when the text does not follow the format;
// ObjectBuildError carrying the building step's error otherwise.
FAList readAllFromString(std::string_view text);
// The object when the text holds exactly one, else the list of all of them.
ReadResult readOneFromString(std::string_view text);
// The file's content read as text, then as readOneFromString. FileReadError
// (NotATextFile for binary content) when the file cannot be read as text.
ReadResult readFromFile(const std::filesystem::path& fileName);
// As readFromFile, but the first object when the file holds several.
std::shared_ptr<FA> readOneFromFile(const std::filesystem::path& fileName);

// ---------------------------------------------------------------- writing
// The text of one automaton or transducer. A DFA whose initial state is not
// state 0 is first renumbered in place, swapping the two (the caller's
// automaton changes). DFAerror for any other object, DFAnoInitial for a DFA
// without initial state, OrvexGeneralError for a state name or label that
// cannot be written so that it reads back (nothing is renumbered then).
std::string saveToString(FA& object);
std::string saveToString(const std::shared_ptr<FA>& object);
// Writes the text of the object, or of each object of the list in order, to
// the file. mode "a" (default) appends, "w" replaces the content. The file is
// written whole or not at all (a temporary file is renamed over it);
// FileWriteError (a DFAerror) when that fails.
void saveToFile(const std::filesystem::path& fileName, const std::shared_ptr<FA>& object,
                const std::string& mode = "a");
void saveToFile(const std::filesystem::path& fileName, const FAList& objects, const std::string& mode = "a");

}  // namespace orvex
