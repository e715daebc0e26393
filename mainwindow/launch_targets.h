#pragma once

#include <QString>

namespace folkroll {

// The text without the characters of code 32 or lower (blanks and control characters) at either
// end.
QString TrimBlanks(const QString& text);
// True when nothing is left of text after TrimBlanks: empty, blanks or control characters only.
bool IsBlank(const QString& text);

// The "mailto:" request for a stored e-mail address, taken as stored (not trimmed). "?", "&", "#"
// and "%" are percent-encoded so that the text can only ever be the address: no header, subject,
// attachment or fragment reaches the mail program.
QString MailtoTarget(const QString& stored);

// The web address to open for a trimmed, non-blank URL field: unchanged when it starts with
// "http://" or "https://" (letter case ignored), otherwise with "http://" in front, so that no
// other scheme (file:, a local program) is ever opened.
QString WebTarget(const QString& trimmed);

}  // namespace folkroll
