// Reads a Modified text under the regional settings of one of a few locales, chosen by the first
// byte. A text either reads as a valid date and time or fails with the user's message; a value
// that was read, written again in the same settings, reads back as the same value.
#include <QLocale>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "book/book_error.h"
#include "book/date_time.h"
#include "book/regional_settings.h"
#include "fuzz/scratch_folder.h"
#include "platform/regional_locale.h"

namespace folkroll::fuzz {
namespace {

// Locales whose short dates and clocks differ: month, day or year first; dot, dash, slash and
// blank separators; 12- and 24-hour clocks with designators before or after the time, in Latin and
// other scripts.
const std::vector<RegionalSettings>& Settings() {
  static const std::vector<RegionalSettings> settings = [] {
    std::vector<RegionalSettings> all{RegionalSettings{}, RegionalSettings{"", "", "", "", false}};
    for (const char* name : {"en_US", "de_DE", "en_GB", "fr_CA", "hu_HU", "ja_JP", "ko_KR", "zh_TW",
                             "ar_EG", "fa_IR", "bg_BG", "nl_NL", "sv_SE", "C"})
      all.push_back(RegionalSettingsFromLocale(QLocale(QString::fromLatin1(name))));
    return all;
  }();
  return settings;
}

bool IsValid(const TDateTime& value) {
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return value.year >= 1 && value.year <= 9999 && value.month >= 1 && value.month <= 12 &&
         value.day >= 1 && value.day <= kDays[static_cast<std::size_t>(value.month - 1)] &&
         value.hour >= 0 && value.hour <= 23 && value.minute >= 0 && value.minute <= 59 &&
         value.second >= 0 && value.second <= 59 && value.millisecond >= 0 &&
         value.millisecond <= 999;
}

// True when the short date keeps all four digits of the year, so that writing loses nothing
// but the milliseconds.
bool WritesWholeYear(const RegionalSettings& settings) {
  return settings.shortDatePattern.find("yyyy") != std::string::npos ||
         settings.shortDatePattern.find("YYYY") != std::string::npos;
}

}  // namespace
}  // namespace folkroll::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folkroll;
  using namespace folkroll::fuzz;
  if (size == 0) return 0;
  const RegionalSettings& settings = Settings()[data[0] % Settings().size()];
  const std::string_view text = InputText(data + 1, size - 1);
  constexpr int kCurrentYear = 2024;
  TDateTime value;
  try {
    value = ParseDateTime(text, settings, kCurrentYear);
  } catch (const BookError& error) {
    // Compared as C strings: what() ends at a NUL that the text may hold.
    const std::string expected = "'" + std::string(text) + "' is not a valid date and time";
    if (std::strcmp(error.what(), expected.c_str()) != 0)
      Finding("unexpected failure text: " + std::string(error.what()));
    return 0;
  }
  if (!IsValid(value)) Finding("a text read as an impossible date or time");
  if (!WritesWholeYear(settings)) return 0;

  TDateTime written = value;
  written.millisecond = 0;
  const std::string again = FormatDateTime(written, settings);
  try {
    if (ParseDateTime(again, settings, kCurrentYear) != written)
      Finding("'" + again + "' reads back as another value");
  } catch (const BookError&) {
    Finding("'" + again + "', as written, cannot be read back");
  }
  return 0;
}
