/*
 * Reads and writes the settings file that remembers which book to open at start. SettingsFilePath
 * picks the file. StartupBookFile reads the key through SettingsValue and resolves it with
 * BookPathFromSettings. RecordBookInSettings writes the key back through SetSettingsValue, naming
 * the book by SettingsBookName relative to the settings file's folder; every other line is written
 * back unchanged.
 */
#include "mainwindow/settings_file.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/text8.h"

namespace folkroll {

namespace {

// The index of the first line that carries key, or -1.
qsizetype FindKeyLine(const QStringList& lines, const QString& key) {
  // Only the text before a line's first "=" is compared, by the default locale's collation
  // ignoring case, so a key written as "folkrollfile" matches too.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const qsizetype equals = lines[i].indexOf(u'=');
    if (equals < 0) continue;
    if (collator.compare(lines[i].left(equals), key) == 0) return i;
  }
  return -1;
}

// The folder as the file system resolves it, so that links and "." name the same place.
QString ResolvedFolder(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  // canonicalFilePath is empty for a folder that does not exist; then the cleaned absolute path is
  // compared instead.
  return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

}  // namespace

std::optional<QString> SettingsValue(const QStringList& lines, const QString& key) {
  const qsizetype index = FindKeyLine(lines, key);
  if (index < 0) return std::nullopt;
  const QString& line = lines[index];
  // Everything after the first "=" is the value, so "FolkrollFile=a=b" gives "a=b".
  return line.mid(line.indexOf(u'=') + 1);
}

void SetSettingsValue(QStringList& lines, const QString& key, const QString& value) {
  const qsizetype index = FindKeyLine(lines, key);
  if (index < 0) {
    lines.append(key + u'=' + value);
    return;
  }
  // The line is rewritten with key as given, so its letter case in the file follows the caller's.
  lines[index] = key + u'=' + value;
}

QString SettingsBookName(const QString& bookPath, const QString& settingsFolder) {
  const QFileInfo book(bookPath);
  const bool inSettingsFolder =
      ResolvedFolder(book.absolutePath()) == ResolvedFolder(settingsFolder);
  return inSettingsFolder ? book.fileName() : book.absoluteFilePath();
}

QString SettingsFilePath() {
  const QString bare = QString::fromLatin1(kSettingsFileName);
  if (QFileInfo(bare).isFile()) return bare;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(bare);
}

QString BookPathFromSettings(const QString& settingsFile, const QString& value) {
  // The bare name lies in the working folder, against which a relative value already resolves.
  if (settingsFile == QString::fromLatin1(kSettingsFileName)) return value;
  if (value.isEmpty() || QFileInfo(value).isAbsolute()) return value;
  return QFileInfo(settingsFile).dir().filePath(value);
}

void RecordBookInSettings(const QString& bookPath) {
  const QString settingsFile = SettingsFilePath();
  const QFileInfo settings(settingsFile);
  QStringList lines;
  if (settings.exists()) {
    lines = ReadTextLines(settingsFile);
  } else {
    // The config folder may not exist at first start; it is made so the write has a place to go.
    QDir().mkpath(settings.absolutePath());
  }
  SetSettingsValue(lines, QString::fromLatin1(kBookFileKey),
                   SettingsBookName(bookPath, settings.absolutePath()));
  WriteTextLines(settingsFile, lines);
}

std::optional<QString> StartupBookFile(const QString& startBook) {
  if (!startBook.isEmpty()) return startBook;
  const QString settingsFile = SettingsFilePath();
  if (!QFileInfo(settingsFile).isFile()) return std::nullopt;
  const QStringList lines = ReadTextLines(settingsFile);
  // A file without the key gives an empty path rather than nothing.
  return BookPathFromSettings(
      settingsFile, SettingsValue(lines, QString::fromLatin1(kBookFileKey)).value_or(QString()));
}

}  // namespace folkroll
