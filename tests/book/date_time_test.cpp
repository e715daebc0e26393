/*
 * Tests FormatDateTime and ParseDateTime under several RegionalSettings: US defaults, German with
 * day first and leading zeros, ISO with year first, day first with non-ASCII designators before
 * the time, and an empty date pattern. Formatting cases give the exact text expected. Parsing
 * cases either give a value or expect the BookError text saying the input is not a valid date and
 * time. ParseDateTime gets the current year as a parameter, fixed at 2024 here, and a round trip
 * checks that formatted values parse back to themselves.
 */
#include "book/date_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "book/book_error.h"
#include "book_test_support.h"
#include "tests/support/case_name.h"

namespace folkroll {
namespace {

// The default RegionalSettings serve as US settings: month first with slashes, and a twelve-hour
// clock with AM or PM after the time, as the cases below show.
RegionalSettings UsSettings() {
  return {};
}

RegionalSettings GermanSettings() {
  RegionalSettings settings;
  settings.shortDatePattern = "dd.MM.yyyy";
  settings.dateSeparator = ".";
  settings.decimalSeparator = ",";
  settings.twelveHourClock = false;
  settings.hourLeadingZero = true;
  settings.amDesignator = "";
  settings.pmDesignator = "";
  return settings;
}

RegionalSettings IsoSettings() {
  RegionalSettings settings = GermanSettings();
  settings.shortDatePattern = "yyyy-MM-dd";
  settings.dateSeparator = "-";
  return settings;
}

// Day first, two-digit years, designators written before the time and not in ASCII.
RegionalSettings DayFirstSettings() {
  RegionalSettings settings;
  settings.shortDatePattern = "d/M/yy";
  // With an empty date separator the pattern's own slashes are still written, as the
  // DesignatorBefore case shows with 7/3/04.
  settings.dateSeparator = "";
  settings.designatorBeforeTime = true;
  settings.amDesignator = "午前";
  settings.pmDesignator = "午後";
  return settings;
}

RegionalSettings NoPatternSettings() {
  RegionalSettings settings;
  // An empty pattern formats as month/day/two-digit year and parses with slashes, as the
  // EmptyPattern cases show, even though the separator here is a dot.
  settings.shortDatePattern = "";
  settings.dateSeparator = ".";
  return settings;
}

// Time parts left out default to zero, so Date(2003, 11, 27) is a date with no time of day.
TDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
               int millisecond = 0) {
  return {year, month, day, hour, minute, second, millisecond};
}

struct FormatCase {
  const char* name;
  RegionalSettings settings;
  TDateTime value;
  const char* text;
};

class FormatDateTimeTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDateTimeTest, WritesTheRegionalFormat) {
  EXPECT_EQ(FormatDateTime(GetParam().value, GetParam().settings), GetParam().text);
}

// UsMidnightSecond shows hour 0 written as 12 AM. MillisecondsAloneAreNoTime shows that a value
// whose only time part is 5 ms is written as a date alone. FourDigitYearIsPadded writes year 49 as
// 0049.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDateTimeTest,
    testing::Values(FormatCase{"UsDate", UsSettings(), Date(2003, 11, 27), "11/27/2003"},
                    FormatCase{"UsTimeAfternoon", UsSettings(), Date(2004, 3, 7, 15, 4, 5),
                               "3/7/2004 3:04:05 PM"},
                    FormatCase{"UsMidnightSecond", UsSettings(), Date(2004, 3, 7, 0, 0, 30),
                               "3/7/2004 12:00:30 AM"},
                    FormatCase{"GermanLeadingZeros", GermanSettings(), Date(2004, 3, 7, 9, 5, 0),
                               "07.03.2004 09:05:00"},
                    FormatCase{"IsoDate", IsoSettings(), Date(2004, 3, 7), "2004-03-07"},
                    FormatCase{"DesignatorBefore", DayFirstSettings(), Date(2004, 3, 7, 13, 0, 0),
                               "7/3/04 午後 1:00:00"},
                    FormatCase{"EmptyPatternIsShortUs", NoPatternSettings(), Date(2004, 3, 7),
                               "3/7/04"},
                    FormatCase{"FourDigitYearIsPadded", UsSettings(), Date(49, 1, 2), "1/2/0049"},
                    FormatCase{"MillisecondsAloneAreNoTime", UsSettings(),
                               Date(2004, 3, 7, 0, 0, 0, 5), "3/7/2004"}),
    test::CaseName());

struct ParseCase {
  const char* name;
  RegionalSettings settings;
  const char* text;
  std::optional<TDateTime> value;  // nothing: the text does not read as a date
};

class ParseDateTimeTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDateTimeTest, ReadsOrRejects) {
  const ParseCase& param = GetParam();
  // The current year decides two-digit years: 49 becomes 2049 and 74 becomes 1974. It also
  // supplies the year when only month and day are given, so 11/27 becomes 2024-11-27.
  constexpr int kCurrentYear = 2024;
  if (param.value) {
    EXPECT_EQ(ParseDateTime(param.text, param.settings, kCurrentYear), *param.value);
  } else {
    // A rejected text must fail with exactly this message, which quotes the input.
    EXPECT_EQ(test::FailureText([&] { ParseDateTime(param.text, param.settings, kCurrentYear); }),
              "'" + std::string(param.text) + "' is not a valid date and time");
  }
}

// A three-digit year is taken as written, so 049 is year 49, while year 0 and five-digit years
// fail. Under the ISO pattern, two numbers read as month then day. With a designator the hour must
// lie between 1 and 12, and 12 AM reads as midnight.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDateTimeTest,
    testing::Values(
        ParseCase{"Us", UsSettings(), "11/27/2003", Date(2003, 11, 27)},
        ParseCase{"BlanksBeforeNumbersAndSeparators", UsSettings(), " 11 / 27 /2003 ",
                  Date(2003, 11, 27)},
        ParseCase{"TwoDigitYearAhead", UsSettings(), "1/2/49", Date(2049, 1, 2)},
        ParseCase{"TwoDigitYearBehind", UsSettings(), "1/2/74", Date(1974, 1, 2)},
        ParseCase{"ThreeDigitYearIsLiteral", UsSettings(), "1/2/049", Date(49, 1, 2)},
        ParseCase{"LeapDay", UsSettings(), "2/29/2024", Date(2024, 2, 29)},
        ParseCase{"German", GermanSettings(), "27.11.2003", Date(2003, 11, 27)},
        ParseCase{"Iso", IsoSettings(), "2003-11-27", Date(2003, 11, 27)},
        ParseCase{"TwoNumbersMonthFirst", UsSettings(), "11/27", Date(2024, 11, 27)},
        ParseCase{"TwoNumbersDayFirst", GermanSettings(), "27.11", Date(2024, 11, 27)},
        ParseCase{"TwoNumbersYearFirstAreMonthDay", IsoSettings(), "11-27", Date(2024, 11, 27)},
        ParseCase{"EmptyPatternMeansSlash", NoPatternSettings(), "3/7/04", Date(2004, 3, 7)},
        ParseCase{"TimeWithDesignatorAfter", UsSettings(), "3/7/2004 3:04:05 PM",
                  Date(2004, 3, 7, 15, 4, 5)},
        ParseCase{"DesignatorAnyCaseNoBlank", UsSettings(), "3/7/2004 3:04pm",
                  Date(2004, 3, 7, 15, 4)},
        ParseCase{"DesignatorBefore", UsSettings(), "3/7/2004 PM 3:04", Date(2004, 3, 7, 15, 4)},
        ParseCase{"TwelveAm", UsSettings(), "3/7/2004 12:00 AM", Date(2004, 3, 7)},
        ParseCase{"RegionalDesignator", DayFirstSettings(), "7/3/04 午後 1:00:00",
                  Date(2004, 3, 7, 13)},
        ParseCase{"EnglishDesignatorUnderOtherRegion", DayFirstSettings(), "7/3/04 1:00 pm",
                  Date(2004, 3, 7, 13)},
        ParseCase{"Milliseconds", GermanSettings(), "07.03.2004 23:59:59,999",
                  Date(2004, 3, 7, 23, 59, 59, 999)},
        ParseCase{"Empty", UsSettings(), "", std::nullopt},
        ParseCase{"Placeholder", UsSettings(), " ", std::nullopt},
        ParseCase{"NoSuchDay", UsSettings(), "2/30/2004", std::nullopt},
        ParseCase{"NotALeapYear", UsSettings(), "2/29/2023", std::nullopt},
        ParseCase{"DayFirstUnderMonthFirst", UsSettings(), "27/11/2003", std::nullopt},
        ParseCase{"YearZero", UsSettings(), "1/1/0000", std::nullopt},
        ParseCase{"FiveDigits", UsSettings(), "1/1/20030", std::nullopt},
        ParseCase{"OneNumber", UsSettings(), "2003", std::nullopt},
        ParseCase{"MonthName", UsSettings(), "Nov 27, 2003", std::nullopt},
        ParseCase{"TrailingText", UsSettings(), "11/27/2003 x", std::nullopt},
        ParseCase{"HourOnly", UsSettings(), "11/27/2003 3", std::nullopt},
        ParseCase{"HourAboveTwelveWithDesignator", UsSettings(), "11/27/2003 13:00 PM",
                  std::nullopt},
        ParseCase{"HourZeroWithDesignator", UsSettings(), "11/27/2003 0:30 AM", std::nullopt},
        ParseCase{"HourTwentyFour", UsSettings(), "11/27/2003 24:00", std::nullopt},
        ParseCase{"TwoDesignators", UsSettings(), "11/27/2003 PM 3:00 PM", std::nullopt},
        ParseCase{"WrongSeparator", GermanSettings(), "27/11/2003", std::nullopt}),
    test::CaseName());

// Each value is written and read back under the same settings with 2024 as the current year. This
// includes two-digit years under the day-first and empty-pattern settings, where 99 and 03 must
// come back as 1999 and 2003.
TEST(DateTimeRoundTrip, WhatIsWrittenReadsBackUnderTheSameSettings) {
  const TDateTime values[] = {Date(2003, 11, 27), Date(1999, 1, 2, 0, 0, 1),
                              Date(2024, 12, 31, 12, 30, 0), Date(2010, 6, 5, 23, 59, 59)};
  for (const RegionalSettings& settings :
       {UsSettings(), GermanSettings(), IsoSettings(), DayFirstSettings(), NoPatternSettings()}) {
    for (const TDateTime& value : values) {
      const std::string text = FormatDateTime(value, settings);
      EXPECT_EQ(ParseDateTime(text, settings, 2024), value) << text;
    }
  }
}

// Today and CurrentYear are called separately, so their years are expected to agree.
TEST(Today, HasNoTimeOfDayAndGivesTheCurrentYear) {
  const TDateTime today = Today();
  EXPECT_FALSE(today.HasTime());
  EXPECT_EQ(today.millisecond, 0);
  EXPECT_EQ(CurrentYear(), today.year);
}

}  // namespace
}  // namespace folkroll
