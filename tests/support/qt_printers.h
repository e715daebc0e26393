#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Lets GoogleTest show QString and QByteArray values readably in failure messages (QStringList
// and other containers of them too). folkroll_add_test(... QT ...) puts it in front of every
// source file of the test program: included in some files only, the linker may keep GoogleTest's
// printing code from a file that does not know these printers.

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  static const char kHex[] = "0123456789ABCDEF";
  *out << '"';
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      *out << c;
    } else {
      *out << "\\x" << kHex[byte >> 4] << kHex[byte & 0xF];
    }
  }
  *out << '"';
}
