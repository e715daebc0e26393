// Reads a settings file of any bytes as the program does at start, looks up the book's key, gives
// the key a new value as Load Book does and writes the file back: every other line comes back as
// it was, in its place, and the key reads back with the new value.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz/scratch_folder.h"
#include "mainwindow/settings_file.h"
#include "platform/text8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folkroll;
  using namespace folkroll::fuzz;
  const QString file =
      QString::fromStdString(Scratch().Write(kSettingsFileName, InputText(data, size)));
  const QString key = QString::fromLatin1(kBookFileKey);
  const QStringList before = ReadTextLines(file);
  const bool hadKey = SettingsValue(before, key).has_value();

  const QString newValue = QStringLiteral("Bøøk=1.xml");
  QStringList lines = before;
  SetSettingsValue(lines, key, newValue);
  WriteTextLines(file, lines);
  QStringList after = ReadTextLines(file);
  // A first line that starts with U+FEFF is written as a byte order mark, which reading drops.
  if (!lines.isEmpty() && lines[0].startsWith(QChar(0xFEFF)) && !after.isEmpty()) {
    after[0].prepend(QChar(0xFEFF));
  }
  if (after != lines) Finding("the settings file reads back with other lines");
  if (SettingsValue(after, key) != newValue) Finding("the key reads back with another value");

  if (after.size() != before.size() + (hadKey ? 0 : 1)) Finding("lines were added or lost");
  qsizetype changed = 0;
  for (qsizetype i = 0; i < before.size(); ++i) changed += before[i] != after[i] ? 1 : 0;
  if (changed > 1) Finding("a line other than the key's changed");
  return 0;
}
