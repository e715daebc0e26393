#include "platform/regional_locale.h"

#include <QString>
#include <vector>

#include "platform/text8.h"

namespace folkroll {

namespace {

// One piece of a locale's date or time format: a run of one field letter, or one other character.
// Quoted literal text and invisible format marks (such as right-to-left marks) are left out, so
// that the dates we write consist of numbers and separators only and read back.
struct Token {
  QChar letter;  // the field letter, or null for a separator character
  qsizetype count = 0;
  QChar separator;
};

std::vector<Token> Tokenize(const QString& format) {
  std::vector<Token> tokens;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == u'\'') {
      const qsizetype end = format.indexOf(u'\'', i + 1);
      i = end < 0 ? format.size() : end + 1;
    } else if (c.isLetter() && c.unicode() < 128) {
      qsizetype end = i;
      while (end < format.size() && format[end] == c) ++end;
      tokens.push_back({c, end - i, {}});
      i = end;
    } else {
      if (c.category() != QChar::Other_Format) tokens.push_back({{}, 0, c});
      ++i;
    }
  }
  return tokens;
}

bool IsDateField(QChar letter) {
  return letter == u'd' || letter == u'M' || letter == u'y';
}
bool IsHourField(QChar letter) {
  return letter == u'h' || letter == u'H';
}
bool IsDesignator(QChar letter) {
  return letter == u'A' || letter == u'a';
}

// The first punctuation mark or symbol between a field and the next one; else the first blank;
// else empty. Words between the fields ("H時mm分") are not separators.
QString SeparatorAfter(const std::vector<Token>& tokens, size_t field) {
  QString blank;
  for (size_t i = field + 1; i < tokens.size() && tokens[i].letter.isNull(); ++i) {
    const QChar c = tokens[i].separator;
    if (c.isPunct() || c.isSymbol()) return QString(c);
    if (c.isSpace() && blank.isEmpty()) blank = QString(c);
  }
  return blank;
}

void ReadDateFormat(const QString& format, RegionalSettings& settings) {
  const std::vector<Token> tokens = Tokenize(format);
  size_t first = tokens.size();
  size_t last = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!IsDateField(tokens[i].letter)) continue;
    if (first == tokens.size()) first = i;
    last = i;
  }
  if (first == tokens.size()) return;  // no day, month or year: keep the defaults

  // Only the part from the first field to the last one: a separator before or after the date
  // would leave text behind that the date reader does not consume.
  QString pattern;
  for (size_t i = first; i <= last; ++i) {
    const Token& token = tokens[i];
    if (token.letter.isNull()) {
      pattern += token.separator;
    } else if (token.letter == u'y') {
      pattern += token.count <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    } else {
      // d, dd, M and MM are ours as they are. Longer runs, which name the weekday or the month
      // elsewhere, stay as they are too: the date code writes every run of three letters or more
      // as a two-digit number and reads it back as one, never as a name.
      pattern += QString(token.count, token.letter);
    }
  }
  settings.shortDatePattern = ToBook(pattern);
  const QString separator = first < last ? SeparatorAfter(tokens, first) : QString();
  settings.dateSeparator = ToBook(separator.isEmpty() ? QStringLiteral("/") : separator);
}

// The time separator follows the hour field; empty when the format has none there.
QString TimeSeparatorOf(const QString& format) {
  const std::vector<Token> tokens = Tokenize(format);
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (IsHourField(tokens[i].letter)) {
      const QString separator = SeparatorAfter(tokens, i);
      return separator.trimmed().isEmpty() ? QString() : separator;
    }
  }
  return {};
}

void ReadTimeFormat(const QLocale& locale, RegionalSettings& settings) {
  const QString longFormat = locale.timeFormat(QLocale::LongFormat);
  const std::vector<Token> tokens = Tokenize(longFormat);
  qsizetype hourAt = -1;
  qsizetype designatorAt = -1;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (hourAt < 0 && IsHourField(tokens[i].letter)) {
      hourAt = static_cast<qsizetype>(i);
      settings.hourLeadingZero = tokens[i].count >= 2;
    }
    if (designatorAt < 0 && IsDesignator(tokens[i].letter)) {
      designatorAt = static_cast<qsizetype>(i);
    }
  }
  // A lower-case h counts the hours from 1 to 12 only where a designator follows or precedes.
  settings.twelveHourClock = designatorAt >= 0 && hourAt >= 0 && tokens[hourAt].letter == u'h';
  settings.designatorBeforeTime = settings.twelveHourClock && designatorAt < hourAt;

  // Some locales spell the long time with words ("H時mm分ss秒"); their short time shows the
  // separator.
  QString separator = TimeSeparatorOf(longFormat);
  if (separator.isEmpty()) separator = TimeSeparatorOf(locale.timeFormat(QLocale::ShortFormat));
  settings.timeSeparator = ToBook(separator.isEmpty() ? QStringLiteral(":") : separator);
}

}  // namespace

RegionalSettings RegionalSettingsFromLocale(const QLocale& locale) {
  RegionalSettings settings;
  // The C locale's short date names the month; the date code would write its number there
  // instead, in a form no user chose. A locale-less system keeps the numeric default.
  if (locale.language() != QLocale::C) {
    ReadDateFormat(locale.dateFormat(QLocale::ShortFormat), settings);
  }
  ReadTimeFormat(locale, settings);
  settings.decimalSeparator = ToBook(locale.decimalPoint());
  settings.amDesignator = ToBook(locale.amText());
  settings.pmDesignator = ToBook(locale.pmText());
  return settings;
}

}  // namespace folkroll
