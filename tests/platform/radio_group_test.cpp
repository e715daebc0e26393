/*
 * Checks TRadioGroup, a box of radio buttons built from a caption, its items and a column count.
 * ItemIndex is the selected item, or -1 for none. SetItemIndex changes it without a clicked
 * signal, and the items fill a grid layout column by column.
 */
#include "platform/radio_group.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace folkroll {
namespace {

// Direct child buttons, which the tests take to be in item order.
QList<QRadioButton*> Buttons(const TRadioGroup& group) {
  return group.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

TEST(TRadioGroup, OnlyTheUsersChoiceOfAnotherItemIsAClick) {
  TRadioGroup group(" Sort by ", {"Last Name", "First Name"}, 2);
  group.show();
  QSignalSpy clicks(&group, &TRadioGroup::clicked);
  EXPECT_EQ(group.ItemIndex(), -1);

  group.SetItemIndex(0);
  EXPECT_EQ(group.ItemIndex(), 0);
  EXPECT_EQ(clicks.count(), 0);

  const auto buttons = Buttons(group);
  ASSERT_EQ(buttons.size(), 2);
  QTest::mouseClick(buttons[1], Qt::LeftButton);
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_EQ(clicks.count(), 1);

  // A click on the item already selected emits no clicked.
  QTest::mouseClick(buttons[1], Qt::LeftButton);  // already selected
  EXPECT_EQ(clicks.count(), 1);

  group.SetItemIndex(0);
  group.SetItemIndex(-1);
  EXPECT_EQ(group.ItemIndex(), -1);
  EXPECT_EQ(clicks.count(), 1);
}

TEST(TRadioGroup, FillsItsColumnsTopToBottom) {
  struct Case {
    int items;
    int columns;
    std::vector<std::pair<int, int>> cells;  // row and column of each item
  };
  // Here each column holds items divided by columns, rounded up: 3 items in 2 columns make 2 rows,
  // so items 0 and 1 fill column 0 and item 2 starts column 1.
  const Case cases[] = {
      {2, 2, {{0, 0}, {0, 1}}},
      {3, 2, {{0, 0}, {1, 0}, {0, 1}}},
      {3, 1, {{0, 0}, {1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    QStringList items;
    for (int i = 0; i < c.items; ++i) items.append(QString::number(i));
    TRadioGroup group("Group", items, c.columns);
    auto* grid = qobject_cast<QGridLayout*>(group.layout());
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < c.items; ++i) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(grid->indexOf(Buttons(group)[i]), &row, &column, &rowSpan, &columnSpan);
      EXPECT_EQ(std::make_pair(row, column), c.cells[i])
          << c.items << " items in " << c.columns << " columns, item " << i;
    }
  }
}

}  // namespace
}  // namespace folkroll
