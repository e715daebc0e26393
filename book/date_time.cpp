/*
 * Formats and parses dates and times by regional settings. FormatDateTime writes the date from the
 * short date pattern, then the time when HasTime holds. ParseDateTime reads a date, then an
 * optional time, through a Scanner whose reads give back their position when a part is missing;
 * anything else left over throws BookError. The order of the numbers comes from the first y, m or
 * d in the pattern, and a year of one or two digits is placed near currentYear. Empty separators
 * in the settings fall back to "/", ":" and ".".
 */
#include "book/date_time.h"

#include <charconv>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <optional>

#include "book/book_error.h"

namespace folkroll {

namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDateLetter(char c) {
  const char lower = LowerAscii(c);
  return lower == 'd' || lower == 'm' || lower == 'y';
}

struct ShortDateFormat {
  std::string pattern;
  std::string separator;
};

// An empty pattern means m/d/yy with "/", whatever separator is set; an empty separator alone
// falls back to "/".
ShortDateFormat DateFormatOf(const RegionalSettings& settings) {
  if (settings.shortDatePattern.empty()) return {"m/d/yy", "/"};
  return {settings.shortDatePattern,
          settings.dateSeparator.empty() ? std::string("/") : settings.dateSeparator};
}

std::string TimeSeparatorOf(const RegionalSettings& settings) {
  return settings.timeSeparator.empty() ? std::string(":") : settings.timeSeparator;
}

std::string DecimalSeparatorOf(const RegionalSettings& settings) {
  return settings.decimalSeparator.empty() ? std::string(".") : settings.decimalSeparator;
}

enum class DateOrder { kMonthDayYear, kDayMonthYear, kYearMonthDay };

// The first of the letters y, m and d in the pattern decides the order of the numbers.
DateOrder OrderOf(std::string_view pattern) {
  for (char c : pattern) {
    switch (LowerAscii(c)) {
      case 'y':
        return DateOrder::kYearMonthDay;
      case 'd':
        return DateOrder::kDayMonthYear;
      case 'm':
        return DateOrder::kMonthDayYear;
      default:
        break;
    }
  }
  // A pattern with none of the three letters is read month first.
  return DateOrder::kMonthDayYear;
}

// As "%0*d" prints it, without the formatted print: every date of a large import passes here.
std::string Digits(int value, int width) {
  char digits[16];
  // The magnitude is taken in long long, so that negating INT_MIN cannot overflow.
  const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  char text[32];
  char* out = text;
  if (value < 0) *out++ = '-';
  // The minus sign counts toward width: Digits(7, 2) gives "07" and Digits(-5, 3) gives "-05".
  // Padding stops at 16 characters, which leaves room in text for the at most 10 digits after it.
  for (long long pad = width - (out - text) - (digitsEnd - digits); pad > 0 && out < text + 16; --pad)
    *out++ = '0';
  out = std::copy(digits, digitsEnd, out);
  return std::string(text, out);
}

std::string FormatDate(const TDateTime& value, const RegionalSettings& settings) {
  const ShortDateFormat format = DateFormatOf(settings);
  std::string text;
  bool separatorDue = false;
  // The pattern's own non-letter characters are never copied; the settings' separator stands in
  // for them, and only between two fields. Example: "dd.MM.yyyy" with separator "-" and 3 April
  // 2024 gives "03-04-2024".
  for (std::size_t i = 0; i < format.pattern.size();) {
    const char letter = LowerAscii(format.pattern[i]);
    if (!IsDateLetter(letter)) {
      // A run of other characters between two fields stands for one date separator.
      separatorDue = !text.empty();
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < format.pattern.size() && LowerAscii(format.pattern[end]) == letter) ++end;
    const std::size_t count = end - i;
    i = end;
    if (separatorDue) text += format.separator;
    separatorDue = false;
    if (letter == 'y')
      text += count <= 2 ? Digits(value.year % 100, 2) : Digits(value.year, 4);
    else
      text += Digits(letter == 'd' ? value.day : value.month, count >= 2 ? 2 : 1);
  }
  return text;
}

std::string FormatTime(const TDateTime& value, const RegionalSettings& settings) {
  const std::string separator = TimeSeparatorOf(settings);
  int hour = value.hour;
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  if (settings.twelveHourClock) hour = hour % 12 == 0 ? 12 : hour % 12;
  const std::string time = Digits(hour, settings.hourLeadingZero ? 2 : 1) + separator +
                           Digits(value.minute, 2) + separator + Digits(value.second, 2);
  if (!settings.twelveHourClock) return time;
  // The designator is picked from the 24-hour value, before the conversion above.
  const std::string& designator = value.hour < 12 ? settings.amDesignator : settings.pmDesignator;
  if (designator.empty()) return time;
  return settings.designatorBeforeTime ? designator + " " + time : time + " " + designator;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12; ReadDate checks that before it calls here.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// A year of one or two digits lies in the hundred years that begin 50 years before currentYear.
int WindowedYear(int year, int currentYear) {
  // Example with currentYear 2024: first is 1974. A year of 80 gives 1980, and a year of 30 gives
  // 1930, which is below 1974 and so becomes 2030.
  const int first = currentYear - 50;
  const int result = first / 100 * 100 + year;
  return result < first ? result + 100 : result;
}

// Only spaces count as blanks here, not tabs.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

enum class HalfDay { kNone, kAm, kPm };

struct Number {
  // digits is kept so that only a one- or two-digit year is windowed: "0024" is read as year 24.
  int value = 0;
  int digits = 0;
};

// Reads the parts of a date and time text; every read skips the blanks before its part and,
// when the part is not there, leaves the position where it was.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // One to four digits.
  std::optional<Number> ReadNumber() {
    // start is taken before the blanks are skipped, so a failed read gives them back too.
    const std::size_t start = pos_;
    SkipBlanks();
    Number number;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      number.value = number.value * 10 + (text_[pos_++] - '0');
      // A fifth digit fails the whole number, so "12345" is never read as 1234. This also keeps
      // the value far from overflow.
      if (++number.digits > 4) break;
    }
    if (number.digits == 0 || number.digits > 4) {
      pos_ = start;
      return std::nullopt;
    }
    return number;
  }

  // A separator; one made only of blanks is met by one blank or more.
  bool ReadSeparator(std::string_view separator) {
    const std::size_t start = pos_;
    SkipBlanks();
    const std::string_view mark = TrimBlanks(separator);
    // Blanks around a separator are skipped, so "1 / 2" reads. A separator made only of blanks
    // trims to empty, and it is met only when at least one blank was actually skipped.
    if (mark.empty() ? pos_ > start : text_.substr(pos_).starts_with(mark)) {
      pos_ += mark.size();
      return true;
    }
    pos_ = start;
    return false;
  }

  // The regional designators or "AM" and "PM", in any letter case.
  HalfDay ReadDesignator(const RegionalSettings& settings) {
    struct Candidate {
      std::string_view text;
      HalfDay half;
    };
    std::array<Candidate, 4> candidates = {{{settings.amDesignator, HalfDay::kAm},
                                            {"AM", HalfDay::kAm},
                                            {settings.pmDesignator, HalfDay::kPm},
                                            {"PM", HalfDay::kPm}}};
    // Longest first, so that a designator is never taken for a shorter one it starts with.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.text.size() > b.text.size(); });
    const std::size_t start = pos_;
    SkipBlanks();
    for (const Candidate& candidate : candidates) {
      if (!candidate.text.empty() &&
          EqualsIgnoringCase(text_.substr(pos_, candidate.text.size()), candidate.text)) {
        pos_ += candidate.text.size();
        return candidate.half;
      }
    }
    pos_ = start;
    return HalfDay::kNone;
  }

  // This also moves the position past trailing blanks.
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }

  std::size_t Position() const { return pos_; }
  void Restore(std::size_t position) { pos_ = position; }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool ReadDate(Scanner& in, const RegionalSettings& settings, int currentYear, TDateTime& value) {
  const ShortDateFormat format = DateFormatOf(settings);
  const std::optional<Number> first = in.ReadNumber();
  if (!first || !in.ReadSeparator(format.separator)) return false;
  const std::optional<Number> second = in.ReadNumber();
  if (!second) return false;
  std::optional<Number> third;
  const std::size_t afterSecond = in.Position();
  if (in.ReadSeparator(format.separator)) {
    third = in.ReadNumber();
    // A separator with no third number after it is given back, so "4/5 10:30" still leaves "
    // 10:30" for the time.
    if (!third) in.Restore(afterSecond);
  }

  const DateOrder order = OrderOf(format.pattern);
  Number year{currentYear, 4};
  Number month = *first;
  Number day = *second;
  // With year first and only two numbers, the two stay month then day, and the year is the current
  // one. That year has four digits, so it is not windowed.
  if (order == DateOrder::kDayMonthYear) std::swap(month, day);
  if (third) {
    if (order == DateOrder::kYearMonthDay) {
      year = *first;
      month = *second;
      day = *third;
    } else {
      year = *third;
    }
  }
  // The year must come out in 1 to 9999.
  value.year = year.digits <= 2 ? WindowedYear(year.value, currentYear) : year.value;
  value.month = month.value;
  value.day = day.value;
  // The && order makes sure DaysInMonth only sees a month from 1 to 12.
  return value.year >= 1 && value.year <= 9999 && value.month >= 1 && value.month <= 12 &&
         value.day >= 1 && value.day <= DaysInMonth(value.year, value.month);
}

bool ReadTime(Scanner& in, const RegionalSettings& settings, TDateTime& value) {
  const std::string separator = TimeSeparatorOf(settings);
  // A designator may stand before or after the time; the second read at the end happens only when
  // none came first.
  HalfDay half = in.ReadDesignator(settings);
  const std::optional<Number> hour = in.ReadNumber();
  if (!hour || !in.ReadSeparator(separator)) return false;
  const std::optional<Number> minute = in.ReadNumber();
  if (!minute) return false;
  Number second;
  Number millisecond;
  if (in.ReadSeparator(separator)) {
    const std::optional<Number> seconds = in.ReadNumber();
    if (!seconds) return false;
    second = *seconds;
    if (in.ReadSeparator(DecimalSeparatorOf(settings))) {
      const std::optional<Number> milliseconds = in.ReadNumber();
      if (!milliseconds) return false;
      millisecond = *milliseconds;
    }
  }
  if (half == HalfDay::kNone) half = in.ReadDesignator(settings);

  int hours = hour->value;
  if (half != HalfDay::kNone) {
    // With a designator, the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12, and 1 PM
    // becomes 13.
    if (hours < 1 || hours > 12) return false;
    hours %= 12;
    if (half == HalfDay::kPm) hours += 12;
  }
  value.hour = hours;
  value.minute = minute->value;
  value.second = second.value;
  value.millisecond = millisecond.value;
  // The 23-hour limit matters only without a designator. Numbers are never negative, so only the
  // upper bounds need checks.
  return hours <= 23 && value.minute <= 59 && value.second <= 59 && value.millisecond <= 999;
}

}  // namespace

TDateTime Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r gives local time, not UTC.
  localtime_r(&now, &local);
  TDateTime today;
  today.year = local.tm_year + 1900;
  today.month = local.tm_mon + 1;
  today.day = local.tm_mday;
  today.hour = today.minute = today.second = today.millisecond = 0;
  return today;
}

int CurrentYear() {
  return Today().year;
}

std::string FormatDateTime(const TDateTime& value, const RegionalSettings& settings) {
  std::string text = FormatDate(value, settings);
  if (value.HasTime()) {
    text += ' ';
    text += FormatTime(value, settings);
  }
  return text;
}

TDateTime ParseDateTime(std::string_view text, const RegionalSettings& settings, int currentYear) {
  Scanner in(text);
  TDateTime value;
  // A text with only a date keeps all of its time fields at zero.
  value.hour = value.minute = value.second = value.millisecond = 0;
  // After the date there must be either the end or a whole time followed by the end. For example
  // "5/4/2024 x" fails, and so does "5/4/2024 10:30 x".
  if (!ReadDate(in, settings, currentYear, value) ||
      (!in.AtEnd() && (!ReadTime(in, settings, value) || !in.AtEnd())))
    throw BookError("'" + std::string(text) + "' is not a valid date and time");
  return value;
}

}  // namespace folkroll
