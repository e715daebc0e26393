// Closing the main window: "Save changes?" about typed edits, a failed automatic save that keeps
// the window, and the recovery file when nobody is there to answer.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDirIterator>

#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

class CloseTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Keeps the caller's value so TearDown can put it back, then points the data location into the
    // test folder's "data"; on Linux QStandardPaths reads XDG_DATA_HOME for it, so a recovery file
    // lands where RecoveryFiles looks and nothing is written to the real user's data.
    oldDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Path("data").toLocal8Bit());
  }
  void TearDown() override {
    // Gives the owner read and write on the book back, which WriteProtectBook may have taken away,
    // before the base TearDown runs; skipped when no window was opened.
    if (window_)
      QFile::setPermissions(Path("book_friends.xml"), QFile::ReadOwner | QFile::WriteOwner);
    WindowTest::TearDown();
    // Restored last, after the base TearDown has run with the test's data location.
    qputenv("XDG_DATA_HOME", oldDataHome_);
  }
  // Starts on Ann Smith's first address with her town typed over and not yet stored.
  TFormMain& StartEditing() {
    TFormMain& window = StartWith("book_friends.xml");
    // Row 1 of the list is Ann Smith, person 0. The double-click opens her on the Address page,
    // and the typed town stays in the grid only, so Edited is true while the file still says
    // Springfield.
    window.ListBox->setCurrentRow(1);
    window.ListBoxDblClick();
    EditValue("Town", "Capital City");
    return window;
  }
  // Closes the window as the title bar's button does; true when it closed.
  bool UserCloses() {
    // A QCloseEvent starts out accepted and a handler that keeps the window calls ignore() on it,
    // so isAccepted() afterwards tells whether the window let itself close; sendEvent delivers at
    // once, so the answer is there on return.
    QCloseEvent event;
    QCoreApplication::sendEvent(window_.get(), &event);
    return event.isAccepted();
  }
  QString Town() {
    // Reads the file anew each time, so it tells what was saved, not what the window holds in
    // memory; Address(0, 0) is Ann Smith's first address.
    return QString::fromStdString(DiskBook(Path("book_friends.xml")).Address(0, 0).Town());
  }
  void WriteProtectBook() {
    // Owner read only makes the next save fail with "Permission denied". An ASSERT failing here
    // ends only this helper, not the calling test.
    ASSERT_TRUE(QFile::setPermissions(Path("book_friends.xml"), QFile::ReadOwner));
  }
  QStringList RecoveryFiles() const {
    QStringList files;
    // Walks the whole tree under "data", because the recovery file lies in a "recovered"
    // subfolder.
    QDirIterator it(Path("data"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files.append(it.next());
    return files;
  }

 private:
  QByteArray oldDataHome_;
};

struct AnswerCase {
  const char* name;
  Answer answer;
  bool closes;
  const char* town;  // on disk afterwards
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.name;
}

class CloseAnswerTest : public CloseTest, public ::testing::WithParamInterface<AnswerCase> {};

// Yes stores the typed town and saves, so the file holds "Capital City"; No closes with the file
// as loaded; Cancel keeps the window open on the Address page with the typed value still in the
// grid and Edited still set.
TEST_P(CloseAnswerTest, TypedEditsAreAskedAboutFirst) {
  TFormMain& window = StartEditing();
  dialogs_.AnswerYesNoCancel(GetParam().answer);
  EXPECT_EQ(UserCloses(), GetParam().closes);
  // Compared with the last dialog, so earlier dialogs from the start-up do not matter.
  EXPECT_EQ(dialogs_.calls.back().text, "Save changes?");
  EXPECT_EQ(Town(), GetParam().town);
  if (!GetParam().closes) {
    EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);
    EXPECT_EQ(window.ValueAddrEditor->Value("Town"), "Capital City");
    EXPECT_TRUE(window.Edited());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseAnswerTest,
                         ::testing::Values(AnswerCase{"Yes", Answer::Yes, true, "Capital City"},
                                           AnswerCase{"No", Answer::No, true, "Springfield"},
                                           AnswerCase{"Cancel", Answer::Cancel, false,
                                                      "Springfield"}),
                         [](const auto& info) { return info.param.name; });

// The same question stands before Load Book and before leaving the Address page.
TEST_F(CloseTest, LoadBookAndLeavingThePageAskTheSameWay) {
  TFormMain& window = StartEditing();
  dialogs_.AnswerYesNoCancel(Answer::Cancel);
  // Cancel stops the load, and the typed value stays pending in the grid.
  window.Load1->trigger();
  EXPECT_EQ(window.ValueAddrEditor->Value("Town"), "Capital City");

  dialogs_.AnswerYesNoCancel(Answer::Cancel);
  UserSwitchTo(window.TabSheetList);
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);
  EXPECT_EQ(window.ValueAddrEditor->Value("Town"), "Capital City");

  dialogs_.AnswerYesNoCancel(Answer::Yes);
  // Yes stores and saves before the file dialog opens, so the town is on disk even though the load
  // itself is then cancelled.
  dialogs_.AnswerFile(std::nullopt);
  window.Load1->trigger();
  EXPECT_EQ(Town(), "Capital City");
}

TEST_F(CloseTest, AFailedSaveKeepsTheWindowUnlessTheUserLetsTheChangesGo) {
  StartWith("book_friends.xml");
  // Changes only the book in memory, so closing has something to save.
  window_->Book()->SetRemark("Unsaved");
  WriteProtectBook();
  // The bytes before the close show that the failed save wrote nothing into the book.
  const QByteArray before = ReadBytes(Path("book_friends.xml"));

  // The "Close without saving?" question, asked after the save error, answered No keeps the
  // window.
  dialogs_.AnswerConfirm(false);
  EXPECT_FALSE(UserCloses());
  EXPECT_EQ(dialogs_.messages,
            QStringList{"Error occurred Saving: Cannot save file book_friends.xml: "
                        "Permission denied"});
  EXPECT_EQ(dialogs_.calls.back().kind, "YesNo");
  EXPECT_EQ(dialogs_.calls.back().text,
            "Close without saving? The changes to book_friends.xml will be lost.");
  EXPECT_EQ(window_->Book()->Remark(), "Unsaved");

  // Save Book As puts the book somewhere else; then the user lets the window go.
  dialogs_.AnswerFile(Path("elsewhere.xml"));
  // Save Book As writes a copy and leaves the book bound to book_friends.xml, so the next close
  // fails to save again; answered Yes, the window closes all the same.
  window_->SaveAs1->trigger();
  EXPECT_EQ(DiskBook(Path("elsewhere.xml")).root.Remark(), "Unsaved");
  dialogs_.AnswerConfirm(true);
  EXPECT_TRUE(UserCloses());
  CloseWindow();
  EXPECT_EQ(ReadBytes(Path("book_friends.xml")), before);
  // One "Error occurred Saving" message for each of the two closes.
  EXPECT_EQ(dialogs_.messages.size(), 2);
}

TEST_F(CloseTest, UnattendedTheTypedEditsAreStored) {
  StartEditing();
  window_->CloseUnattended();
  // Passes when no dialog was shown at all or the last one was not the "Save changes?" question.
  EXPECT_TRUE(dialogs_.calls.empty() || dialogs_.calls.back().kind != "YesNoCancel");
  EXPECT_EQ(Town(), "Capital City");
  // The save succeeded, so no recovery file is made.
  EXPECT_TRUE(RecoveryFiles().isEmpty());
}

TEST_F(CloseTest, UnattendedAFailedSaveWritesARecoveryFile) {
  StartEditing();
  WriteProtectBook();
  const QByteArray before = ReadBytes(Path("book_friends.xml"));
  // The failure is reported on stderr, not in a dialog, so stderr is captured to check what was
  // printed.
  testing::internal::CaptureStderr();
  window_->CloseUnattended();
  const std::string printed = testing::internal::GetCapturedStderr();

  EXPECT_EQ(ReadBytes(Path("book_friends.xml")), before);
  const QStringList recovered = RecoveryFiles();
  ASSERT_EQ(recovered.size(), 1);
  // Only the start of the name is fixed: the book's base name and a hyphen.
  EXPECT_TRUE(QFileInfo(recovered[0]).fileName().startsWith("book_friends-"));
  EXPECT_TRUE(recovered[0].startsWith(Path("data/")));
  EXPECT_TRUE(recovered[0].contains("/recovered/"));
  EXPECT_EQ(DiskBook(recovered[0]).Address(0, 0).Town(), "Capital City");
  EXPECT_NE(printed.find("Permission denied"), std::string::npos) << printed;
  // The printed report names both the cause of the failure and where the recovery file went.
  EXPECT_NE(printed.find(recovered[0].toStdString()), std::string::npos) << printed;
  EXPECT_TRUE(dialogs_.messages.isEmpty());
}

}  // namespace
}  // namespace folkroll::test
