#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace folkroll {

// Text between the windows and the book (UTF-8 std::string).
QString FromBook(std::string_view text);
std::string ToBook(const QString& text);

// 8-bit text files (the settings file, address text files): written as UTF-8; read as UTF-8, or
// as windows-1252 when the bytes are not valid UTF-8. Nothing is replaced by "?".
QString DecodeText8(const QByteArray& bytes);
QByteArray EncodeText8(const QString& text);

// Both file functions fail with a std::runtime_error whose what() is the user's text (UTF-8).

// Reads a text file as lines: a line ends at CR LF, a lone CR or a lone LF; the final line break
// gives no empty last line; a NUL byte ends the text. Fails with "Cannot open file <name>" for a
// missing or unreadable file or a folder, <name> as given.
QStringList ReadTextLines(const QString& fileName);
// Writes every line ended by CR LF, replacing the file whole or not at all (a temporary file
// beside it is renamed over it). Fails with "Cannot create file <name>", the old file untouched.
void WriteTextLines(const QString& fileName, const QStringList& lines);

}  // namespace folkroll
