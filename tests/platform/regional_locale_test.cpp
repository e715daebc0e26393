#include "platform/regional_locale.h"

#include <gtest/gtest.h>

#include <string>

namespace folkroll {
namespace {

struct LocaleCase {
  const char* locale;
  RegionalSettings expected;
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
  *out << c.locale;
}

class RegionalSettingsFromLocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(RegionalSettingsFromLocaleTest, ReadsPatternSeparatorsAndClock) {
  const LocaleCase& c = GetParam();
  const QLocale locale = std::string(c.locale) == "C" ? QLocale::c() : QLocale(c.locale);
  EXPECT_EQ(RegionalSettingsFromLocale(locale), c.expected);
}

RegionalSettings Settings(std::string pattern, std::string dateSeparator, std::string timeSeparator,
                          std::string decimal, bool twelveHour, bool leadingZero,
                          bool designatorFirst, std::string am, std::string pm) {
  return {pattern,    dateSeparator, timeSeparator,   decimal,
          twelveHour, leadingZero,   designatorFirst, am,
          pm};
}

INSTANTIATE_TEST_SUITE_P(
    Locales, RegionalSettingsFromLocaleTest,
    testing::Values(
        LocaleCase{"en_US", Settings("M/d/yy", "/", ":", ".", true, false, false, "AM", "PM")},
        LocaleCase{"de_DE", Settings("dd.MM.yy", ".", ":", ",", false, true, false, "AM", "PM")},
        LocaleCase{"en_GB", Settings("dd/MM/yyyy", "/", ":", ".", false, true, false, "am", "pm")},
        // The time is spelled with words ("H時mm分ss秒"); the separator comes from the short time.
        LocaleCase{"ja_JP",
                   Settings("yyyy/MM/dd", "/", ":", ".", false, false, false, "午前", "午後")},
        // "yy. M. d.": the trailing "." would be left unread; the designator leads the time.
        LocaleCase{"ko_KR", Settings("yy. M. d", ".", ":", ".", true, false, true, "오전", "오후")},
        // Right-to-left marks between the fields are left out.
        LocaleCase{"ar_EG", Settings("d/M/yyyy", "/", ":", "٫", true, false, false, "ص", "م")},
        // Quoted text after the date is left out.
        LocaleCase{"bg_BG",
                   Settings("d.MM.yy", ".", ":", ",", false, false, false, "пр.об.", "сл.об.")},
        LocaleCase{"fi_FI", Settings("d.M.yyyy", ".", ".", ",", false, false, false, "ap.", "ip.")},
        // The C locale's short date names the month; it keeps the numeric default.
        LocaleCase{"C", Settings("M/d/yyyy", "/", ":", ".", false, true, false, "AM", "PM")}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.locale); });

// Whatever the locale, the pattern starts and ends with a field and holds no quoted or invisible
// text, so the dates written under it consist of numbers and separators.
TEST(RegionalSettingsFromLocale, EveryLocalesPatternIsFieldsAndSeparators) {
  for (const QLocale& locale :
       QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    const RegionalSettings settings = RegionalSettingsFromLocale(locale);
    const QString pattern = QString::fromStdString(settings.shortDatePattern);
    const std::string name = locale.name().toStdString();
    ASSERT_FALSE(pattern.isEmpty()) << name;
    EXPECT_TRUE(QStringLiteral("dMy").contains(pattern.front()))
        << name << " " << pattern.toStdString();
    EXPECT_TRUE(QStringLiteral("dMy").contains(pattern.back()))
        << name << " " << pattern.toStdString();
    for (const QChar c : pattern) {
      EXPECT_NE(c, u'\'') << name;
      EXPECT_NE(c.category(), QChar::Other_Format) << name;
    }
    EXPECT_FALSE(settings.dateSeparator.empty()) << name;
    EXPECT_FALSE(settings.timeSeparator.empty()) << name;
  }
}

}  // namespace
}  // namespace folkroll
