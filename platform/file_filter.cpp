/*
 * Converts a pipe-separated filter list into Qt name filters, one per description and pattern
 * pair.
 */
#include "platform/file_filter.h"

#include <QRegularExpression>

namespace folkroll {

namespace {

QString QtPatterns(const QString& patterns) {
  QStringList result;
  for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
    const QString trimmed = pattern.trimmed();
    if (trimmed.isEmpty()) continue;
    // Blank pieces left by separators such as ";;" or "; " are dropped, and "*.xml; *.*" gives
    // "*.xml *".
    result.append(trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
  }
  return result.join(u' ');
}

}  // namespace

QStringList NameFiltersFromList(const QString& filter) {
  // Matches a final parenthesized group with its surrounding blanks, so "Folkroll XML (*.xml)"
  // becomes "Folkroll XML".
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  // A description without its pattern at the end is left out.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    description.remove(trailingPatterns);
    description = description.trimmed();
    const QString patterns = QtPatterns(parts[i + 1]);
    if (patterns.isEmpty()) continue;
    // An empty description leaves only the patterns, so "|*.txt" gives "(*.txt)"; a pair whose
    // patterns come out empty was skipped above.
    filters.append(description.isEmpty() ? QStringLiteral("(%1)").arg(patterns)
                                         : QStringLiteral("%1 (%2)").arg(description, patterns));
  }
  return filters;
}

}  // namespace folkroll
