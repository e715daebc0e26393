// The address sheet: its rows with Show All off and on, the blank rule written into the book, the
// type box, and the store of the grid into the book and its file.
#include <QWindow>

#include "platform/regional_locale.h"

#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

class SheetTest : public WindowTest {
 protected:
  // Starts on the friends book with Ann Smith (person 0) on the Address page.
  TFormMain& StartOnAnn() {
    TFormMain& window = StartWith("book_friends.xml");
    window.ListBox->setCurrentRow(1);
    window.ListBoxDblClick();
    return window;
  }

  // Chooses an entry of the type box as the user does.
  void ChooseType(int index) {
    window_->ComboBoxAddr->setCurrentIndex(index);
    emit window_->ComboBoxAddr->activated(index);
  }
};

const QStringList kAnnHomeRows{"First Name=Ann",          "Last Name=Smith",  "Birthday=May 1",
                               "Street Addr=12 Elm Road", "Town=Springfield", "Phone 1=555 0101",
                               "Phone 2=555 0102",        "Comment=a=b",      "Modified=3/4/2020"};

TEST_F(SheetTest, WithoutShowAllOnlyNonBlankFieldsHaveRowsAndBlanksBecomeEmpty) {
  TFormMain& window = StartOnAnn();
  EXPECT_EQ(GridRows(), kAnnHomeRows);
  EXPECT_EQ(TypeEntries(), (QStringList{"Home", "Work"}));
  EXPECT_EQ(window.ComboBoxAddr->currentIndex(), 0);
  EXPECT_EQ(window.windowTitle(), "Folkroll:Friends");
  EXPECT_EQ(Address(0, 0).Email(), "");  // held three blanks
  EXPECT_EQ(Address(0, 0).Title(), "");
}

TEST_F(SheetTest, ShowAllGivesEveryFieldARowAndTheBlankPlaceholder) {
  TFormMain& window = StartOnAnn();
  window.CheckBoxShowAll->setChecked(true);

  EXPECT_TRUE(dialogs_.calls.empty());
  EXPECT_TRUE(window.ShowAll());
  EXPECT_TRUE(window.Edited());
  EXPECT_EQ(
      GridRows(),
      (QStringList{"Title= ", "First Name=Ann", "Middle= ", "Last Name=Smith", "Birthday=May 1",
                   "Position= ", "Street Addr=12 Elm Road", "Town=Springfield", "County= ",
                   "State= ", "Postal Code= ", "Country= ", "Phone 1=555 0101", "Phone 2=555 0102",
                   "Fax= ", "E-mail= ", "URL= ", "Comment=a=b", "Modified=3/4/2020"}));
  EXPECT_EQ(Address(0, 0).Email(), " ");
  EXPECT_EQ(window.Book()->Person().Items(0).Middle(), " ");

  // Turning it off with edits pending asks first; No drops them and the blanks go again.
  EditValue("Town", "Capital City");
  dialogs_.AnswerYesNoCancel(Answer::No);
  window.CheckBoxShowAll->setChecked(false);
  EXPECT_EQ(dialogs_.calls.back().text, "Save changes?");
  EXPECT_EQ(GridRows(), kAnnHomeRows);
  EXPECT_EQ(Address(0, 0).Title(), "");
  EXPECT_EQ(window.Book()->Person().Items(0).Middle(), "");
  EXPECT_TRUE(window.Edited());
}

TEST_F(SheetTest, TurningShowAllOffWithEditsStoresThemOnYes) {
  TFormMain& window = StartOnAnn();
  window.CheckBoxShowAll->setChecked(true);
  EditValue("Town", "Capital City");
  dialogs_.AnswerYesNoCancel(Answer::Yes);
  window.CheckBoxShowAll->setChecked(false);
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).Address(0, 0).Town(), "Capital City");
  EXPECT_EQ(window.ValueAddrEditor->Value("Town"), "Capital City");
}

// Ticking the box re-shows the address too, so typed edits are asked about either way; Cancel
// keeps them in the grid and the box as it was.
TEST_F(SheetTest, ShowAllWithEditsCancelledKeepsTheEditsAndTheTick) {
  TFormMain& window = StartOnAnn();
  EditValue("Town", "Capital City");
  dialogs_.AnswerYesNoCancel(Answer::Cancel);
  window.CheckBoxShowAll->setChecked(true);
  EXPECT_EQ(dialogs_.calls.back().text, "Save changes?");
  EXPECT_FALSE(window.CheckBoxShowAll->isChecked());
  EXPECT_FALSE(window.ShowAll());
  EXPECT_EQ(window.ValueAddrEditor->Value("Town"), "Capital City");
  EXPECT_TRUE(window.Edited());
  EXPECT_EQ(Address(0, 0).Town(), "Springfield");

  dialogs_.AnswerYesNoCancel(Answer::Yes);
  window.CheckBoxShowAll->setChecked(true);
  EXPECT_TRUE(window.ShowAll());
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).Address(0, 0).Town(), "Capital City");
}

TEST_F(SheetTest, WithShowAllAnEmptyLineHasARowToFill) {
  TFormMain& window = StartOnAnn();
  ChooseType(1);
  window.CheckBoxShowAll->setChecked(true);
  EXPECT_EQ(window.ValueAddrEditor->Value("Street Addr 2"), " ");
  EditValue("Street Addr 2", "Floor 3");
  dialogs_.AnswerYesNoCancel(Answer::Yes);
  UserSwitchTo(window.TabSheetList);
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).Address(0, 1).Street().Items(1), "Floor 3");
}

TEST_F(SheetTest, LineRowsAreNumberedAndEmptyLinesLeftOut) {
  TFormMain& window = StartOnAnn();
  ChooseType(1);

  EXPECT_EQ(window.AddrNo(), 1);
  EXPECT_FALSE(window.Edited());
  EXPECT_EQ(GridRows(), (QStringList{"First Name=Ann", "Last Name=Smith", "Birthday=May 1",
                                     "Street Addr 1=1 Main St", "Street Addr 3=Suite 9",
                                     "Town=Shelbyville", "Modified=not a date"}));
}

// A date that the current regional settings cannot read is shown and kept as it was written;
// only an empty one becomes today's.
TEST_F(SheetTest, ModifiedDatesSurviveAnotherRegionalSetting) {
  WriteBytes(Path("dates.xml"),
             "<Folkroll><Person><FirstName>Ann</FirstName><Address AddrType=\"Home\">"
             "<Modified>3/4/2020 5:06:07 PM</Modified></Address><Address AddrType=\"Work\">"
             "<Modified></Modified></Address></Person></Folkroll>");
  WriteSettings("FolkrollFile=dates.xml\r\n");
  regional_ = RegionalSettingsFromLocale(QLocale(QLocale::German, QLocale::Germany));
  TFormMain& window = Open();
  window.ListBoxDblClick();
  EXPECT_EQ(window.ValueAddrEditor->Value("Modified"), "3/4/2020 5:06:07 PM");
  ChooseType(1);
  EXPECT_EQ(window.ValueAddrEditor->Value("Modified"), TodayText());
  CloseWindow();
  DiskBook saved(Path("dates.xml"));
  EXPECT_EQ(saved.Address(0, 0).ModifiedText(), "3/4/2020 5:06:07 PM");
  EXPECT_EQ(saved.Address(0, 1).ModifiedText(), TodayText().toStdString());
}

TEST_F(SheetTest, StoreWritesTheGridBackStampsTodayAndSavesTheFile) {
  TFormMain& window = StartOnAnn();
  ChooseType(1);
  EditValue("First Name", "Anne");
  EditValue("Street Addr 1", "2 Main St");
  EditValue("Town", "");
  EditValue("Modified", "1/1/1999");
  window.ComboBoxAddr->setEditText("Typed");  // only the entry counts

  window.StoreAddress(0, 1);

  EXPECT_FALSE(window.XMLDocAddr->Modified());
  DiskBook saved(Path("book_friends.xml"));
  EXPECT_EQ(saved.root.Person().Items(0).FirstName(), "Anne");
  const auto work = saved.Address(0, 1);
  EXPECT_EQ(work.AddrType(), "Work");
  EXPECT_EQ(work.Street().Count(), 3);
  EXPECT_EQ(work.Street().Items(0), "2 Main St");
  EXPECT_EQ(work.Street().Items(1), "");
  EXPECT_EQ(work.Street().Items(2), "Suite 9");
  EXPECT_EQ(work.Town(), "");
  EXPECT_EQ(work.Modified(), Today());

  // The name belongs to the person: the home address shows it too.
  ChooseType(0);
  EXPECT_EQ(window.ValueAddrEditor->Value("First Name"), "Anne");
}

TEST_F(SheetTest, ValuesWithEqualsSignsAreStoredWhole) {
  TFormMain& window = StartOnAnn();
  EditValue("Comment", "x=y=z");
  window.StoreAddress(0, 0);
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).Address(0, 0).Comment(), "x=y=z");
}

TEST_F(SheetTest, FailedStoreReportsTheSaveAndKeepsTheValuesInTheBook) {
  WriteSettings("x=1\r\n");
  Open();
  dialogs_.AnswerFile(CopyFixture("book_friends.xml", "sub/friends.xml"));
  window_->Load1->trigger();
  EditValue("Street Addr", "Lost Lane");
  ASSERT_TRUE(QDir(Path("sub")).removeRecursively());

  window_->StoreAddress(1, 0);

  ASSERT_EQ(dialogs_.messages.size(), 1);
  EXPECT_TRUE(dialogs_.messages[0].startsWith("Error occurred Saving: "))
      << dialogs_.messages[0].toStdString();
  EXPECT_EQ(Address(1, 0).Street().Items(0), "Lost Lane");
  EXPECT_TRUE(window_->Edited());
  // The automatic save at closing fails the same way.
  dialogs_.AnswerConfirm(true);  // close without saving
  CloseWindow();
  EXPECT_EQ(dialogs_.messages.size(), 2);
}

TEST_F(SheetTest, APersonWithoutAddressShowsAndStoresOnlyThePerson) {
  TFormMain& window = StartWith("book_no_address.xml");
  EXPECT_EQ(GridRows(), (QStringList{"First Name=Dee", "Last Name=Nobody", "Birthday=1990"}));
  EXPECT_TRUE(TypeEntries().isEmpty());
  EXPECT_EQ(window.windowTitle(), "Folkroll:Bare");

  EditValue("Birthday", "1991");
  window.StoreAddress(0, 0);

  DiskBook saved(Path("book_no_address.xml"));
  EXPECT_EQ(saved.root.Person().Items(0).Birthday(), "1991");
  EXPECT_EQ(saved.root.Person().Items(0).Address().Count(), 0);
}

TEST_F(SheetTest, TheCaptionShowsTheTitleAsItIs) {
  TFormMain& window = StartOnAnn();
  window.winId();  // the native window, whose title is the one the user sees
  for (const QString& title : {QString(), QStringLiteral("Mine [*]")}) {
    window.Book()->SetRemark(ToBook(title));
    window.ShowAddress(0, 0);
    EXPECT_EQ(window.windowHandle()->title(), "Folkroll:" + title);
  }
}

}  // namespace
}  // namespace folkroll::test
