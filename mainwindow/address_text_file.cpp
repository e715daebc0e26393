/*
 * Holds one address as "label=value" lines read from or written to a text file. A line is found by
 * comparing the text before its first "=" with the label, ignoring letter case; its value is the
 * text after that "=". Import can take the Type line out with TakeValue before handling the lines
 * left. ExportFileName builds the export file's name from the person's names and the address type.
 */
#include "mainwindow/address_text_file.h"

#include <stdexcept>

#include "platform/text8.h"

namespace folkroll {

QString LineLabel(const QString& line) {
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  return equals < 0 ? QString() : line.left(equals);
}

AddressTextFile AddressTextFile::Read(const QString& fileName) {
  return AddressTextFile(ReadTextLines(fileName));
}

void AddressTextFile::Write(const QString& fileName) const {
  WriteTextLines(fileName, lines_);
}

qsizetype AddressTextFile::IndexOf(const QString& label) const {
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    // Only the first "=" splits a line, so "URL=a=b" has the label "URL" and the value "a=b".
    const qsizetype equals = lines_[i].indexOf(QLatin1Char('='));
    if (equals >= 0 && QStringView(lines_[i]).left(equals).compare(label, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

QString AddressTextFile::ValueAt(qsizetype index) const {
  // The index must name a line that holds "="; the +1 skips that first "=".
  return lines_[index].mid(lines_[index].indexOf(QLatin1Char('=')) + 1);
}

QString AddressTextFile::Value(const QString& label) const {
  const qsizetype i = IndexOf(label);
  return i < 0 ? QString() : ValueAt(i);
}

bool AddressTextFile::RemoveFirst(const QString& label) {
  const qsizetype i = IndexOf(label);
  if (i < 0) return false;
  lines_.removeAt(i);
  return true;
}

QString AddressTextFile::TakeValue(const QString& label) {
  const qsizetype i = IndexOf(label);
  // The text users have always seen for an import file without a "Type" line.
  if (i < 0) throw std::runtime_error("List index out of bounds (-1)");
  QString value = ValueAt(i);
  lines_.removeAt(i);
  return value;
}

QString ExportFileName(const QString& firstName, const QString& middle, const QString& lastName,
                       const QString& addrType) {
  QString name = firstName + middle + lastName + addrType;
  // Example: first name "A/B", empty middle name, last name "Cole" and type "Home" give
  // "A_BColeHome.txt".
  for (QChar& c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
      c = QLatin1Char('_');
  }
  return name + QStringLiteral(".txt");
}

}  // namespace folkroll
