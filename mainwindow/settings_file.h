#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace folkroll {

// The settings file, always addressed by its bare name in the working directory, and its one key.
inline constexpr char kSettingsFileName[] = "Folkroll.ini";
inline constexpr char kBookFileKey[] = "FolkrollFile";

// The value of key: everything after the first "=" of the first line whose text before that "="
// equals key, letter case ignored as the user's locale compares it. Lines without "=" never
// match. Nothing when no line matches.
std::optional<QString> SettingsValue(const QStringList& lines, const QString& key);

// Gives key the value: the first matching line becomes "key=value" in its place; without one,
// that line is appended. Every other line stays as it is, in its order.
void SetSettingsValue(QStringList& lines, const QString& key, const QString& value);

// How the settings file names a book so that the next start opens that same file: the bare file
// name when the book lies in the working directory, otherwise its full path.
QString SettingsBookName(const QString& bookPath);

}  // namespace folkroll
