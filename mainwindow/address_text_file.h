#pragma once

#include <QString>
#include <QStringList>
#include <utility>

namespace folkroll {

// The label of a "label=value" line: the text before its first "=", or empty text for a line
// without "=".
QString LineLabel(const QString& line);

// One address as a list of "label=value" lines, the first of them "Type=" and the address type
// as written by Export Address. Labels are compared with letter case ignored; a line without "="
// never matches a label.
class AddressTextFile {
 public:
  AddressTextFile() = default;
  explicit AddressTextFile(QStringList lines) : lines_(std::move(lines)) {}

  // Reads the file's lines (CR LF, a lone CR or a lone LF ends a line; a NUL byte ends the text).
  // Fails with "Cannot open file <name>".
  static AddressTextFile Read(const QString& fileName);
  // Writes every line ended by CR LF, replacing an existing file. Fails with
  // "Cannot create file <name>".
  void Write(const QString& fileName) const;

  const QStringList& Lines() const { return lines_; }

  // The value of the first line labelled label (everything after its first "="), or empty text
  // when no line carries the label.
  QString Value(const QString& label) const;
  // Removes the first line labelled label; false when there is none.
  bool RemoveFirst(const QString& label);
  // The value of the first line labelled label, which is then removed. Fails with
  // "List index out of bounds (-1)" when no line carries the label, changing nothing.
  QString TakeValue(const QString& label);

 private:
  qsizetype IndexOf(const QString& label) const;
  QString ValueAt(qsizetype index) const;

  QStringList lines_;
};

// The export file's name: first name, middle name, last name and address type joined with
// nothing between them, then ".txt". The name carries no folder: path separators, NUL and the
// other control characters become "_"; blanks and every other character stay.
QString ExportFileName(const QString& firstName, const QString& middle, const QString& lastName,
                       const QString& addrType);

}  // namespace folkroll
