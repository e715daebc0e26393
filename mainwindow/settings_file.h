#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace folkroll {

// The settings file and its one key. A settings file in the working folder is addressed by its
// bare name; without one there, the user's own lies in the config folder.
inline constexpr char kSettingsFileName[] = "Folkroll.ini";
inline constexpr char kBookFileKey[] = "FolkrollFile";

// The value of key: everything after the first "=" of the first line whose text before that "="
// equals key, letter case ignored as the user's locale compares it. Lines without "=" never
// match. Nothing when no line matches.
std::optional<QString> SettingsValue(const QStringList& lines, const QString& key);

// Gives key the value: the first matching line becomes "key=value" in its place; without one,
// that line is appended. Every other line stays as it is, in its order.
void SetSettingsValue(QStringList& lines, const QString& key, const QString& value);

// How a settings file in settingsFolder names a book so that the next start opens that same file:
// the bare file name when the book lies in that folder, otherwise its full path.
QString SettingsBookName(const QString& bookPath, const QString& settingsFolder);

// The settings file to use: "Folkroll.ini" in the working folder when there is one, by that bare
// name; otherwise "Folkroll.ini" in the user's config folder (QStandardPaths::AppConfigLocation),
// whether it exists yet or not.
QString SettingsFilePath();

// The book that settingsFile's value names: a relative name lies in the settings file's folder.
// The working folder's file is read as it stands, its value taken as it is.
QString BookPathFromSettings(const QString& settingsFile, const QString& value);

// The book the window opens at start: startBook when it is given (the command line's), else the
// book the settings file names; none without a settings file.
std::optional<QString> StartupBookFile(const QString& startBook);

// Records bookPath in the settings file as the book to open at the next start, keeping its other
// lines. The config folder's file is made, with its folder, when it does not exist yet. Fails with
// "Cannot create file <name>" when it cannot be written.
void RecordBookInSettings(const QString& bookPath);

}  // namespace folkroll
