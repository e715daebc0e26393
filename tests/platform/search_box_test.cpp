// The search field: its placeholder, its clear button, Escape and Down.
#include "platform/search_box.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace folkroll {
namespace {

TEST(SearchBoxTest, EscapeClearsAndDownHandsTheKeyboardOn) {
  TSearchBox box;
  EXPECT_EQ(box.placeholderText(), "Search");
  EXPECT_TRUE(box.isClearButtonEnabled());
  QSignalSpy down(&box, &TSearchBox::downPressed);

  QTest::keyClicks(&box, "Anna");
  EXPECT_EQ(box.text(), "Anna");
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(box.text(), "Anna");
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_EQ(box.text(), "");
  // Other keys with Down or Escape do what the field does with them.
  QTest::keyClick(&box, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(down.count(), 1);
}

}  // namespace
}  // namespace folkroll
