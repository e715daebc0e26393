// Export Address and Import Address: the file written, the person an imported address goes to,
// the lines and fields it brings, and the failures.
#include <QCoreApplication>

#include "mainwindow/form_person.h"
#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

// Person numbers in transfer_book.xml.
constexpr int kAnn = 0;
constexpr int kBo = 1;
constexpr int kCy = 2;
constexpr int kDee = 3;
constexpr int kEve = 4;
// The fixture book holds five persons, so an import that makes a new person puts it at this index.
constexpr int kPersonsInBook = 5;

// Every text field and line of an address except its type and Modified, to compare addresses
// whole.
QStringList Fields(const IXMLAddressType& address) {
  // Values come in a fixed order: the eleven single fields first, then each street line, then each
  // phone line. That is why .mid(11) below keeps only the street and phone lines. Two addresses
  // compare equal only when every value, and the count and order of their lines, match.
  QStringList fields{
      "Title=" + FromBook(address.Title()),     "Position=" + FromBook(address.Position()),
      "Town=" + FromBook(address.Town()),       "County=" + FromBook(address.County()),
      "State=" + FromBook(address.State()),     "PostalCode=" + FromBook(address.PostalCode()),
      "Country=" + FromBook(address.Country()), "Fax=" + FromBook(address.Fax()),
      "Email=" + FromBook(address.Email()),     "URL=" + FromBook(address.URL()),
      "Comment=" + FromBook(address.Comment())};
  // Lines are added in stored order; an address with no street or phone adds nothing here.
  for (int i = 0; i < address.Street().Count(); ++i) {
    fields.append("Street=" + FromBook(address.Street().Items(i)));
  }
  for (int i = 0; i < address.Phone().Count(); ++i) {
    fields.append("Phone=" + FromBook(address.Phone().Items(i)));
  }
  return fields;
}

// Gives each test a TFormPerson bound to the window, along with helpers that drive the Import menu
// and count persons and addresses in the book held in memory.
class TransferTest : public WindowTest {
 protected:
  // The window holds only a raw pointer to the form, so the form is reset after the base
  // tear-down, not before it.
  void TearDown() override {
    WindowTest::TearDown();
    formPerson_.reset();
  }

  TFormMain& StartOnBook() {
    // The window is opened first and only then given a fresh form. The form shares dialogs_, so
    // its questions are answered from the same queue.
    TFormMain& window = StartWith("transfer_book.xml");
    formPerson_ = std::make_unique<TFormPerson>(dialogs_);
    window.SetFormPerson(formPerson_.get());
    return window;
  }

  // Imports the file at path through the menu, answering the open dialog with it.
  void Import(const QString& path) {
    // The file answer is queued before trigger(), since the open dialog is asked for while the
    // action runs.
    dialogs_.AnswerFile(path);
    window_->Import1->trigger();
  }

  // Writes lines, each ended by CR LF, into the working folder and imports them.
  void ImportLines(const QStringList& lines) {
    // Joins with CR LF and adds one more, so the last line is ended too; for example {"Type=Home",
    // "First Name=Ann"} becomes "Type=Home\r\nFirst Name=Ann\r\n".
    WriteBytes(Path("import.txt"), EncodeText8(lines.join("\r\n") + "\r\n"));
    Import(Path("import.txt"));
  }

  // Both counts read the book held in the window, not the saved file.
  int PersonCount() const { return window_->Book()->Person().Count(); }
  int AddressCount(int personNo) const {
    return window_->Book()->Person().Items(personNo).Address().Count();
  }

  // Null until StartOnBook; released in TearDown.
  std::unique_ptr<TFormPerson> formPerson_;
};

// Ann's first address as Export writes it: Type first, then the name and birthday lines, numbered
// street lines and the other fields that hold a value, with Modified last. The Comment value keeps
// its own "=".
const QByteArray kAnnHomeFile =
    "Type=Home\r\n"
    "Title=Dr\r\n"
    "First Name=Ann\r\n"
    "Last Name=Lee\r\n"
    "Birthday=May 1\r\n"
    "Street Addr 1=12 Elm Road\r\n"
    "Street Addr 2=Flat 3\r\n"
    "Town=Springfield\r\n"
    "Phone=555 0101\r\n"
    "E-mail=ann@example.org\r\n"
    "Comment=tea=yes\r\n"
    "Modified=3/4/2020\r\n";

// The file name is first name + middle name + last name + type, here "Ann" + "" + "Lee" + "Home".
// Ann already has a Home address, so the same file imported back becomes a third address typed
// Home2.
TEST_F(TransferTest, ExportThenImportAddsTheSameAddressAsHome2) {
  TFormMain& window = StartOnBook();
  SelectPerson(kAnn);
  window.Export1->trigger();
  ASSERT_EQ(ReadBytes(Path("AnnLeeHome.txt")), kAnnHomeFile);
  EXPECT_TRUE(dialogs_.calls.empty());

  // Changed in memory only. After the import it reads May 1 again, the value that both the file
  // and the saved book hold.
  window.Book()->Person().Items(kAnn).SetBirthday("June 2");
  Import(Path("AnnLeeHome.txt"));

  // Export asked nothing, so the single recorded call is the Import open dialog.
  ASSERT_EQ(dialogs_.calls.size(), 1);
  const FileDialogOptions& options = dialogs_.calls[0].options;
  EXPECT_EQ(options.filter, "Address (*.txt)|*.txt|All files (*.*)|*.*");
  EXPECT_EQ(options.defaultExtension, "txt");
  // Where Export writes.
  EXPECT_EQ(options.initialFolder, QDir::currentPath());

  // No new person: the name key matches Ann, so her two addresses gain a third at index 2.
  EXPECT_EQ(PersonCount(), kPersonsInBook);
  ASSERT_EQ(AddressCount(kAnn), 3);
  const auto imported = Address(kAnn, 2);
  EXPECT_EQ(imported.AddrType(), "Home2");
  EXPECT_EQ(Fields(imported), Fields(Address(kAnn, 0)));
  // Modified is not taken from the file; the imported address is stamped with today's date.
  EXPECT_EQ(imported.Modified(), Today());
  EXPECT_EQ(window.Book()->Person().Items(kAnn).Birthday(), "May 1");

  // The sheet shows the file's lines on the imported address, edits pending; the book is saved.
  EXPECT_EQ(window.PersonNo(), kAnn);
  EXPECT_EQ(window.AddrNo(), 2);
  EXPECT_TRUE(window.Edited());
  // split gives 13 parts, the last one empty after the final CR LF, and mid(1, 11) drops the Type
  // line and that empty part. The grid therefore shows the file's own Modified line, not today's
  // date.
  EXPECT_EQ(GridRows(), QString::fromUtf8(kAnnHomeFile).split("\r\n").mid(1, 11));
  EXPECT_EQ(TypeEntries(), (QStringList{"Home", "Work", "Home2"}));
  EXPECT_EQ(window.ComboBoxAddr->currentIndex(), 2);
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetList);
  // Read from disk to show that the import was saved, not only held in memory.
  DiskBook saved(Path("transfer_book.xml"));
  EXPECT_EQ(saved.Address(kAnn, 2).AddrType(), "Home2");
  EXPECT_EQ(Fields(saved.Address(kAnn, 2)), Fields(saved.Address(kAnn, 0)));
}

// Whatever person, address and pending edit are shown, Export leaves the sheet on the exported
// person's first address with no edit pending, and it overwrites an older file of the same name.
TEST_F(TransferTest, ExportWritesTheSelectedPersonsFirstAddressOverAnOldFile) {
  TFormMain& window = StartOnBook();
  // The sheet shows another person's second address, with an edit pending.
  SelectPerson(kCy);
  window.ListBoxDblClick();
  window.ComboBoxAddr->setCurrentIndex(1);
  emit window.ComboBoxAddr->activated(1);
  EditValue("Modified", "edited");
  WriteBytes(Path("AnnLeeHome.txt"), "an older file\r\n");

  SelectPerson(kAnn);
  window.Export1->trigger();

  EXPECT_EQ(ReadBytes(Path("AnnLeeHome.txt")), kAnnHomeFile);
  EXPECT_EQ(window.PersonNo(), kAnn);
  EXPECT_EQ(window.AddrNo(), 0);
  EXPECT_FALSE(window.Edited());
  EXPECT_EQ(TypeEntries(), (QStringList{"Home", "Work"}));
}

TEST_F(TransferTest, ExportWithShowAllWritesBlanksAndABlankMiddleNameIntoTheFileName) {
  TFormMain& window = StartOnBook();
  window.CheckBoxShowAll->setChecked(true);
  SelectPerson(kAnn);
  window.Export1->trigger();

  // With Show All on, empty fields are written as one blank, so the file name becomes "Ann" + " "
  // + "Lee" + "Home".
  const QStringList lines = DecodeText8(ReadBytes(Path("Ann LeeHome.txt"))).split("\r\n");
  EXPECT_EQ(lines.mid(0, 4), (QStringList{"Type=Home", "Title=Dr", "First Name=Ann", "Middle= "}));
  EXPECT_TRUE(lines.contains("Fax= "));
}

TEST_F(TransferTest, ExportNameStaysInTheWorkingFolderAndLineBreaksAreWrittenUnchanged) {
  TFormMain& window = StartOnBook();
  SelectPerson(kEve);
  window.Export1->trigger();

  // Eve's name and type contain '/' and '\', which appear as '_' in the file name, so the file
  // lands in the working folder. The lines inside the file keep those characters.
  const QString name = "Eve_EdRoeHome_Away.txt";
  // The listing shows that no subfolder and no other file was created.
  EXPECT_EQ(QDir(Path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{name, "Folkroll.ini", "transfer_book.xml"}));
  EXPECT_EQ(ReadBytes(Path(name)),
            "Type=Home\\Away\r\nFirst Name=Eve/Ed\r\nLast Name=Roe\r\nTown=Lakeside\r\n"
            "Comment=line one\nline two\r\nModified=1/2/2021\r\n");

  // Read back, the value ends at the break; the rest is a row without a label.
  Import(Path(name));
  // Index 1, after Eve's one earlier address. The type gains a 2 because Eve already has
  // "Home\Away".
  const auto imported = Address(kEve, 1);
  EXPECT_EQ(imported.AddrType(), "Home\\Away2");
  EXPECT_EQ(imported.Comment(), "line one");
  EXPECT_EQ(imported.Town(), "Lakeside");
  EXPECT_EQ(GridRows(), (QStringList{"First Name=Eve/Ed", "Last Name=Roe", "Town=Lakeside",
                                     "Comment=line one", "=line two", "Modified=1/2/2021"}));
}

TEST_F(TransferTest, ImportCreatesANewPersonWithExactlyTheFilesLines) {
  TFormMain& window = StartOnBook();
  Import(CopyFixture("transfer_new_person.txt"));

  ASSERT_EQ(PersonCount(), kPersonsInBook + 1);
  // A name key that matches nobody appends a new person, here at index 5.
  const int added = kPersonsInBook;
  const auto person = window.Book()->Person().Items(added);
  EXPECT_EQ(person.FirstName(), "Cy");
  EXPECT_EQ(person.Middle(), "");
  EXPECT_EQ(person.LastName(), "New");
  EXPECT_EQ(person.Birthday(), "1970");
  ASSERT_EQ(AddressCount(added), 1);
  const auto address = Address(added, 0);
  EXPECT_EQ(address.AddrType(), "Cottage");
  // Only Town, the two streets and the phone reach the address. The unlabelled note line stays in
  // the grid but fills no field.
  EXPECT_EQ(Fields(address),
            (QStringList{"Title=", "Position=", "Town=Hilltop", "County=", "State=", "PostalCode=",
                         "Country=", "Fax=", "Email=", "URL=", "Comment=", "Street=1 Hill Rd",
                         "Street=Top Floor", "Phone=555 0199"}));
  EXPECT_EQ(address.Modified(), Today());

  EXPECT_EQ(window.PersonNo(), added);
  EXPECT_EQ(window.AddrNo(), 0);
  EXPECT_TRUE(window.Edited());
  // Unlike an import into an existing person, which leaves the list page shown, a new person turns
  // Show All on and shows the address page.
  EXPECT_TRUE(window.ShowAll());
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);
  EXPECT_EQ(GridRows(),
            (QStringList{"First Name=Cy", "Middle=", "Last Name=New", "Birthday=1970",
                         "Street Addr 1=1 Hill Rd", "Street Addr 2=Top Floor", "Town=Hilltop",
                         "Phone=555 0199", "=Note without label", "Modified=1/1/2000"}));
  DiskBook saved(Path("transfer_book.xml"));
  EXPECT_EQ(Fields(saved.Address(added, 0)), Fields(address));
}

TEST_F(TransferTest, ABlankGivenToTheShownPersonByShowAllDoesNotRedirectANewPerson) {
  // Ann is shown with an empty middle name. Adding the new person turns Show All on, which gives
  // Ann's middle name a blank, so that her key then equals the file's.
  StartOnBook();
  // The file's key is Ann, a blank middle name and Lee. Matching must use the empty middle name
  // Ann has stored, not the blank the grid shows, so a new person is made.
  ImportLines({"Type=Home", "First Name=Ann", "Middle= ", "Last Name=Lee", "Street Addr=9 New St"});

  ASSERT_EQ(PersonCount(), kPersonsInBook + 1);
  EXPECT_EQ(window_->PersonNo(), kPersonsInBook);
  const auto added = Address(kPersonsInBook, 0);
  EXPECT_EQ(added.Street().Count(), 1);
  EXPECT_EQ(added.Street().Items(0), "9 New St");
  // Ann keeps her two addresses, and her first address keeps its two streets and one phone.
  EXPECT_EQ(AddressCount(kAnn), 2);
  EXPECT_EQ(Address(kAnn, 0).Street().Count(), 2);
  EXPECT_EQ(Address(kAnn, 0).Phone().Count(), 1);
}

// A file's name lines and the person its address goes to (-1: a new person).
struct KeyCase {
  const char* name;
  QStringList nameLines;
  int person;
};

// Makes gtest print a case by its name in failure messages.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class NameKeyTest : public TransferTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(NameKeyTest, FileGoesToThePersonWithTheSameNameKey) {
  StartOnBook();
  // Every file has the type Extra, so its address can be found by that type: the only address of a
  // new person, or the last address of the matched person.
  ImportLines(QStringList{"Type=Extra"} + GetParam().nameLines);

  if (GetParam().person < 0) {
    ASSERT_EQ(PersonCount(), kPersonsInBook + 1);
    EXPECT_EQ(window_->PersonNo(), kPersonsInBook);
    EXPECT_EQ(Address(kPersonsInBook, 0).AddrType(), "Extra");
  } else {
    EXPECT_EQ(PersonCount(), kPersonsInBook);
    EXPECT_EQ(window_->PersonNo(), GetParam().person);
    EXPECT_EQ(Address(GetParam().person, AddressCount(GetParam().person) - 1).AddrType(), "Extra");
  }
}

// The key is first, middle and last name, each compared exactly. Labels match in any letter case
// but values do not. A missing Middle line counts as empty, and a blank middle name differs from
// an empty one; Dee is stored with a blank middle name.
INSTANTIATE_TEST_SUITE_P(
    Transfer, NameKeyTest,
    ::testing::Values(
        KeyCase{"Exact", {"First Name=Ann", "Middle=", "Last Name=Lee"}, kAnn},
        KeyCase{"NoMiddleLine", {"First Name=Ann", "Last Name=Lee"}, kAnn},
        KeyCase{"LabelsInAnyCase", {"first name=Ann", "MIDDLE=", "last NAME=Lee"}, kAnn},
        KeyCase{"FirstNameCase", {"First Name=ann", "Last Name=Lee"}, -1},
        KeyCase{"LastNameCase", {"First Name=Ann", "Last Name=LEE"}, -1},
        KeyCase{"TrailingBlank", {"First Name=Ann ", "Last Name=Lee"}, -1},
        KeyCase{"BlankMiddleAgainstEmpty", {"First Name=Ann", "Middle= ", "Last Name=Lee"}, -1},
        KeyCase{"BlankMiddleAgainstBlank", {"First Name=Dee", "Middle= ", "Last Name=Zed"}, kDee},
        KeyCase{"EmptyMiddleAgainstBlank", {"First Name=Dee", "Last Name=Zed"}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// One pass over the person's addresses in order appends a 2 whenever an address's type equals the
// type built so far. Bo (Home, Home2) goes Home to Home2 to Home22. Cy (Home2, Home) first passes
// Home2, since it is not Home, and then Home gives Home2. Ann (Home, Work) has no "home", so it is
// kept.
TEST_F(TransferTest, ATypeThePersonHasGetsA2ForEachAddressOfThatTypeInTurn) {
  StartOnBook();
  const struct {
    int person;
    const char* type;
    const char* stored;
  } cases[] = {
      {kBo, "Home", "Home22"},  // Home, Home2
      {kCy, "Home", "Home2"},   // Home2, Home
      {kAnn, "home", "home"},   // Home, Work: letter case counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SelectPerson(c.person);
    window_->Export1->trigger();
    // The path Export just wrote, built from the shown first and last name and the first address
    // type.
    const QString file =
        Path(window_->ValueAddrEditor->Value("First Name") +
             window_->ValueAddrEditor->Value("Last Name") + TypeEntries()[0] + ".txt");
    QStringList lines = DecodeText8(ReadBytes(file)).split("\r\n");
    // Only the Type line is replaced. The join leaves out the final CR LF, and the import reads
    // the file without it.
    lines[0] = QString("Type=") + c.type;
    WriteBytes(file, EncodeText8(lines.join("\r\n")));
    const int count = AddressCount(c.person);

    Import(file);

    // The new address is appended at index count.
    ASSERT_EQ(AddressCount(c.person), count + 1);
    EXPECT_EQ(Address(c.person, count).AddrType(), c.stored);
    EXPECT_EQ(TypeEntries().back(), c.stored);
  }
}

TEST_F(TransferTest, StreetAndPhoneLinesComeFromLabelsThatContainThemInTheirCase) {
  StartOnBook();
  Import(CopyFixture("transfer_line_labels.txt"));

  // Two lines labelled "Street Addr" give two street lines holding their values; the labels in
  // small letters add no line but are shown.
  const auto address = Address(kPersonsInBook, 0);
  // Skips the eleven single fields and leaves the street and phone lines.
  EXPECT_EQ(Fields(address).mid(11),
            (QStringList{"Street=first", "Street=second", "Phone=555 0111"}));
  EXPECT_EQ(GridRows(), (QStringList{"First Name=Flo", "Last Name=Lines", "Street Addr 1=first",
                                     "Street Addr 2=second", "street addr=small letters",
                                     "Phone=555 0111", "phone=small letters"}));
}

// Export numbers the lines of a list that holds two or more, and leaves an empty one out: the
// numbers the file then holds are taken in its order all the same.
TEST_F(TransferTest, NumberedLinesKeepTheirValues) {
  StartOnBook();
  // Street numbers 1 and 3 and the lone Phone 2 don't pick positions. The lines fill the street
  // and phone lists in file order: streets 0 and 1, and phone 0.
  WriteBytes(Path("numbered.txt"),
             "Type=Home\r\nFirst Name=Flo\r\nLast Name=Lines\r\nStreet Addr 1=1 Elm Road\r\n"
             "Phone 2=555 0102\r\nStreet Addr 3=Suite 9\r\n");
  Import(Path("numbered.txt"));
  EXPECT_EQ(Fields(Address(kPersonsInBook, 0)).mid(11),
            (QStringList{"Street=1 Elm Road", "Street=Suite 9", "Phone=555 0102"}));
  // The saved book holds the same second street.
  EXPECT_EQ(DiskBook(Path("transfer_book.xml")).Address(kPersonsInBook, 0).Street().Items(1),
            "Suite 9");
}

TEST_F(TransferTest, AFileWithoutATypeLineIsRefusedAndChangesNothing) {
  TFormMain& window = StartOnBook();
  // The book in memory, the file on disk and the grid are captured, so the refused import can be
  // shown to change none of them.
  const std::string before = window.Book()->XML();
  const QByteArray onDisk = ReadBytes(Path("transfer_book.xml"));
  const QStringList grid = GridRows();

  Import(CopyFixture("transfer_no_type.txt"));

  // The error names index -1; no person or address is added.
  EXPECT_EQ(dialogs_.errors, QStringList{"List index out of bounds (-1)"});
  EXPECT_EQ(window.Book()->XML(), before);
  EXPECT_EQ(ReadBytes(Path("transfer_book.xml")), onDisk);
  EXPECT_EQ(GridRows(), grid);
  EXPECT_EQ(window.AddrNo(), 0);
}

TEST_F(TransferTest, FilesThatCannotBeReadOrWrittenGoToTheErrorDisplay) {
  TFormMain& window = StartOnBook();
  const std::string before = window.Book()->XML();
  // A file that does not exist produces an error message, and the book stays as it was.
  Import(Path("missing.txt"));
  EXPECT_EQ(dialogs_.errors, QStringList{"Cannot open file " + Path("missing.txt") + "."});
  EXPECT_EQ(window.Book()->XML(), before);

  // A folder with the name Export wants makes creating the file fail.
  ASSERT_TRUE(QDir(Path("")).mkdir("AnnLeeHome.txt"));
  SelectPerson(kAnn);
  window.Export1->trigger();
  EXPECT_EQ(dialogs_.errors.back(), "Cannot create file AnnLeeHome.txt.");
}

TEST_F(TransferTest, WithoutABookOrAPersonNothingHappens) {
  // No settings file: no book is bound.
  Open();
  window_->Export1->trigger();
  window_->Import1->trigger();

  StartWith("book_empty.xml");
  // The empty book has no person to write, so no dialog opens and no .txt file is made.
  window_->Export1->trigger();
  EXPECT_TRUE(dialogs_.calls.empty());
  EXPECT_EQ(QDir(Path("")).entryList({"*.txt"}), QStringList{});
}

}  // namespace
}  // namespace folkroll::test
