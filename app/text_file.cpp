// Text files of the window. Loading reads at most one byte beyond the bound, so
// an endless device is refused without reading it all, and decodes strictly:
// any decoding error or NUL byte marks the content as not text. Writing goes
// through QSaveFile, which renames a finished temporary file over the target.
// Tested by tests/app/validation_test.cpp.
#include "app/text_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "app/validation.h"

namespace vandrel::gui {

LoadedText readTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {false, UNREADABLE_FILE_ERROR};
  const QByteArray bytes = file.read(MAX_LOADED_FILE_BYTES + 1);
  if (file.error() != QFileDevice::NoError) return {false, UNREADABLE_FILE_ERROR};
  if (bytes.size() > MAX_LOADED_FILE_BYTES) return {false, LARGE_FILE_ERROR};
  if (bytes.contains('\0')) return {false, BAD_FILE_ERROR};
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return {false, BAD_FILE_ERROR};
  return {true, std::move(text)};
}

QString resultFileName(std::int64_t secondsSinceEpoch) {
  return QStringLiteral("/Vandrel-Result-") + QString::number(secondsSinceEpoch);
}

bool writeWholeFile(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace vandrel::gui
