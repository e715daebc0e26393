// The search box on the List page: which persons the list shows for a query, and that every shown
// row acts on its own person.
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "mainwindow/form_person.h"
#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

// The rows of book_search.xml, sorted by last name.
const QString kAndersen = QStringLiteral("Andersen, Ann ");
// Each row is the last name, a comma, the first name and a blank before the middle name, which is
// empty in this book; the accented names let the queries below check letter folding both ways.
const QString kOstergaard = QStringLiteral("Østergaard, Søren ");
const QString kSmith = QStringLiteral("Smith, Ann ");
const QString kWeiss = QStringLiteral("Weiß, Jürgen ");
const QString kWojcik = QStringLiteral("Wójcik, Łukasz ");

class SearchTest : public WindowTest {
 protected:
  // Every test here must end with no error message reported; the check runs before the base
  // fixture's own teardown.
  void TearDown() override {
    EXPECT_EQ(dialogs_.errors, QStringList());
    WindowTest::TearDown();
  }

  TFormMain& Start() { return StartWith(QStringLiteral("book_search.xml")); }

  // Types query into the search box as the user does, key by key, replacing what it held.
  void Search(const QString& query) {
    // Each character goes in as a separate key event, so the list is refiltered on every
    // keystroke. Only the last refilter, on the whole query, is checked. Key_unknown with the
    // character as its text lets letters such as ü or ł arrive, though no key code names them.
    window_->EditSearch->clear();
    for (const QChar c : query)
      QTest::sendKeyEvent(QTest::Click, window_->EditSearch, Qt::Key_unknown, QString(c),
                          Qt::NoModifier);
  }

  QString SelectedRow() const {
    const int row = window_->ListBox->currentRow();
    // With no selection the row is -1, and an empty string is returned instead of reading a
    // missing item.
    return row < 0 ? QString() : window_->ListBox->item(row)->text();
  }
};

struct QueryCase {
  // The query is held as UTF-8 bytes and converted at use; rows are the expected list contents in
  // display order.
  const char* query;
  QStringList rows;
};

void PrintTo(const QueryCase& c, std::ostream* out) {
  *out << '"' << c.query << '"';
}

class SearchQueryTest : public SearchTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(SearchQueryTest, ShowsThePersonsHoldingEveryWord) {
  Start();
  Search(QString::fromUtf8(GetParam().query));
  EXPECT_EQ(ListRows(), GetParam().rows);
  // Whenever rows are shown, the first one is selected; an empty result leaves nothing selected.
  EXPECT_EQ(window_->ListBox->currentRow(), GetParam().rows.isEmpty() ? -1 : 0);
}

// The blank-only query shows all five, so blanks count as no word. "55577 ann" shows none, because
// both words must be found in the same person.
INSTANTIATE_TEST_SUITE_P(
    Queries, SearchQueryTest,
    ::testing::Values(
        // Names, in any case, every word somewhere in the person.
        QueryCase{"ann", {kAndersen, kSmith}}, QueryCase{"ANN smith", {kSmith}},
        QueryCase{"springfield ann", {kAndersen, kSmith}}, QueryCase{"ann zzz", {}},
        QueryCase{"smith ann ", {kSmith}},
        QueryCase{"   ", {kAndersen, kOstergaard, kSmith, kWeiss, kWojcik}},
        // Accents and letters that do not decompose, in the query or in the book.
        QueryCase{"weiss", {kWeiss}}, QueryCase{"WEISS jürgen", {kWeiss}},
        QueryCase{"koln hauptstrasse", {kWeiss}}, QueryCase{"Hauptstraße", {kWeiss}},
        QueryCase{"soren ostergaard", {kOstergaard}}, QueryCase{"arhus", {kOstergaard}},
        QueryCase{"lukasz lodz", {kWojcik}}, QueryCase{"dluga", {kWojcik}},
        // Every field of every address, the type too; never the date the address was stored.
        QueryCase{"krakow dr.", {kWojcik}}, QueryCase{"work", {kWojcik}},
        QueryCase{"francais", {kWeiss}}, QueryCase{"chef", {kOstergaard}},
        QueryCase{"@example.org", {kSmith}}, QueryCase{"1980-05-03", {kAndersen}},
        QueryCase{"2020", {}}, QueryCase{"may 1", {kSmith}},
        // Phone and fax numbers however they are written.
        QueryCase{"+49 30 1234567", {kSmith}}, QueryCase{"(30) 1234-567", {kSmith}},
        QueryCase{"301234", {kSmith}}, QueryCase{"4586123456", {kOstergaard}},
        QueryCase{"86.12.34", {kOstergaard}}, QueryCase{"0221-55577 jurgen", {kWeiss}},
        QueryCase{"12", {kOstergaard, kSmith}}, QueryCase{"55577 ann", {}}));

TEST_F(SearchTest, EveryShownRowActsOnItsOwnPerson) {
  TFormMain& window = Start();
  Search("ann");
  ASSERT_EQ(ListRows(), (QStringList{kAndersen, kSmith}));

  // The filtered list's second row is Smith, yet she is person 0. The row number and the person
  // number differ, and each action must go through the row's own person.
  DoubleClickRow(1);
  EXPECT_EQ(window.PersonNo(), 0);
  EXPECT_EQ(window.ValueAddrEditor->Value("Last Name"), "Smith");

  window.SetActivePage(window.TabSheetList);
  window.ListBox->setCurrentRow(0);
  UserSwitchTo(window.TabSheetAddr);
  EXPECT_EQ(window.PersonNo(), 4);
  EXPECT_EQ(window.ValueAddrEditor->Value("Last Name"), "Andersen");
  UserSwitchTo(window.TabSheetList);

  window.ListBox->setCurrentRow(1);
  // Export writes a file named after the selected row's person only, so only Smith's file appears.
  window.Export1->trigger();
  EXPECT_TRUE(QFileInfo::exists(Path("AnnSmithHome.txt")));
  EXPECT_FALSE(QFileInfo::exists(Path("AnnAndersenHome.txt")));

  // Deleting moves the persons after the deleted one down; the search still knows who is who.
  window.ListBox->setCurrentRow(1);
  dialogs_.AnswerConfirm(true);
  window.DeleteRecord2->trigger();
  EXPECT_EQ(dialogs_.calls.back().text, "Delete:Smith, Ann ?");
  // Five persons became four. Smith's row disappears while the search for "ann" stays in force.
  EXPECT_EQ(window.Book()->Person().Count(), 4);
  EXPECT_EQ(ListRows(), QStringList{kAndersen});
  Search("chef");
  ASSERT_EQ(ListRows(), QStringList{kOstergaard});
  DoubleClickRow(0);
  // Østergaard is reached as person 1 after the deletion. The search follows the renumbered
  // persons rather than the numbers it held before.
  EXPECT_EQ(window.PersonNo(), 1);
  EXPECT_EQ(window.ValueAddrEditor->Value("Town"), "Århus");
}

TEST_F(SearchTest, ARebuildKeepsTheSearchAndClearingSelectsTheSamePersonInTheWholeList) {
  TFormMain& window = Start();
  Search("ann");
  // The second sort button lists first name, middle and last name. With the middle name empty, two
  // blanks stand between the names.
  window.RadioGroupSort->findChildren<QRadioButton*>()[1]->click();
  EXPECT_EQ(ListRows(), (QStringList{"Ann  Andersen", "Ann  Smith"}));
  EXPECT_EQ(window.ListBox->currentRow(), 0);

  window.ListBox->setCurrentRow(1);
  // Escape empties the box and restores all five rows, and the selection stays on the same person.
  QTest::keyClick(window.EditSearch, Qt::Key_Escape);
  EXPECT_EQ(window.EditSearch->text(), "");
  EXPECT_EQ(ListRows().size(), 5);
  EXPECT_EQ(SelectedRow(), "Ann  Smith");

  // Typing a blank looks for nothing new: the list and its selection stay.
  Search("ann");
  window.ListBox->setCurrentRow(1);
  // A trailing blank adds no new word, so the list is not rebuilt and row 1 stays selected.
  QTest::keyClick(window.EditSearch, Qt::Key_Space);
  EXPECT_EQ(SelectedRow(), "Ann  Smith");
}

TEST_F(SearchTest, APersonAddedThatDoesNotMatchIsShownAndSelectedUntilTheQueryChanges) {
  TFormMain& window = Start();
  Search("smith");
  // The appended person matches no "smith" query, yet is listed and selected as person 5, the
  // sixth in the book. Extending the query refilters and drops Zed.
  window.AppendPerson({"Zed", "", "Zulu", "", "Home"});

  EXPECT_EQ(ListRows(), (QStringList{kSmith, "Zulu, Zed "}));
  EXPECT_EQ(SelectedRow(), "Zulu, Zed ");
  EXPECT_EQ(window.PersonNo(), 5);
  window.SetActivePage(window.TabSheetList);
  QTest::keyClicks(window.EditSearch, " ann");
  EXPECT_EQ(ListRows(), QStringList{kSmith});
  Search("zulu");
  EXPECT_EQ(ListRows(), QStringList{"Zulu, Zed "});
}

TEST_F(SearchTest, AStoredChangeIsFoundAndAnImportReachesAPersonTheListHides) {
  TFormMain& window = Start();
  Search("springfield");
  ASSERT_EQ(ListRows(), (QStringList{kAndersen, kSmith}));
  DoubleClickRow(1);
  EditValue("Town", "Shelbyville");
  dialogs_.AnswerYesNoCancel(Answer::Yes);
  UserSwitchTo(window.TabSheetList);
  // The stored town replaces Springfield in what the search finds, so Smith now matches only her
  // new town.
  Search("springfield");
  EXPECT_EQ(ListRows(), QStringList{kAndersen});
  Search("shelbyville");
  EXPECT_EQ(ListRows(), QStringList{kSmith});

  Search("zzz");
  ASSERT_EQ(ListRows(), QStringList());
  const QString file = Path("smith.txt");
  WriteBytes(file, "Type=Cabin\r\nFirst Name=Ann\r\nMiddle=\r\nLast Name=Smith\r\nTown=Hill\r\n");
  dialogs_.AnswerFile(file);
  window.Import1->trigger();
  EXPECT_EQ(window.Book()->Person().Count(), 5);
  // The import reaches Ann Smith although "zzz" hides every row, giving her a second address whose
  // type "Cabin" is searchable afterwards.
  EXPECT_EQ(window.Book()->Person().Items(0).Address().Count(), 2);
  window.SetActivePage(window.TabSheetList);
  Search("cabin");
  EXPECT_EQ(ListRows(), QStringList{kSmith});
}

TEST_F(SearchTest, SearchingChangesNothingInTheBook) {
  TFormMain& window = Start();
  // The document's change counter must be the same after several queries, so filtering never
  // writes to the book.
  const int changes = window.XMLDocAddr->ChangeCount();
  for (const char* query : {"a", "an", "ann", "ann 12", "x"}) Search(query);
  EXPECT_EQ(window.XMLDocAddr->ChangeCount(), changes);
}

TEST_F(SearchTest, CtrlFReachesTheBoxFromTheAddressPageAndDownTheList) {
  TFormMain& window = Start();
  window.show();
  // Focus is only checked reliably once the window is active, hence the wait.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  DoubleClickRow(2);
  ASSERT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);

  QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetList);
  EXPECT_TRUE(window.EditSearch->hasFocus());

  QTest::keyClicks(window.EditSearch, "ann");
  // Down moves focus from the box into the list, whose first row is already selected.
  QTest::keyClick(window.EditSearch, Qt::Key_Down);
  EXPECT_TRUE(window.ListBox->hasFocus());
  EXPECT_EQ(SelectedRow(), kAndersen);
}

}  // namespace
}  // namespace folkroll::test
