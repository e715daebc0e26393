// Start-up, the settings file, Load Book, the automatic save, Save Book, Save Book As and Change
// Title of the main window.
#include <QDir>

#include <QCryptographicHash>
#include <QLockFile>
#include <QStandardPaths>

#include "book/book_copy.h"
#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

// Pairs of description and pattern joined by '|'; the Load Book and Save Book As dialogs both get
// this filter.
const QString kFilter = QStringLiteral("Folkroll XML (*.xml)|*.xml|All files (*.*)|*.*");

struct StartCase {
  const char* name;
  // Written to the working folder byte for byte, so line ends and encoding are part of each case.
  const char* settings;  // bytes of "Folkroll.ini"; null for no settings file
  QStringList rows;
  QString caption;
  // Whether the window holds a book at all: EmptyValue and BlankBeforeEquals give a new book
  // without a file, while a missing or foreign file leaves none.
  bool bound;
  QString message;  // the start of the one message shown, if any
};

class StartTest : public WindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, OpensTheBookTheSettingsFileNames) {
  const StartCase& c = GetParam();
  CopyFixture("book_friends.xml");
  // A second copy under a non-ASCII name, which the Windows1252Name case's settings file names.
  CopyFixture("book_friends.xml", QString::fromUtf8("M\xc3\xbcller.xml"));
  CopyFixture("book_other_root.xml");
  // A null settings pointer is the NoSettingsFile case: no file is written at all.
  if (c.settings) WriteSettings(c.settings);

  TFormMain& window = Open();

  EXPECT_EQ(ListRows(), c.rows);
  EXPECT_EQ(window.windowTitle(), c.caption);
  EXPECT_EQ(window.Book().has_value(), c.bound);
  EXPECT_FALSE(window.Edited());
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetList);
  EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('|').toStdString();
  if (c.message.isEmpty()) {
    EXPECT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join('|').toStdString();
  } else {
    // Exactly one message, compared by its start only, since the rest carries the loader's own
    // details.
    ASSERT_EQ(dialogs_.messages.size(), 1);
    EXPECT_TRUE(dialogs_.messages[0].startsWith(c.message)) << dialogs_.messages[0].toStdString();
  }
}

// Rows read "Last, First Middle"; Ann Smith has no middle name, so her row ends in a blank.
// Lower-case adams comes before Smith and row 0 is person 1, so the list is not in the book's own
// order.
const QStringList kFriendsRows{"adams, bob x", "Smith, Ann "};

INSTANTIATE_TEST_SUITE_P(
    Settings, StartTest,
    ::testing::Values(
        StartCase{"NoSettingsFile", nullptr, {}, "Folkroll", false, {}},
        StartCase{
            "Key", "FolkrollFile=book_friends.xml\r\n", kFriendsRows, "Folkroll:Friends", true, {}},
        StartCase{"LowerCaseKeyAmongOtherLines",
                  "[Folkroll]\r\n; the last book\r\nfolkrollfile=book_friends.xml\r\nx=1\r\n",
                  kFriendsRows,
                  "Folkroll:Friends",
                  true,
                  {}},
        StartCase{"LoneLineFeeds",
                  "x=1\nFolkrollFile=book_friends.xml",
                  kFriendsRows,
                  "Folkroll:Friends",
                  true,
                  {}},
        StartCase{"Windows1252Name",
                  "FolkrollFile=M\xfcller.xml\r\n",
                  kFriendsRows,
                  "Folkroll:Friends",
                  true,
                  {}},
        // The name part ends in the blank: no key, so a new book without a file.
        StartCase{
            "BlankBeforeEquals", "FolkrollFile =book_friends.xml\r\n", {}, "Folkroll", true, {}},
        StartCase{"EmptyValue", "FolkrollFile=\r\n", {}, "Folkroll", true, {}},
        StartCase{"MissingBook",
                  "FolkrollFile=missing.xml\r\n",
                  {},
                  "Folkroll",
                  false,
                  "Error occurred loading: "},
        StartCase{"NotABook",
                  "FolkrollFile=book_other_root.xml\r\n",
                  {},
                  "Folkroll",
                  false,
                  "Error occurred loading: Interface not supported"}),
    [](const auto& info) { return std::string(info.param.name); });

class FilesTest : public WindowTest {
 protected:
  // The answer is queued before the command is triggered, because the scripted dialogs hand out
  // answers given in advance.
  void ChangeTitle(const QString& title) {
    dialogs_.AnswerInput(title);
    window_->ChangeTitle1->trigger();
  }
  void Load(const QString& path) {
    dialogs_.AnswerFile(path);
    window_->Load1->trigger();
  }
};

TEST_F(FilesTest, StartShowsTheFirstListedPersonWithNothingPending) {
  TFormMain& window = StartWith("book_friends.xml");
  EXPECT_EQ(window.BookFileName(), "book_friends.xml");
  EXPECT_EQ(window.ListBox->currentRow(), 0);
  // The first listed row is bob, person 1, not person 0; his grid shows only the fields that have
  // a value.
  EXPECT_EQ(window.PersonNo(), 1);
  EXPECT_EQ(window.AddrNo(), 0);
  EXPECT_EQ(GridRows(), (QStringList{"First Name=bob", "Middle=x", "Last Name=adams",
                                     "Street Addr=7 Oak Lane", "Modified=1/2/2021"}));
}

TEST_F(FilesTest, LoadBookFromAnotherFolderNamesItsFullPathForTheNextStart) {
  StartWith("book_friends.xml");
  // A settings file with a section and another key: Load Book must rewrite just the FolkrollFile
  // line, in place, with its CRLF.
  WriteSettings("[Main]\r\nFolkrollFile=book_friends.xml\r\nOther=1\r\n");
  const QString second = CopyFixture("book_second.xml", "sub/second.xml");

  Load(second);

  ASSERT_EQ(dialogs_.calls.size(), 1u);
  // The dialog starts in the open book's folder.
  EXPECT_EQ(dialogs_.calls[0].options.initialFolder, QDir::currentPath());
  EXPECT_EQ(dialogs_.calls[0].options.filter, kFilter);
  EXPECT_EQ(dialogs_.calls[0].options.defaultExtension, "xml");
  EXPECT_EQ(window_->BookFileName(), second);
  EXPECT_EQ(ListRows(), QStringList{"Young, Cy "});
  EXPECT_EQ(window_->windowTitle(), "Folkroll:Work");
  // The book outside the working folder is recorded by its full path between the untouched lines.
  EXPECT_EQ(ReadBytes(Path("Folkroll.ini")),
            "[Main]\r\nFolkrollFile=" + second.toUtf8() + "\r\nOther=1\r\n");

  CloseWindow();
  // The next start reads that full path back and opens the second book.
  EXPECT_EQ(Open().windowTitle(), "Folkroll:Work");
}

TEST_F(FilesTest, LoadBookFromTheWorkingFolderAppendsItsBareName) {
  WriteSettings("Other=1\r\n");
  Open();
  Load(CopyFixture("book_second.xml"));
  EXPECT_EQ(ListRows(), QStringList{"Young, Cy "});
  // With no FolkrollFile key the line is appended at the end; a book in the working folder is
  // recorded by its bare name only.
  EXPECT_EQ(ReadBytes(Path("Folkroll.ini")), "Other=1\r\nFolkrollFile=book_second.xml\r\n");
}

// Without a settings file in the working folder, the user's own in the config folder remembers
// the book: it is made, with its folder, at the first Load Book, and opens the book at the next
// start.
TEST_F(FilesTest, LoadBookWithoutSettingsFileRecordsItInTheConfigFolder) {
  Open();
  const QString second = CopyFixture("book_second.xml", "sub/second.xml");
  Load(second);
  EXPECT_EQ(ListRows(), QStringList{"Young, Cy "});
  EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('|').toStdString();
  EXPECT_FALSE(QFile::exists(Path("Folkroll.ini")));
  EXPECT_EQ(ReadBytes(ConfigSettings()), "FolkrollFile=" + second.toUtf8() + "\r\n");

  // Then the book's folder becomes the dialog's starting point.
  dialogs_.AnswerFile(std::nullopt);
  window_->Load1->trigger();
  // After a load the dialog starts in the loaded book's folder, here "sub".
  EXPECT_EQ(dialogs_.calls.back().options.initialFolder, Path("sub"));

  CloseWindow();
  EXPECT_EQ(Open().windowTitle(), "Folkroll:Work");
  EXPECT_EQ(window_->BookFileName(), second);
}

// A book kept beside the config folder's settings file is named by its bare name there, and found
// there again.
TEST_F(FilesTest, TheConfigFoldersFileNamesABookBesideItByItsBareName) {
  Open();
  // The config settings file's path with its name swapped for the book's, so the book sits beside
  // that file.
  const QString book = ConfigSettings().replace("Folkroll.ini", "mine.xml");
  WriteBytes(book, ReadBytes(QStringLiteral(FOLKROLL_TEST_DATA "/book_second.xml")));
  Load(book);
  EXPECT_EQ(ReadBytes(ConfigSettings()), "FolkrollFile=mine.xml\r\n");
  CloseWindow();
  EXPECT_EQ(Open().windowTitle(), "Folkroll:Work");
}

// The working folder's settings file comes first: the config folder's is neither read nor written.
TEST_F(FilesTest, ASettingsFileInTheWorkingFolderIsUsedInsteadOfTheUsersOwn) {
  // The config folder's file names the second book while the working folder's names friends, so
  // the caption shows which file was read.
  WriteBytes(ConfigSettings(), "FolkrollFile=" + CopyFixture("book_second.xml", "sub/second.xml").toUtf8() + "\r\n");
  const QByteArray configBytes = ReadBytes(ConfigSettings());
  TFormMain& window = StartWith("book_friends.xml");
  EXPECT_EQ(window.windowTitle(), "Folkroll:Friends");
  Load(Path("sub/second.xml"));
  EXPECT_EQ(ReadBytes(Path("Folkroll.ini")), "FolkrollFile=" + Path("sub/second.xml").toUtf8() + "\r\n");
  // Load Book wrote only the working folder's file; the config folder's stays byte for byte.
  EXPECT_EQ(ReadBytes(ConfigSettings()), configBytes);
}

// A book named on the command line opens this once; what the settings remember stays.
TEST_F(FilesTest, ABookFromTheCommandLineOpensWithoutChangingTheSettings) {
  CopyFixture("book_friends.xml");
  WriteSettings("FolkrollFile=book_friends.xml\r\n");
  const QString second = CopyFixture("book_second.xml", "sub/second.xml");

  // A book passed at start, as from the command line.
  TFormMain& window = Open(second);

  EXPECT_EQ(window.windowTitle(), "Folkroll:Work");
  EXPECT_EQ(window.BookFileName(), second);
  EXPECT_EQ(ListRows(), QStringList{"Young, Cy "});
  EXPECT_EQ(ReadBytes(Path("Folkroll.ini")), "FolkrollFile=book_friends.xml\r\n");
  // Nor is a settings file made in the config folder.
  EXPECT_FALSE(QFile::exists(ConfigSettings()));
  CloseWindow();
  EXPECT_EQ(Open().windowTitle(), "Folkroll:Friends");
}

TEST_F(FilesTest, LoadBookCancelledChangesNothing) {
  StartWith("book_friends.xml");
  dialogs_.AnswerFile(std::nullopt);
  window_->Load1->trigger();
  EXPECT_EQ(window_->BookFileName(), "book_friends.xml");
  EXPECT_EQ(ReadBytes(Path("Folkroll.ini")), "FolkrollFile=book_friends.xml\r\n");
}

TEST_F(FilesTest, SwitchingBooksSavesTheChangedBookWithoutAsking) {
  StartWith("book_friends.xml");
  ChangeTitle("Renamed");
  // No answer is queued for a question, so the switch saved the renamed book without asking.
  Load(CopyFixture("book_second.xml"));
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).root.Remark(), "Renamed");
  EXPECT_EQ(window_->windowTitle(), "Folkroll:Work");
}

TEST_F(FilesTest, FailedLoadKeepsThePreviousBookBoundToItsOwnFile) {
  StartWith("book_friends.xml");
  ChangeTitle("Renamed");
  const QString broken = CopyFixture("book_broken.xml");
  const QByteArray brokenBytes = ReadBytes(broken);

  Load(broken);

  ASSERT_EQ(dialogs_.messages.size(), 1);
  EXPECT_TRUE(dialogs_.messages[0].startsWith("Error occurred loading: "));
  // The message also gives the line in the broken file where loading stopped, after a CRLF.
  EXPECT_TRUE(dialogs_.messages[0].contains("\r\nLine: ")) << dialogs_.messages[0].toStdString();
  EXPECT_EQ(window_->Book()->Remark(), "Renamed");
  EXPECT_EQ(ListRows(), kFriendsRows);
  EXPECT_EQ(window_->PersonNo(), 1);
  // The automatic save wrote the old book before the load; only a book that opened is
  // remembered for the next start.
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).root.Remark(), "Renamed");
  EXPECT_EQ(ReadBytes(Path("Folkroll.ini")), "FolkrollFile=book_friends.xml\r\n");
  EXPECT_EQ(window_->BookFileName(), "book_friends.xml");

  ChangeTitle("Again");
  // Save Book and the save at closing still go to book_friends.xml, never to the broken file.
  window_->Save1->trigger();
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).root.Remark(), "Again");
  ChangeTitle("Last");
  CloseWindow();
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).root.Remark(), "Last");
  EXPECT_EQ(ReadBytes(broken), brokenBytes);
}

TEST_F(FilesTest, LoadOfTheFileAlreadyOpenKeepsItsUnsavedChanges) {
  WriteSettings("x=1\r\n");
  Open();
  const QString friends = CopyFixture("book_friends.xml");
  Load(friends);
  ChangeTitle("Mine");
  // Shows Ann's second address, which the repeated load then replaces with the first listed
  // person.
  window_->ShowAddress(0, 1);

  Load(friends);

  // Loading the file already open does not read it again: the title not yet saved stays and the
  // file on disk still has the old one.
  EXPECT_EQ(window_->Book()->Remark(), "Mine");
  EXPECT_EQ(DiskBook(friends).root.Remark(), "Friends");
  EXPECT_EQ(window_->PersonNo(), 1);
  EXPECT_EQ(window_->AddrNo(), 0);
  EXPECT_EQ(window_->windowTitle(), "Folkroll:Mine");
  // The view starts again at the first listed person, with nothing pending, although the book
  // still differs from its file.
  EXPECT_FALSE(window_->Edited());
}

TEST_F(FilesTest, FailedAutomaticSaveStopsTheLoadAndKeepsTheChanges) {
  WriteSettings("x=1\r\n");
  Open();
  const QString friends = CopyFixture("book_friends.xml", "sub/friends.xml");
  Load(friends);
  ChangeTitle("Unsaved");
  // Removing the folder makes the automatic save before the next load fail.
  ASSERT_TRUE(QDir(Path("sub")).removeRecursively());

  Load(CopyFixture("book_second.xml"));

  ASSERT_EQ(dialogs_.messages.size(), 1);
  EXPECT_TRUE(dialogs_.messages[0].startsWith("Error occurred Saving: "));
  EXPECT_EQ(window_->Book()->Remark(), "Unsaved");
  // The document stays bound to its old path, so a later save tries the same file.
  EXPECT_EQ(window_->XMLDocAddr->FileName(), QFile::encodeName(friends).toStdString());
  EXPECT_EQ(ListRows(), kFriendsRows);
  // The settings still name the book that stayed open, not the one whose load was stopped.
  EXPECT_EQ(ReadBytes(Path("Folkroll.ini")), "x=1\r\nFolkrollFile=" + friends.toUtf8() + "\r\n");

  // The changes are still there at closing, and so is the failure of their save.
  dialogs_.AnswerConfirm(true);  // close without saving
  CloseWindow();
  ASSERT_EQ(dialogs_.messages.size(), 2);
  EXPECT_TRUE(dialogs_.messages[1].startsWith("Error occurred Saving: "));
}

// One program per book: a second window finds the book taken, at start and by Load Book, and
// keeps what it had.
TEST_F(FilesTest, ABookOpenInAnotherWindowIsNotOpenedAgain) {
  StartWith("book_friends.xml");
  const QString second = CopyFixture("book_second.xml");
  ScriptedDialogs otherDialogs;
  // A second window with its own scripted dialogs, sharing the URL opener and regional settings.
  TFormMain other(otherDialogs, urlOpener_, regional_);
  // At start the message names the book as the settings file gives it, here by its bare name.
  EXPECT_EQ(otherDialogs.messages,
            QStringList{"book_friends.xml is open in another Folkroll window."});
  EXPECT_EQ(other.Book(), std::nullopt);

  other.LoadBook(second);
  otherDialogs.AnswerFile(Path("book_friends.xml"));
  other.Load1->trigger();
  // Through Load Book the message names the path the user chose.
  EXPECT_EQ(otherDialogs.messages.last(),
            Path("book_friends.xml") + " is open in another Folkroll window.");
  EXPECT_EQ(other.windowTitle(), "Folkroll:Work");
  // Neither the direct LoadBook nor the refused Load Book changed the settings file.
  EXPECT_EQ(ReadBytes(Path("Folkroll.ini")), "FolkrollFile=book_friends.xml\r\n");

  // Once the first window has let the book go, it can be opened.
  CloseWindow();
  otherDialogs.AnswerFile(Path("book_friends.xml"));
  other.Load1->trigger();
  EXPECT_EQ(other.windowTitle(), "Folkroll:Friends");
}

TEST_F(FilesTest, ALockLeftByAProgramThatIsGoneIsTakenOver) {
  CopyFixture("book_friends.xml");
  const QString lockDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // The lock file's name is built from the SHA-1 of the book's canonical path in hex, under the
  // runtime folder, so the same file reached by different paths shares one lock.
  const QByteArray key = QCryptographicHash::hash(
      QFileInfo(Path("book_friends.xml")).canonicalFilePath().toUtf8(), QCryptographicHash::Sha1);
  const QString lockFile = lockDir + "/folkroll-" + key.toHex() + ".lock";
  QByteArray held;
  {
    std::unique_ptr<BookLock> lock = BookLock::TryTake(Path("book_friends.xml"));
    // A second TryTake fails while the first lock is held; leaving the block lets the lock go.
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(BookLock::TryTake(Path("book_friends.xml")), nullptr);
    // The bytes of a held lock are kept so a stale one can be made from them.
    held = ReadBytes(lockFile);
  }
  // A crashed program leaves its lock file behind, naming a process that no longer runs.
  WriteBytes(lockFile, "999999" + held.mid(held.indexOf('\n')));

  WriteSettings("FolkrollFile=book_friends.xml\r\n");
  // The start takes the stale lock over and opens the book without any message.
  EXPECT_EQ(Open().windowTitle(), "Folkroll:Friends");
  EXPECT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join('|').toStdString();
}

TEST_F(FilesTest, ClosingAfterOnlyViewingSavesTheGrownBook) {
  StartWith("book_friends.xml");
  ASSERT_FALSE(ReadBytes(Path("book_friends.xml")).contains("<Title"));
  // Closing saves the book, grown by showing bob's address, without a question or a message.
  CloseWindow();
  // Showing bob's address created its missing fields.
  EXPECT_TRUE(ReadBytes(Path("book_friends.xml")).contains("<Title"));
  EXPECT_TRUE(dialogs_.messages.isEmpty());
}

TEST_F(FilesTest, SaveBookWritesTheDocumentWithoutPendingGridEdits) {
  StartWith("book_friends.xml");
  EditValue("Street Addr", "Pending Street");
  // The street value is only in the grid, so the window counts as edited.
  ASSERT_TRUE(window_->Edited());

  window_->Save1->trigger();

  const QByteArray saved = ReadBytes(Path("book_friends.xml"));
  // Save Book writes the document as it is, with the fields that showing created but without the
  // pending grid value, and clears the document's modified flag.
  EXPECT_TRUE(saved.contains("<Title"));
  EXPECT_FALSE(saved.contains("Pending Street"));
  EXPECT_FALSE(window_->XMLDocAddr->Modified());
  EXPECT_TRUE(dialogs_.errors.isEmpty());
}

TEST_F(FilesTest, SaveBookOfABookWithoutFileSaysSoAndWritesNothing) {
  WriteSettings("FolkrollFile=\r\n");
  Open();
  window_->Save1->trigger();
  EXPECT_EQ(dialogs_.errors,
            QStringList{"The book has no file yet, so there is nothing to save it to."});
  // Only the settings file is in the folder: nothing else was written.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"Folkroll.ini"});
}

TEST_F(FilesTest, SaveBookWithoutBookReportsNoActiveDocument) {
  Open();
  window_->Save1->trigger();
  EXPECT_EQ(dialogs_.errors, QStringList{"No active document."});
}

TEST_F(FilesTest, SaveBookAsWritesACopyAndLeavesTheBookAsItWas) {
  StartWith("book_friends.xml");
  ChangeTitle("Copied");
  const QByteArray bookBytes = ReadBytes(Path("book_friends.xml"));
  dialogs_.AnswerFile(Path("copy.xml"));

  window_->SaveAs1->trigger();

  ASSERT_EQ(dialogs_.calls.back().kind, "Save");
  EXPECT_EQ(dialogs_.calls.back().options.filter, kFilter);
  EXPECT_EQ(dialogs_.calls.back().options.defaultExtension, "xml");
  const QByteArray copy = ReadBytes(Path("copy.xml"));
  // The copy starts with the XML declaration and a CRLF, and its whole text equals BookCopyText of
  // the book in memory.
  EXPECT_TRUE(copy.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Folkroll>"));
  EXPECT_EQ(copy.toStdString(), BookCopyText(*window_->Book()));
  EXPECT_TRUE(copy.contains("<Remark>Copied</Remark>"));
  EXPECT_EQ(ReadBytes(Path("book_friends.xml")), bookBytes);
  // The book stays modified and bound to its old file name, so a later save still goes there.
  EXPECT_TRUE(window_->XMLDocAddr->Modified());
  EXPECT_TRUE(window_->Edited());
  EXPECT_EQ(window_->XMLDocAddr->FileName(), "book_friends.xml");
}

TEST_F(FilesTest, SaveBookAsOntoAFolderCannotCreateTheFile) {
  StartWith("book_friends.xml");
  ASSERT_TRUE(QDir().mkdir(Path("folder.xml")));
  dialogs_.AnswerFile(Path("folder.xml"));
  window_->SaveAs1->trigger();
  // A folder by the chosen name makes creating the file fail, and the error names the full path.
  EXPECT_EQ(dialogs_.errors, QStringList{"Cannot create file " + Path("folder.xml") + "."});
}

TEST_F(FilesTest, ChangeTitleSetsTheTitleAndTheCaptionFollowsAtOnce) {
  StartWith("book_friends.xml");
  ChangeTitle("Family");

  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].caption, "Book Title");
  EXPECT_EQ(dialogs_.calls[0].text, "Enter New Title");
  EXPECT_EQ(dialogs_.calls[0].defaultText, "Friends");
  EXPECT_EQ(window_->Book()->Remark(), "Family");
  EXPECT_TRUE(window_->Edited());
  EXPECT_EQ(window_->windowTitle(), "Folkroll:Family");
}

TEST_F(FilesTest, ChangeTitleUnchangedStillCountsAndCancelChangesNothing) {
  StartWith("book_friends.xml");
  // Saving first clears the modified flag, so the checks below start from a book with nothing
  // pending.
  window_->Save1->trigger();

  dialogs_.AnswerInput(std::nullopt);
  window_->ChangeTitle1->trigger();
  // Cancel leaves both flags as they were.
  EXPECT_FALSE(window_->Edited());
  EXPECT_FALSE(window_->XMLDocAddr->Modified());

  ChangeTitle("Friends");
  // Answering the same title still counts as an edit and marks the document modified.
  EXPECT_TRUE(window_->Edited());
  EXPECT_TRUE(window_->XMLDocAddr->Modified());
}

TEST_F(FilesTest, CommandsWithoutABookDoNothing) {
  // With no settings file no book is bound, so none of these commands may ask anything or change
  // the caption.
  TFormMain& window = Open();
  window.ChangeTitle1->trigger();
  window.SaveAs1->trigger();
  window.DeleteRecord2->trigger();
  window.ListBoxDblClick();
  UserSwitchTo(window.TabSheetAddr);
  window.CheckBoxShowAll->setChecked(true);
  window.CheckBoxShowAll->setChecked(false);
  window.ComboBoxAddrChange();
  UserSwitchTo(window.TabSheetList);
  EXPECT_TRUE(dialogs_.calls.empty());
  EXPECT_EQ(window.windowTitle(), "Folkroll");
}

}  // namespace
}  // namespace folkroll::test
