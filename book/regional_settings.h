#pragma once

#include <string>

namespace folkroll {

// The user's regional date and time settings, as plain values. The window layer builds them from
// the user's locale; the book layer only reads them.
struct RegionalSettings {
  // Short date pattern: d/dd day, m/mm month (either letter case), yy/yyyy year; other characters
  // stand for the date separator. Empty means "m/d/yy".
  std::string shortDatePattern = "M/d/yyyy";
  std::string dateSeparator = "/";  // empty means "/"
  std::string timeSeparator = ":";
  std::string decimalSeparator = ".";
  bool twelveHourClock = true;
  bool hourLeadingZero = false;
  bool designatorBeforeTime = false;
  std::string amDesignator = "AM";
  std::string pmDesignator = "PM";

  bool operator==(const RegionalSettings&) const = default;
};

}  // namespace folkroll
