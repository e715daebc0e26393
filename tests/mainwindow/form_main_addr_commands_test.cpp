// The address sheet's commands: Add Street Addr, Add Phone, Change Type, Add New, Delete Current.
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <optional>
#include <vector>

#include "tests/mainwindow/new_address.h"
#include "tests/support/case_name.h"
#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

// cmd_book.xml: Ann B Lee (person 0) with the addresses Home, Work and Cabin; Bo Berg (person 1,
// listed first) with one address.
const QString kBook = QStringLiteral("cmd_book.xml");

QStringList LinesOf(const IXMLString_List& lines) {
  QStringList texts;
  for (int i = 0; i < lines.Count(); ++i) texts.append(FromBook(lines.Items(i)));
  return texts;
}

class AddrCommandTest : public WindowTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(dialogs_.errors, QStringList());
    WindowTest::TearDown();
  }

  QStringList RowsStartingWith(const QString& prefix) const {
    QStringList rows;
    for (const QString& row : GridRows()) {
      if (row.startsWith(prefix)) rows.append(row);
    }
    return rows;
  }

  QString PersonXml(int personNo) const {
    return FromBook(window_->Book()->Person().Items(personNo).XML());
  }
};

struct LineCase {
  const char* name;
  QAction* TFormMain::*command;
  int addrNo;
  std::optional<QString> answer;  // nullopt: Cancel
  QStringList lines;              // the address's lines afterwards
  QStringList rows;               // the grid's rows of those lines afterwards
  QString tail;                   // the address's XML ends with the new line
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class LineCommandTest : public AddrCommandTest, public ::testing::WithParamInterface<LineCase> {};

// The sheet is stored and the book saved first; then the answer, whatever it is, becomes a new
// last child of the address, and the line rows are renumbered.
TEST_P(LineCommandTest, StoresThenAppendsTheLine) {
  const LineCase& c = GetParam();
  TFormMain& window = StartWith(kBook);
  ShowPerson(0, c.addrNo);
  const bool street = c.command == &TFormMain::AddStreetAddr1;
  const auto linesOf = [street](const IXMLAddressType& address) {
    return street ? address.Street() : address.Phone();
  };
  const int linesBefore = linesOf(Address(0, c.addrNo)).Count();
  EditValue("Town", "Edited");
  dialogs_.AnswerInput(c.answer);

  (window.*c.command)->trigger();

  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].kind, "Input");
  EXPECT_EQ(dialogs_.calls[0].caption, street ? "Add Street Addr Line" : "Add Phone");
  EXPECT_EQ(dialogs_.calls[0].text, street ? "Enter Street Addr" : "Enter Phone #");
  EXPECT_EQ(dialogs_.calls[0].defaultText, "");
  EXPECT_EQ(LinesOf(linesOf(Address(0, c.addrNo))), c.lines);
  EXPECT_TRUE(FromBook(Address(0, c.addrNo).XML()).endsWith(c.tail))
      << FromBook(Address(0, c.addrNo).XML()).toStdString();
  EXPECT_EQ(RowsStartingWith(street ? "Street Addr" : "Phone"), c.rows);
  EXPECT_EQ(window.AddrNo(), c.addrNo);
  EXPECT_EQ(window.ComboBoxAddr->currentIndex(), c.addrNo);
  EXPECT_TRUE(window.Edited());
  EXPECT_EQ(GridRows().filter("Town="), QStringList{"Town=Edited"});

  // The save came before the new line.
  DiskBook disk(Path(kBook));
  EXPECT_EQ(disk.Address(0, c.addrNo).Town(), "Edited");
  EXPECT_EQ(FromBook(FormatDateTime(disk.Address(0, c.addrNo).Modified(), regional_)), TodayText());
  EXPECT_EQ(linesOf(disk.Address(0, c.addrNo)).Count(), linesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineCommandTest,
    ::testing::Values(LineCase{"StreetAfterOneLine",
                               &TFormMain::AddStreetAddr1,
                               0,
                               "2 Elm Yard",
                               {"1 Elm Road", "2 Elm Yard"},
                               {"Street Addr 1=1 Elm Road", "Street Addr 2=2 Elm Yard"},
                               "<Street>2 Elm Yard</Street></Address>"},
                      // Cancel adds no line; the store and the save still came first.
                      LineCase{"StreetCancelled",
                               &TFormMain::AddStreetAddr1,
                               0,
                               std::nullopt,
                               {"1 Elm Road"},
                               {"Street Addr=1 Elm Road"},
                               "</Address>"},
                      // An empty answer is a line, which has no row without Show All; the old line
                      // is numbered all the same.
                      LineCase{"StreetEmpty",
                               &TFormMain::AddStreetAddr1,
                               0,
                               "",
                               {"1 Elm Road", ""},
                               {"Street Addr 1=1 Elm Road"},
                               "<Street/></Address>"},
                      LineCase{"StreetUntrimmedAsFirstLine",
                               &TFormMain::AddStreetAddr1,
                               2,
                               " 3 Fell ",
                               {" 3 Fell "},
                               {"Street Addr= 3 Fell "},
                               "<Street> 3 Fell </Street></Address>"},
                      LineCase{"PhoneAfterOneLine",
                               &TFormMain::AddPhone1,
                               0,
                               "555 0102",
                               {"555 0101", "555 0102"},
                               {"Phone 1=555 0101", "Phone 2=555 0102"},
                               "<Phone>555 0102</Phone></Address>"},
                      LineCase{"PhoneCancelledAsFirstLine",
                               &TFormMain::AddPhone1,
                               1,
                               std::nullopt,
                               {},
                               {},
                               "</Address>"}),
    CaseName());

// The value in the cell editor the user is still typing in is stored like any other.
TEST_F(AddrCommandTest, AValueStillBeingTypedIsStored) {
  TFormMain& window = StartWith(kBook);
  window.show();
  ShowPerson(0);
  TValueListEditor& grid = *window.ValueAddrEditor;
  const QModelIndex town = grid.model()->index(grid.Lines().indexOf("Town=Lindvik"), 1);
  grid.setCurrentIndex(town);
  grid.edit(town);
  auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(town));
  ASSERT_NE(editor, nullptr);
  editor->end(false);
  QTest::keyClicks(editor, " Nord");
  dialogs_.AnswerInput(QStringLiteral("555 0199"));

  window.AddPhone1->trigger();

  EXPECT_EQ(DiskBook(Path(kBook)).Address(0, 0).Town(), "Lindvik Nord");
}

struct TypeCase {
  const char* name;
  std::optional<QString> answer;
  QString type;
};

void PrintTo(const TypeCase& c, std::ostream* out) {
  *out << c.name;
}

class ChangeTypeTest : public AddrCommandTest, public ::testing::WithParamInterface<TypeCase> {};

// The type is written as answered and the sheet refilled; values typed and not stored are lost.
TEST_P(ChangeTypeTest, WritesTheAnswerAsTheType) {
  const TypeCase& c = GetParam();
  TFormMain& window = StartWith(kBook);
  ShowPerson(0, 1);
  const QByteArray fileBefore = ReadBytes(Path(kBook));
  EditValue("Town", "Typed");
  dialogs_.AnswerInput(c.answer);

  window.ChangeType1->trigger();

  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].caption, "Change address type");
  EXPECT_EQ(dialogs_.calls[0].text, "Enter Address Type:");
  EXPECT_EQ(dialogs_.calls[0].defaultText, "Work");
  EXPECT_EQ(FromBook(Address(0, 1).AddrType()), c.type);
  EXPECT_EQ(TypeEntries(), QStringList({"Home", c.type, "Cabin"}));
  EXPECT_EQ(window.ComboBoxAddr->currentIndex(), 1);
  EXPECT_EQ(window.AddrNo(), 1);
  EXPECT_TRUE(window.Edited());
  EXPECT_EQ(window.ValueAddrEditor->Value("Town"), "Millbrook");
  EXPECT_EQ(Address(0, 1).Town(), "Millbrook");
  EXPECT_EQ(ReadBytes(Path(kBook)), fileBefore);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChangeTypeTest,
                         ::testing::Values(TypeCase{"Typed", "Office", "Office"},
                                           TypeCase{"CancelKeepsTheType", std::nullopt, "Work"},
                                           TypeCase{"Empty", "", ""},
                                           TypeCase{"Untrimmed", " Old ", " Old "}),
                         CaseName());

struct AddNewCase {
  const char* name;
  std::optional<QString> answer;
  bool showAllBefore;
  QString type;
};

void PrintTo(const AddNewCase& c, std::ostream* out) {
  *out << c.name;
}

class AddNewTest : public AddrCommandTest, public ::testing::WithParamInterface<AddNewCase> {};

TEST_P(AddNewTest, AppendsTheNewAddressAndShowsIt) {
  const AddNewCase& c = GetParam();
  TFormMain& window = StartWith(kBook);
  ShowPerson(0, 1);
  if (c.showAllBefore) window.CheckBoxShowAll->setChecked(true);
  // The address shown so far, with Show All off, has empty blank fields.
  EXPECT_EQ(Address(0, 1).Title(), c.showAllBefore ? " " : "");
  dialogs_.AnswerInput(c.answer);

  window.AddNew1->trigger();

  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].caption, "Add new address");
  EXPECT_EQ(dialogs_.calls[0].text, "Enter Address Type:");
  EXPECT_EQ(dialogs_.calls[0].defaultText, "NewAddr");
  ASSERT_EQ(window.Book()->Person().Items(0).Address().Count(), 4);
  EXPECT_EQ(FromBook(Address(0, 3).XML()), NewAddressXml(c.type, TodayText()));
  EXPECT_EQ(window.AddrNo(), 3);
  EXPECT_EQ(TypeEntries(), QStringList({"Home", "Work", "Cabin", c.type}));
  EXPECT_EQ(window.ComboBoxAddr->currentIndex(), 3);
  EXPECT_EQ(GridRows(), NewAddressRows("Ann", "B", "Lee", "May 1", TodayText()));
  EXPECT_TRUE(window.CheckBoxShowAll->isChecked());
  EXPECT_TRUE(window.ShowAll());
  EXPECT_TRUE(window.Edited());
  // The address shown before was shown again with Show All on.
  EXPECT_EQ(Address(0, 1).Title(), " ");
  EXPECT_EQ(Address(0, 1).Fax(), " ");
  EXPECT_EQ(Address(0, 1).Town(), "Millbrook");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AddNewTest,
    ::testing::Values(AddNewCase{"Typed", "Summer", false, "Summer"},
                      AddNewCase{"CancelGivesNewAddr", std::nullopt, false, "NewAddr"},
                      // A type the person has already gives a second equal entry.
                      AddNewCase{"TypeTakenWithShowAllOn", "Home", true, "Home"},
                      AddNewCase{"Empty", "", false, ""}),
    CaseName());

// A hand-written person without any address: Add New gives it its first address; the commands on
// the shown address find none and do nothing.
TEST_F(AddrCommandTest, APersonWithoutAddresses) {
  TFormMain& window = StartWith(QStringLiteral("book_no_address.xml"));
  ASSERT_EQ(window.PersonNo(), 0);
  const QString before = PersonXml(0);
  for (QAction* command :
       {window.AddStreetAddr1, window.AddPhone1, window.ChangeType1, window.DeleteCurrent1}) {
    command->trigger();
    EXPECT_TRUE(dialogs_.calls.empty()) << command->text().toStdString();
    EXPECT_EQ(PersonXml(0), before) << command->text().toStdString();
    EXPECT_FALSE(window.Edited()) << command->text().toStdString();
  }

  dialogs_.AnswerInput(QStringLiteral("Home"));
  window.AddNew1->trigger();

  ASSERT_EQ(window.Book()->Person().Items(0).Address().Count(), 1);
  EXPECT_EQ(FromBook(Address(0, 0).XML()), NewAddressXml("Home", TodayText()));
  EXPECT_EQ(window.AddrNo(), 0);
  EXPECT_EQ(TypeEntries(), QStringList{"Home"});
  EXPECT_EQ(window.ComboBoxAddr->currentIndex(), 0);
  EXPECT_EQ(GridRows(), NewAddressRows("Dee", " ", "Nobody", "1990", TodayText()));
}

TEST_F(AddrCommandTest, DeleteCurrentRefusesTheOnlyAddress) {
  TFormMain& window = StartWith(kBook);
  ShowPerson(1);
  const QString before = PersonXml(1);

  window.DeleteCurrent1->trigger();

  EXPECT_EQ(dialogs_.messages, QStringList{"This is the only address; Delete person instead"});
  EXPECT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(PersonXml(1), before);
  EXPECT_FALSE(window.Edited());
}

TEST_F(AddrCommandTest, DeleteCurrentAnsweredCancelChangesNothing) {
  TFormMain& window = StartWith(kBook);
  ShowPerson(0, 1);
  const QString before = PersonXml(0);
  const QStringList rows = GridRows();
  dialogs_.AnswerConfirm(false);

  window.DeleteCurrent1->trigger();

  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].kind, "Confirm");
  EXPECT_EQ(dialogs_.calls[0].text, "Delete?");
  EXPECT_EQ(PersonXml(0), before);
  EXPECT_EQ(GridRows(), rows);
  EXPECT_EQ(window.AddrNo(), 1);
  EXPECT_FALSE(window.Edited());
}

struct DeleteCase {
  const char* name;
  int addrNo;
  QStringList typesLeft;
  int shownAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
  *out << c.name;
}

class DeleteCurrentTest : public AddrCommandTest,
                          public ::testing::WithParamInterface<DeleteCase> {};

// After the removal the sheet shows the address now at the removed one's number (or the new last
// one) at once, so the values still in the grid cannot be stored into another address.
TEST_P(DeleteCurrentTest, RemovesTheShownAddressAndShowsARemainingOne) {
  const DeleteCase& c = GetParam();
  TFormMain& window = StartWith(kBook);
  ShowPerson(0, c.addrNo);
  EditValue("Town", "Removed");
  dialogs_.AnswerConfirm(true);

  window.DeleteCurrent1->trigger();

  EXPECT_EQ(TypeEntries(), c.typesLeft);
  EXPECT_EQ(window.AddrNo(), c.shownAfter);
  EXPECT_EQ(window.ComboBoxAddr->currentIndex(), c.shownAfter);
  EXPECT_EQ(window.ValueAddrEditor->Value("Town"), FromBook(Address(0, c.shownAfter).Town()));
  EXPECT_TRUE(window.Edited());

  // Leaving the page stores the shown address.
  dialogs_.AnswerYesNoCancel(Answer::Yes);
  UserSwitchTo(window.TabSheetList);
  DiskBook disk(Path(kBook));
  const IXMLAddressTypeList addresses = disk.root.Person().Items(0).Address();
  ASSERT_EQ(addresses.Count(), 2);
  const QMap<QString, QString> towns = {
      {"Home", "Lindvik"}, {"Work", "Millbrook"}, {"Cabin", "Fjell"}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(FromBook(addresses.Items(i).AddrType()), c.typesLeft[i]);
    EXPECT_EQ(FromBook(addresses.Items(i).Town()), towns[c.typesLeft[i]]);
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, DeleteCurrentTest,
                         ::testing::Values(DeleteCase{"First", 0, {"Work", "Cabin"}, 0},
                                           DeleteCase{"Middle", 1, {"Home", "Cabin"}, 1},
                                           DeleteCase{"Last", 2, {"Home", "Work"}, 1}),
                         CaseName());

// No book bound, or no current person after Delete Record: the commands ask nothing and change
// nothing.
TEST_F(AddrCommandTest, NothingHappensWithoutACurrentPerson) {
  const auto commands = [](TFormMain& window) {
    return std::vector<QAction*>{window.AddStreetAddr1, window.AddPhone1, window.ChangeType1,
                                 window.AddNew1, window.DeleteCurrent1};
  };
  {
    TFormMain& window = Open();
    for (QAction* command : commands(window)) command->trigger();
    EXPECT_TRUE(dialogs_.calls.empty());
    EXPECT_EQ(window.Book(), std::nullopt);
    EXPECT_FALSE(window.Edited());
  }
  TFormMain& window = StartWith(kBook);
  window.ListBox->setCurrentRow(0);
  dialogs_.AnswerConfirm(true);
  window.DeleteRecord1->trigger();
  ASSERT_EQ(window.PersonNo(), -1);
  const QString remaining = PersonXml(0);
  const size_t asked = dialogs_.calls.size();

  for (QAction* command : commands(window)) command->trigger();

  EXPECT_EQ(dialogs_.calls.size(), asked);
  ASSERT_EQ(window.Book()->Person().Count(), 1);
  EXPECT_EQ(PersonXml(0), remaining);
}

}  // namespace
}  // namespace folkroll::test
