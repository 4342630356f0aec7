// Reading the command line's inputs as text: whole files and standard input up
// to a fixed size, single lines of a batch up to the same size, and the checks
// that make a byte string text (valid UTF-8 without NUL characters).
// Tested by tests/cli/text_input_test.cpp.
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <string>
#include <string_view>

namespace vandrel::cli {

// Largest request file, standard input or batch line read unless the
// program is told otherwise (inputLimit in options.h); the same bound as the
// window's file loading, so no input can take unbounded memory.
inline constexpr std::size_t MAX_INPUT_BYTES = std::size_t{64} * 1024 * 1024;

// A bound as the messages show it: "64 MiB", or "1000 bytes" when it is not
// a whole number of MiB.
std::string inputSizeText(std::size_t bytes);

// The window's refusal of content that cannot be decoded as text ("Error: Not
// a text file."), without the "Error: " that the reporters put before it.
inline constexpr std::string_view NOT_A_TEXT_FILE = "Not a text file.";

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points beyond U+10FFFF) and hold no NUL character.
bool isText(std::string_view bytes);

// Removes blanks, tabs, carriage returns and line breaks around the text, as
// the window does with the content of its text areas.
std::string trimmed(std::string_view text);
// The same, trimming a text that is handed over in place (a whole file's
// content needs no second copy).
std::string trimmed(std::string&& text);
inline std::string trimmed(const char* text) { return trimmed(std::string_view(text)); }

// The text with every CR LF and lone CR turned into LF, as the window's text
// areas show a file saved on another system.
std::string withLineFeeds(std::string_view text);
// The same, in place: a text without carriage returns is handed back as is.
std::string withLineFeeds(std::string&& text);
inline std::string withLineFeeds(const char* text) { return withLineFeeds(std::string_view(text)); }

// The whole stream, at most `bound` bytes; throws UnusableInput when the
// stream is longer ("... is too large (more than 64 MiB).") or fails while
// reading. `what` names the source in messages.
std::string readWholeStream(std::istream& in, std::string_view what, std::size_t bound = MAX_INPUT_BYTES);

// The file opened for reading in binary mode; throws UnusableInput when it is
// a folder or cannot be opened.
std::ifstream openInputFile(const std::string& path);

// The whole file, at most `bound` bytes; throws UnusableInput when the file
// cannot be opened or read, is a folder, or is too large.
std::string readWholeFile(const std::string& path, std::size_t bound = MAX_INPUT_BYTES);

enum class LineRead {
  Line,     // a line was read (without its line break)
  TooLong,  // the line passed MAX_INPUT_BYTES; the rest of it was skipped
  End,      // no more input
};

// Reads the next line of a batch into `line`, keeping at most `limit` bytes:
// a longer line is skipped to its end so the batch can go on with the next.
LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t limit = MAX_INPUT_BYTES);

}  // namespace vandrel::cli
