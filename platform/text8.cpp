#include "platform/text8.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <array>
#include <stdexcept>

namespace folkroll {

namespace {

// windows-1252 at 0x80..0x9F; the five codes it leaves undefined map to the control characters of
// the same value, so that every byte reads as some character and nothing is lost.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

QString DecodeWindows1252(const QByteArray& bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t{byte});
  }
  return text;
}

[[noreturn]] void Fail(const char* what, const QString& fileName) {
  throw std::runtime_error(what + ToBook(fileName));
}

}  // namespace

QString FromBook(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToBook(const QString& text) {
  return text.toStdString();
}

QString DecodeText8(const QByteArray& bytes) {
  // Stateless, so that a sequence cut off at the end counts as invalid too. A leading byte order
  // mark is dropped.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  return utf8.hasError() ? DecodeWindows1252(bytes) : text;
}

QByteArray EncodeText8(const QString& text) {
  return text.toUtf8();
}

QStringList ReadTextLines(const QString& fileName) {
  QFile file(fileName);
  if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
    Fail("Cannot open file ", fileName);
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) Fail("Cannot open file ", fileName);
  if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) bytes.truncate(nul);

  const QString text = DecodeText8(bytes);
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.append(text.mid(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

void WriteTextLines(const QString& fileName, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += EncodeText8(line);
    bytes += "\r\n";
  }
  // The lines go to a temporary file beside the target, which then replaces it whole.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Fail("Cannot create file ", fileName);
  }
}

}  // namespace folkroll
