/*
 * Turns a contact's stored fields into texts to open or test: trimming by character code, a mail
 * request whose address cannot carry extra parts, and a web address limited to http or https. The
 * functions share no state and may be called in any order.
 */
#include "mainwindow/launch_targets.h"

namespace folkroll {

namespace {

// Code 32 or lower covers the space and every control character, so a tab or line break at either
// end is trimmed too.
bool IsBlankChar(QChar c) {
  return c.unicode() <= 32;
}

}  // namespace

QString TrimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlankChar(text[begin])) ++begin;
  while (end > begin && IsBlankChar(text[end - 1])) --end;
  // For "  a b\t", begin stops at 2 and end at 5, giving "a b"; an all-blank text leaves begin
  // equal to end and an empty result.
  return text.mid(begin, end - begin);
}

bool IsBlank(const QString& text) {
  return TrimBlanks(text).isEmpty();
}

QString MailtoTarget(const QString& stored) {
  QString target = QStringLiteral("mailto:");
  target.reserve(target.size() + stored.size());
  for (QChar c : stored) {
    switch (c.unicode()) {
      case '?':
        target += QStringLiteral("%3F");
        break;
      case '&':
        target += QStringLiteral("%26");
        break;
      case '#':
        target += QStringLiteral("%23");
        break;
      // "%" itself is encoded, so a typed "%3F" reaches the mail program as those three characters
      // rather than as "?".
      case '%':
        target += QStringLiteral("%25");
        break;
      default:
        target += c;
    }
  }
  return target;
}

QString WebTarget(const QString& trimmed) {
  if (trimmed.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
      trimmed.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
    return trimmed;
  }
  return QStringLiteral("http://") + trimmed;
}

}  // namespace folkroll
