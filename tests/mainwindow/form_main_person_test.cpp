// Add Record: the person entry window shown from the main window, and the person it adds.
#include <QTimer>
#include <vector>

#include "mainwindow/form_person.h"
#include "mainwindow/launch_targets.h"
#include "tests/mainwindow/new_address.h"
#include "tests/support/case_name.h"
#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

const QStringList kEntryLabels = {"First Name", "Middle", "Last Name", "Birthday", "AddrType"};

class AddRecordTest : public WindowTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(dialogs_.errors, QStringList());
    WindowTest::TearDown();
    formPerson_.reset();
  }

  // Starts with the fixture and the person entry window made after the main window.
  TFormMain& Start(const QString& fixture = QStringLiteral("cmd_book.xml")) {
    TFormMain& window = StartWith(fixture);
    formPerson_ = std::make_unique<TFormPerson>(dialogs_);
    window.SetFormPerson(formPerson_.get());
    return window;
  }

  // Runs Add Record from the list's context menu. While the entry window is shown, the user types
  // the values given (none: leaves the grid as it is) and then tries to close it once per
  // scripted answer, as long as it stays open.
  void AddRecord(const std::vector<Answer>& answers, const QStringList& typed = {}) {
    for (const Answer answer : answers) dialogs_.AnswerYesNoCancel(answer);
    shownWith_.clear();
    QTimer::singleShot(0, formPerson_.get(), [this, typed, closes = answers.size()] {
      for (int row = 0; row < formPerson_->PersonEditor->RowCount(); ++row)
        shownWith_.append(formPerson_->PersonEditor->ValueAt(row));
      for (int i = 0; i < typed.size(); ++i)
        formPerson_->PersonEditor->item(i, 1)->setText(typed[i]);
      for (size_t i = 0; i < closes && formPerson_->isVisible(); ++i) formPerson_->close();
    });
    window_->AddRecord1->trigger();
  }

  int PersonCount() const { return window_->Book()->Person().Count(); }

  std::unique_ptr<TFormPerson> formPerson_;
  // The entry window's values when it showed.
  QStringList shownWith_;
};

// The person added by the entry values first, middle, last, birthday and type, as the book file
// holds it once shown: blank names hold the blank placeholder, Show All being on.
QString NewPersonXml(const QStringList& v, const QString& today) {
  const auto field = [](const QString& name, const QString& value) {
    const QString text = IsBlank(value) ? QStringLiteral(" ") : value;
    return "<" + name + ">" + text + "</" + name + ">";
  };
  return "<Person>" + field("FirstName", v[0]) + field("Middle", v[1]) + field("LastName", v[2]) +
         field("Birthday", v[3]) + NewAddressXml(v[4], today) + "</Person>";
}

struct AddCase {
  const char* name;
  std::vector<Answer> answers;
  QStringList typed;  // First Name, Middle, Last Name, Birthday, AddrType
  bool added;
};

void PrintTo(const AddCase& c, std::ostream* out) {
  *out << c.name;
}

class AddRecordAnswerTest : public AddRecordTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddRecordAnswerTest, AddsThePersonOnlyWhenAccepted) {
  const AddCase& c = GetParam();
  TFormMain& window = Start();
  const QByteArray fileBefore = ReadBytes(Path("cmd_book.xml"));

  AddRecord(c.answers, c.typed);

  EXPECT_EQ(dialogs_.calls.size(), c.answers.size());
  EXPECT_FALSE(formPerson_->isVisible());
  if (!c.added) {
    EXPECT_EQ(PersonCount(), 2);
    EXPECT_FALSE(window.CheckBoxShowAll->isChecked());
    EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetList);
    EXPECT_EQ(window.PersonNo(), 1);
    EXPECT_FALSE(window.Edited());
    return;
  }
  ASSERT_EQ(PersonCount(), 3);
  EXPECT_EQ(window.PersonNo(), 2);
  EXPECT_EQ(window.AddrNo(), 0);
  EXPECT_TRUE(window.Edited());
  EXPECT_TRUE(window.ShowAll());
  EXPECT_TRUE(window.CheckBoxShowAll->isChecked());
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);
  EXPECT_EQ(TypeEntries(), QStringList{c.typed[4]});
  EXPECT_EQ(window.ComboBoxAddr->currentIndex(), 0);
  const auto shown = [](const QString& value) { return IsBlank(value) ? " " : value; };
  EXPECT_EQ(GridRows(), NewAddressRows(shown(c.typed[0]), shown(c.typed[1]), shown(c.typed[2]),
                                       shown(c.typed[3]), TodayText()));
  // The list is rebuilt with the new person in it and its first row selected.
  EXPECT_EQ(ListRows().size(), 3);
  EXPECT_EQ(window.ListBox->currentRow(), 0);
  EXPECT_TRUE(ListRows().contains(DisplayName(c.typed[0], c.typed[1], c.typed[2], true)));

  // The person is in the document only; the file gets it with the next save.
  EXPECT_EQ(ReadBytes(Path("cmd_book.xml")), fileBefore);
  window.Save1->trigger();
  DiskBook disk(Path("cmd_book.xml"));
  ASSERT_EQ(disk.root.Person().Count(), 3);
  EXPECT_EQ(FromBook(disk.root.Person().Items(2).XML()), NewPersonXml(c.typed, TodayText()));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AddRecordAnswerTest,
    ::testing::Values(
        AddCase{"Yes", {Answer::Yes}, {"Ann", "", "Quist", "1970-05-01", "Home"}, true},
        AddCase{"No", {Answer::No}, {"Ann", "", "Quist", "1970-05-01", "Home"}, false},
        AddCase{"CancelThenNo", {Answer::Cancel, Answer::No}, {"Ann", "", "Quist", "", ""}, false},
        AddCase{
            "CancelThenYes", {Answer::Cancel, Answer::Yes}, {"", "", "Quist", "", "Work"}, true},
        // Taken as typed: only the acceptance test trims.
        AddCase{"YesUntrimmed", {Answer::Yes}, {" Ann", "C ", "Quist", " x ", " Cabin "}, true},
        // Blank names with a type still add a person with empty names.
        AddCase{"YesOnlyType", {Answer::Yes}, {"", " ", "", "", "Home"}, true},
        AddCase{"YesAllBlank", {Answer::Yes}, {"", " ", "", "\t", ""}, false}),
    CaseName());

TEST_F(AddRecordTest, TheSecondAddRecordOffersTheValuesTypedTheFirstTime) {
  TFormMain& window = Start();
  const QStringList ann = {"Ann", "", "Quist", "1970-05-01", "Summer"};
  AddRecord({Answer::Yes}, ann);
  EXPECT_EQ(shownWith_, QStringList({"", "", "", "", "Home"}));

  AddRecord({Answer::Yes});

  EXPECT_EQ(shownWith_, ann);
  ASSERT_EQ(PersonCount(), 4);
  EXPECT_EQ(window.PersonNo(), 3);
  const QString expected = NewPersonXml(ann, TodayText());
  EXPECT_EQ(FromBook(window.Book()->Person().Items(2).XML()), expected);
  EXPECT_EQ(FromBook(window.Book()->Person().Items(3).XML()), expected);
}

// Adding while Show All is off turns it on, and the address current before is shown again with
// every field, so its blank fields and those of its person receive the blank placeholder.
TEST_F(AddRecordTest, ShowAllIsTurnedOnAndTheAddressShownBeforeGetsItsPlaceholders) {
  TFormMain& window = Start();
  // Loading showed Bo Berg, the first listed, with Show All off: his blank fields are empty.
  ASSERT_EQ(window.PersonNo(), 1);
  EXPECT_EQ(Address(1, 0).Title(), "");
  EXPECT_EQ(window.Book()->Person().Items(1).Birthday(), "");
  // An edit not stored is lost by the refill, as when the user ticks the box.
  EditValue("Town", "Typed");

  AddRecord({Answer::Yes}, {"Ann", "", "Quist", "", "Home"});

  EXPECT_TRUE(dialogs_.messages.isEmpty());
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(window.Book()->Person().Items(1).Birthday(), " ");
  for (auto field : {&IXMLAddressType::Title, &IXMLAddressType::Position, &IXMLAddressType::State,
                     &IXMLAddressType::Comment, &IXMLAddressType::Country}) {
    EXPECT_EQ(((Address(1, 0)).*field)(), " ");
  }
  EXPECT_EQ(Address(1, 0).Town(), "Solby");
  EXPECT_EQ(window.PersonNo(), 2);
}

// After Delete Record no person is current: the re-show of the address shown before shows
// nothing, and the new person is added and shown all the same.
TEST_F(AddRecordTest, AddsAfterTheCurrentPersonWasDeleted) {
  TFormMain& window = Start();
  window.ListBox->setCurrentRow(0);
  dialogs_.AnswerConfirm(true);
  window.DeleteRecord1->trigger();
  ASSERT_EQ(PersonCount(), 1);
  ASSERT_EQ(window.PersonNo(), -1);

  AddRecord({Answer::Yes}, {"Ann", "", "Quist", "", "Home"});

  ASSERT_EQ(PersonCount(), 2);
  EXPECT_EQ(window.PersonNo(), 1);
  EXPECT_EQ(GridRows(), NewAddressRows("Ann", " ", "Quist", " ", TodayText()));
  EXPECT_EQ(dialogs_.calls.size(), 2u);
}

// With no book bound, Add Record shows nothing and adds nothing.
TEST_F(AddRecordTest, DoesNothingWithoutABook) {
  TFormMain& window = Open();
  formPerson_ = std::make_unique<TFormPerson>(dialogs_);
  window.SetFormPerson(formPerson_.get());
  ASSERT_EQ(window.Book(), std::nullopt);
  bool shown = false;
  // Should the window show, this closes it again so that the test ends.
  QTimer::singleShot(0, formPerson_.get(), [this, &shown] {
    shown = true;
    formPerson_->hide();
  });

  window.AddRecord1->trigger();
  window.AddRecord2->trigger();

  EXPECT_FALSE(shown);
  EXPECT_TRUE(dialogs_.calls.empty());
  EXPECT_EQ(window.Book(), std::nullopt);
}

}  // namespace
}  // namespace folkroll::test
