/*
 * Checks NameFiltersFromList, which turns a "description|pattern|..." list into the filter strings
 * a Qt file dialog takes.
 */
#include "platform/file_filter.h"

#include <gtest/gtest.h>

namespace folkroll {
namespace {

TEST(NameFiltersFromList, TurnsDescriptionPatternPairsIntoDialogFilters) {
  struct Case {
    QString filter;
    QStringList expected;
  };
  // Patterns go in parentheses, with ";" turned into a blank and "*.*" into "*". A description
  // without a pattern gives nothing.
  const Case cases[] = {
      {"Folkroll XML (*.xml)|*.xml|All files (*.*)|*.*", {"Folkroll XML (*.xml)", "All files (*)"}},
      {"Text|*.txt;*.ini", {"Text (*.txt *.ini)"}},
      {"Address files (*.txt)|*.txt", {"Address files (*.txt)"}},
      {"Lonely description", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameFiltersFromList(c.filter), c.expected) << c.filter.toStdString();
  }
}

}  // namespace
}  // namespace folkroll
