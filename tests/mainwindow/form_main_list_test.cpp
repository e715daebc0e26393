// The person list, its sort order, opening a person, the page switches and Delete Record.
#include <QRadioButton>

#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

class ListTest : public WindowTest {
 protected:
  // Chooses a sort order as the user does, with a click on its button.
  void ClickSortItem(int item) {
    // The group must hold exactly two buttons: index 0 sorts by last name and index 1 by first
    // name. A failing ASSERT here ends only this helper, not the test.
    const auto buttons = window_->RadioGroupSort->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[item]->click();
  }
};

TEST_F(ListTest, SortsByLastOrFirstNameIgnoringCase) {
  TFormMain& window = StartWith("book_friends.xml");
  // Rows read "Last, First Middle" and are compared without case, so "adams" comes before "Smith".
  // An empty middle name leaves a trailing space. Each index line is the row text, "=", and the
  // person number; Ann is person 0.
  EXPECT_EQ(ListRows(), (QStringList{"adams, bob x", "Smith, Ann "}));
  EXPECT_EQ(window.NameIndex().Line(1), "Smith, Ann =0");

  window.ListBox->setCurrentRow(1);
  ClickSortItem(1);

  // In first-name order an empty middle name leaves two spaces. The selection follows Ann to row
  // 0, while the sheet keeps showing adams, person 1, who was shown at start.
  EXPECT_EQ(ListRows(), (QStringList{"Ann  Smith", "bob x adams"}));
  EXPECT_EQ(window.NameIndex().Line(0), "Ann  Smith=0");
  EXPECT_EQ(window.ListBox->currentRow(), 0);
  // The current person and the sheet stay as they were.
  EXPECT_EQ(window.PersonNo(), 1);
  EXPECT_EQ(window_->ValueAddrEditor->Value("Last Name"), "adams");

  ClickSortItem(0);
  EXPECT_EQ(ListRows(), (QStringList{"adams, bob x", "Smith, Ann "}));
}

TEST_F(ListTest, EveryRowOpensItsOwnPersonAlsoWithEqualNames) {
  StartWith("book_twins.xml");
  // Two names are equal apart from case, and one contains "=". The index separator alone therefore
  // cannot identify a person. Each person has one address type of their own, which proves the
  // right person opened.
  ASSERT_EQ(ListRows(), (QStringList{"Lee, Ann ", "LEE, ANN ", "Lee, Jo=Jo "}));
  const QStringList types{"First", "Second", "Third"};
  for (int row = 0; row < 3; ++row) {
    DoubleClickRow(row);
    EXPECT_EQ(window_->PersonNo(), row);
    EXPECT_EQ(TypeEntries(), QStringList{types[row]});
  }
}

TEST_F(ListTest, DoubleClickShowsTheFirstAddressOnTheAddressPage) {
  TFormMain& window = StartWith("book_friends.xml");
  // Address 1 is shown first so that the double-click has to reset the sheet to address 0.
  window.ShowAddress(0, 1);

  DoubleClickRow(1);

  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);
  EXPECT_EQ(window.PersonNo(), 0);
  EXPECT_EQ(window.AddrNo(), 0);
  EXPECT_EQ(TypeEntries(), (QStringList{"Home", "Work"}));
  EXPECT_EQ(window.ComboBoxAddr->currentIndex(), 0);
  EXPECT_EQ(window.ValueAddrEditor->Value("First Name"), "Ann");
  EXPECT_FALSE(window.Edited());
  // A switch by the program asks nothing, even with edits pending.
  EditValue("Town", "Elsewhere");
  window.SetActivePage(window.TabSheetList);
  EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(ListTest, TurningToTheAddressPageShowsTheSelectedPerson) {
  TFormMain& window = StartWith("book_friends.xml");
  window.ListBox->setCurrentRow(1);
  // Row 1 is Ann, person 0, so the user's tab switch loads her address, with Springfield as its
  // town.
  UserSwitchTo(window.TabSheetAddr);
  EXPECT_EQ(window.PersonNo(), 0);
  EXPECT_EQ(window.ValueAddrEditor->Value("Town"), "Springfield");
  EXPECT_FALSE(window.Edited());
  // Leaving without edits asks nothing.
  UserSwitchTo(window.TabSheetList);
  EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(ListTest, LeavingTheAddressPageWithEditsAsksAndYesStores) {
  TFormMain& window = StartWith("book_friends.xml");
  // With no row chosen, the first row is shown: adams, person 1. That is why the saved street is
  // read from Address(1, 0).
  UserSwitchTo(window.TabSheetAddr);
  EditValue("Street Addr", "9 New Road");
  dialogs_.AnswerYesNoCancel(Answer::Yes);

  UserSwitchTo(window.TabSheetList);

  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].text, "Save changes?");
  EXPECT_FALSE(window.Edited());
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).Address(1, 0).Street().Items(0), "9 New Road");
}

TEST_F(ListTest, LeavingTheAddressPageAnsweredNoDropsTheEdits) {
  TFormMain& window = StartWith("book_friends.xml");
  UserSwitchTo(window.TabSheetAddr);
  EditValue("Street Addr", "9 New Road");
  const QByteArray onDisk = ReadBytes(Path("book_friends.xml"));
  dialogs_.AnswerYesNoCancel(Answer::No);

  UserSwitchTo(window.TabSheetList);

  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetList);
  EXPECT_FALSE(window.Edited());
  EXPECT_EQ(ReadBytes(Path("book_friends.xml")), onDisk);
  UserSwitchTo(window.TabSheetAddr);
  // The original street comes back, so No discarded the edit rather than storing it.
  EXPECT_EQ(window.ValueAddrEditor->Value("Street Addr"), "7 Oak Lane");
}

// Cancel declines the switch itself: the user is back on the Address page with the edits.
TEST_F(ListTest, LeavingTheAddressPageCancelledStaysWithTheEdits) {
  TFormMain& window = StartWith("book_friends.xml");
  UserSwitchTo(window.TabSheetAddr);
  EditValue("Street Addr", "9 New Road");
  const QByteArray onDisk = ReadBytes(Path("book_friends.xml"));
  dialogs_.AnswerYesNoCancel(Answer::Cancel);

  UserSwitchTo(window.TabSheetList);

  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);
  EXPECT_TRUE(window.Edited());
  EXPECT_EQ(ReadBytes(Path("book_friends.xml")), onDisk);
  EXPECT_EQ(window.ValueAddrEditor->Value("Street Addr"), "9 New Road");
  // After Cancel, the pending edit is still there, so answering Yes on the next switch stores it.
  dialogs_.AnswerYesNoCancel(Answer::Yes);
  UserSwitchTo(window.TabSheetList);
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).Address(1, 0).Street().Items(0), "9 New Road");
}

TEST_F(ListTest, DeleteRecordAsksWithTheRowTextAndRemovesThatPerson) {
  TFormMain& window = StartWith("book_friends.xml");
  window.ListBox->setCurrentRow(1);
  dialogs_.AnswerConfirm(true);

  // Ann is removed, adams becomes person 0 and is selected, and the book is marked edited.
  window.DeleteRecord1->trigger();

  EXPECT_EQ(dialogs_.calls[0].text, "Delete:Smith, Ann ?");
  EXPECT_EQ(ListRows(), QStringList{"adams, bob x"});
  EXPECT_EQ(window.NameIndex().Line(0), "adams, bob x=0");
  EXPECT_EQ(window.ListBox->currentRow(), 0);
  EXPECT_TRUE(window.Edited());
  EXPECT_EQ(window.Book()->Person().Count(), 1);
  // The file keeps the person until the book is next written.
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).root.Person().Count(), 2);
}

TEST_F(ListTest, DeleteRecordCancelledChangesNothing) {
  TFormMain& window = StartWith("book_friends.xml");
  dialogs_.AnswerConfirm(false);
  window.DeleteRecord1->trigger();
  EXPECT_EQ(ListRows().size(), 2);
  EXPECT_FALSE(window.Edited());
}

TEST_F(ListTest, DeleteRecordOnTheAddressPageEmptiesTheSheetSoNothingIsStoredElsewhere) {
  TFormMain& window = StartWith("book_friends.xml");
  window.ListBox->setCurrentRow(1);
  UserSwitchTo(window.TabSheetAddr);  // Ann, person 0; bob becomes person 0 after the deletion
  EditValue("Town", "Overwritten");
  dialogs_.AnswerConfirm(true);
  window.DeleteRecord2->trigger();  // the Edit menu's entry

  // The sheet loses all its rows and address types, so the pending "Overwritten" town has no
  // person to be stored into.
  EXPECT_EQ(window.ValueAddrEditor->RowCount(), 0);
  EXPECT_EQ(window.ComboBoxAddr->count(), 0);

  dialogs_.AnswerYesNoCancel(Answer::Yes);  // "Save changes?"
  UserSwitchTo(window.TabSheetList);

  DiskBook saved(Path("book_friends.xml"));
  ASSERT_EQ(saved.root.Person().Count(), 1);
  EXPECT_EQ(saved.root.Person().Items(0).FirstName(), "bob");
  // adams is saved with an empty town and his own street, which shows the edit made for Ann
  // reached no one.
  EXPECT_EQ(saved.Address(0, 0).Town(), "");
  EXPECT_EQ(saved.Address(0, 0).Street().Items(0), "7 Oak Lane");
}

TEST_F(ListTest, DeletingTheOnlyPersonLeavesAnEmptyList) {
  // This book holds one person, so after the deletion no row is current and the current row is -1.
  TFormMain& window = StartWith("book_second.xml");
  dialogs_.AnswerConfirm(true);
  window.DeleteRecord1->trigger();
  EXPECT_TRUE(ListRows().isEmpty());
  EXPECT_EQ(window.ListBox->currentRow(), -1);
  // An empty list: the commands find no row and do nothing.
  window.DeleteRecord1->trigger();
  window.ListBoxDblClick();
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetList);
}

}  // namespace
}  // namespace folkroll::test
