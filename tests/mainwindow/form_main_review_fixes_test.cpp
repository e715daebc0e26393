// Faults a user saw on screen and review findings: the type box's text, the list after a store
// that renamed a person, a double-click below the last row, the order of a store that fails half
// way, and a failed refill that ends Add New and Add Record.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <pugixml.hpp>

#include "book/folkroll_types.h"
#include "mainwindow/form_person.h"
#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

class ReviewFixesTest : public WindowTest {
 protected:
  // Gives field of an address an element inside its text, so that reading or writing it fails as
  // a hand-edited book can make it fail.
  void BreakField(int personNo, int addrNo, const char* field) {
    pugi::xml_node address = Address(personNo, addrNo).Node();
    ASSERT_TRUE(address.child(field));
    address.child(field).append_child("b");
  }
};

TEST_F(ReviewFixesTest, TheTypeBoxNeverShowsItsComponentName) {
  TFormMain& window = Open();
  EXPECT_EQ(window.ComboBoxAddr->currentText(), "");
  CloseWindow();
  EXPECT_EQ(StartWith("book_no_address.xml").ComboBoxAddr->currentText(), "");
}

TEST_F(ReviewFixesTest, AStoreThatRenamesAPersonRelistsAndKeepsThePersonSelected) {
  TFormMain& window = StartWith("book_friends.xml");
  window.ListBoxDblClick();  // bob adams, the first row
  EditValue("Last Name", "zed");
  dialogs_.AnswerYesNoCancel(Answer::Yes);
  UserSwitchTo(window.TabSheetList);
  EXPECT_EQ(ListRows(), (QStringList{"Smith, Ann ", "zed, bob x"}));
  EXPECT_EQ(window.ListBox->currentRow(), 1);
  EXPECT_EQ(window.PersonNoOfRow(window.ListBox->currentRow()), 1);
}

TEST_F(ReviewFixesTest, ADoubleClickBelowTheLastRowOpensTheSelectedPerson) {
  TFormMain& window = StartWith("book_friends.xml");
  window.resize(300, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.ListBox->setCurrentRow(1);
  QWidget* viewport = window.ListBox->viewport();
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 5));
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);
  EXPECT_EQ(window.PersonNo(), 0);
  EXPECT_EQ(window.ValueAddrEditor->Value("First Name"), "Ann");
}

// Names and birthday, then the type, then the address's fields: a store that fails at Title has
// written the first two and nothing after.
TEST_F(ReviewFixesTest, AStoreWritesThePersonThenTheTypeThenTheAddress) {
  TFormMain& window = StartWith("book_friends.xml");
  window.ListBoxDblClick();  // bob adams, person 1
  EditValue("First Name", "Bobby");
  EditValue("Street Addr", "8 Oak Lane");
  window.ComboBoxAddr->setItemText(0, "Cottage");
  BreakField(1, 0, "Title");

  dialogs_.AnswerYesNoCancel(Answer::Yes);
  UserSwitchTo(window.TabSheetList);

  EXPECT_EQ(dialogs_.errors, QStringList{"Element does not contain a single text node."});
  const IXMLPersonType bob = window.Book()->Person().Items(1);
  EXPECT_EQ(bob.FirstName(), "Bobby");
  EXPECT_EQ(Address(1, 0).AddrType(), "Cottage");
  EXPECT_EQ(Address(1, 0).Street().Items(0), "7 Oak Lane");
}

TEST_F(ReviewFixesTest, AFailedRefillEndsAddNew) {
  TFormMain& window = StartWith("book_friends.xml");
  window.ListBoxDblClick();
  BreakField(1, 0, "Title");
  dialogs_.AnswerInput(QStringLiteral("Cabin"));

  window.AddNew1->trigger();

  EXPECT_EQ(dialogs_.errors, QStringList{"Element does not contain a single text node."});
  // The command stopped at the failure: the new address is not shown and nothing is current.
  EXPECT_EQ(window.ComboBoxAddr->count(), 0);
  EXPECT_EQ(window.ValueAddrEditor->RowCount(), 0);
  EXPECT_EQ(window.AddrNo(), -1);
}

TEST_F(ReviewFixesTest, AFailedRefillEndsAddRecord) {
  TFormMain& window = StartWith("book_friends.xml");
  TFormPerson formPerson(dialogs_);
  window.SetFormPerson(&formPerson);
  BreakField(1, 0, "Title");
  QTimer::singleShot(0, &formPerson, [&formPerson] {
    formPerson.PersonEditor->item(0, 1)->setText("Cy");
    formPerson.close();
  });
  dialogs_.AnswerYesNoCancel(Answer::Yes);

  window.AddRecord1->trigger();

  EXPECT_EQ(dialogs_.errors, QStringList{"Element does not contain a single text node."});
  // The person was added to the book, but the list and the page were not carried on to it.
  EXPECT_EQ(window.Book()->Person().Count(), 3);
  EXPECT_EQ(ListRows(), (QStringList{"adams, bob x", "Smith, Ann "}));
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetList);
  window.SetFormPerson(nullptr);
}

}  // namespace
}  // namespace folkroll::test
