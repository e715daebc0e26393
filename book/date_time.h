#pragma once

#include <string>
#include <string_view>

#include "book/regional_settings.h"

namespace folkroll {

// A calendar date with an optional time of day, as the Modified field holds it.
struct TDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // True when hour, minute or second is not zero.
  bool HasTime() const { return hour != 0 || minute != 0 || second != 0; }
  auto operator<=>(const TDateTime&) const = default;
};

// Today's local date with a zero time of day.
TDateTime Today();

// The year of today's local date.
int CurrentYear();

// Short date, then one blank and the long time only when the value has a time of day.
std::string FormatDateTime(const TDateTime& value, const RegionalSettings& settings);

// Reads a date (two or three numbers in the pattern's order) with an optional time; the whole text
// must be consumed. Two-digit years fall into the hundred years starting 50 years before
// currentYear. Throws BookError "'<text>' is not a valid date and time" otherwise.
TDateTime ParseDateTime(std::string_view text, const RegionalSettings& settings, int currentYear);

}  // namespace folkroll
