/*
 * Checks WithFullStop, which adds "." to a message only when the code of its last character is
 * above that of "." (46). Also checks Guarded, which runs an action and reports whatever it throws
 * as an error through the dialogs; here ScriptedDialogs records each error text.
 */
#include "platform/error_display.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/scripted_dialogs.h"

namespace folkroll {
namespace {

TEST(WithFullStop, AddsAFullStopOnlyAfterCharactersAboveTheFullStop) {
  struct Case {
    QString text;
    QString shown;
  };
  // Worked codes: "/" is 47 and gains a stop, while "!", ")", "-" and a blank all lie below 46 and
  // are left as they are.
  const Case cases[] = {
      {"", ""},                                  // nothing to end
      {"Failed", "Failed."},                     // a letter
      {"Failed.", "Failed."},                    // "." itself
      {"Path x/", "Path x/."},                   // "/" is code 47
      {"Really!", "Really!"},                    // 33
      {"A-", "A-"},                              // 45
      {"(a)", "(a)"},                            // 41
      {"Line 3\r\n", "Line 3\r\n"},              // control characters
      {"Ends in a blank ", "Ends in a blank "},  // 32
      {"Cannot open file Grüß.ini", "Cannot open file Grüß.ini."},
      {"Tschüß", "Tschüß."},        // beyond ASCII
      {"Errors: 3", "Errors: 3."},  // a digit
  };
  for (const Case& c : cases) EXPECT_EQ(WithFullStop(c.text), c.shown) << c.text.toStdString();
}

TEST(Guarded, ShowsTheFailureTextWithItsFullStopAndReturns) {
  test::ScriptedDialogs dialogs;
  bool after = false;
  Guarded(dialogs, [&] {
    throw std::runtime_error("Cannot open file Grüß.ini");
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_EQ(dialogs.errors, QStringList{"Cannot open file Grüß.ini."});

  // A thrown int gets the fixed message instead of any text of its own.
  Guarded(dialogs, [] { throw 42; });
  EXPECT_EQ(dialogs.errors.back(), "Unexpected failure.");

  int runs = 0;
  Guarded(dialogs, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(dialogs.errors.size(), 2);
}

}  // namespace
}  // namespace folkroll
