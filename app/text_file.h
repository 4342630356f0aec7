// Reading a text file into a text area and writing a result file, Qt Core only.
// Tested by tests/app/validation_test.cpp.
#pragma once

#include <QString>
#include <cstdint>

namespace vandrel::gui {

// Largest file loaded into a text area; bounds the memory a bad choice (a
// device, a disk image) can take.
inline constexpr std::int64_t MAX_LOADED_FILE_BYTES = 64LL * 1024 * 1024;

// Texts shown in the area when a file cannot be loaded.
inline const QString UNREADABLE_FILE_ERROR = QStringLiteral("Error: The file could not be read.");
inline const QString LARGE_FILE_ERROR = QStringLiteral("Error: The file is too large.");

struct LoadedText {
  bool ok = false;  // `text` is the file's content; otherwise it is the error text
  QString text;
};

// The whole file as UTF-8 text. Content with a NUL byte or invalid UTF-8 is
// not text and gives BAD_FILE_ERROR.
LoadedText readTextFile(const QString& path);

// The result file's name: "/Vandrel-Result-" and the whole seconds since 1970.
QString resultFileName(std::int64_t secondsSinceEpoch);

// Writes the text in UTF-8, whole or not at all (a temporary file renamed over
// the target). False when anything fails; the target is then untouched.
bool writeWholeFile(const QString& path, const QString& text);

}  // namespace vandrel::gui
