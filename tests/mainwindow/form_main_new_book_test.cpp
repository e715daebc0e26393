// New Book and the first start: a book made from nothing, remembered in the user's config folder,
// and the empty window's hint.
#include <QDir>
#include <QImage>

#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

const QString kNoBook =
    QStringLiteral("No book is open. File > New Book starts one; File > Load Book opens one.");

class NewBookTest : public WindowTest {
 protected:
  void NewBook(const std::optional<QString>& path, const std::optional<QString>& title) {
    dialogs_.AnswerFile(path);
    if (path) dialogs_.AnswerInput(title);
    window_->NewBook1->trigger();
  }
};

TEST_F(NewBookTest, TheFirstStartMakesABookAndFindsItAgainAtTheNextStart) {
  TFormMain& window = Open();
  EXPECT_EQ(window.ListBox->PlaceholderText(), kNoBook);
  EXPECT_EQ(window.ListBox->count(), 0);

  NewBook(Path("family.xml"), "My family");

  ASSERT_EQ(dialogs_.calls.size(), 2u);
  EXPECT_EQ(dialogs_.calls[0].kind, "Save");
  EXPECT_EQ(dialogs_.calls[0].options.initialFolder, QDir::currentPath());
  EXPECT_EQ(dialogs_.calls[0].options.filter, "Folkroll book (*.xml)|*.xml");
  EXPECT_EQ(dialogs_.calls[0].options.defaultExtension, "xml");
  EXPECT_EQ(dialogs_.calls[1].caption, "Book Title");
  EXPECT_EQ(dialogs_.calls[1].text, "Enter New Title");
  EXPECT_EQ(dialogs_.calls[1].defaultText, "family");
  EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('|').toStdString();

  EXPECT_EQ(ReadBytes(Path("family.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
            "<Folkroll><Remark>My family</Remark></Folkroll>\r\n");
  EXPECT_EQ(window.BookFileName(), Path("family.xml"));
  EXPECT_EQ(FromBook(window.Book()->Remark()), "My family");
  EXPECT_EQ(window.windowTitle(), "Folkroll:My family");
  EXPECT_TRUE(window.ListBox->PlaceholderText().isEmpty());
  EXPECT_FALSE(QFile::exists(Path("Folkroll.ini")));
  EXPECT_EQ(ReadBytes(ConfigSettings()), "FolkrollFile=" + Path("family.xml").toUtf8() + "\r\n");

  CloseWindow();
  EXPECT_EQ(Open().windowTitle(), "Folkroll:My family");
  EXPECT_EQ(window_->BookFileName(), Path("family.xml"));
}

TEST_F(NewBookTest, TheOpenBookIsSavedFirstAndTheDialogStartsInItsFolder) {
  TFormMain& window = StartWith("book_friends.xml");
  dialogs_.AnswerInput(QStringLiteral("Renamed"));
  window.ChangeTitle1->trigger();
  ASSERT_TRUE(QDir().mkdir(Path("sub")));

  NewBook(Path("sub/new.xml"), "New");

  EXPECT_EQ(dialogs_.calls[1].options.initialFolder, QDir::currentPath());
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).root.Remark(), "Renamed");
  EXPECT_EQ(window.windowTitle(), "Folkroll:New");
  EXPECT_TRUE(ListRows().isEmpty());
  // The working folder's settings file records it, as Load Book does.
  EXPECT_EQ(ReadBytes(Path("Folkroll.ini")), "FolkrollFile=" + Path("sub/new.xml").toUtf8() + "\r\n");
  EXPECT_FALSE(QFile::exists(ConfigSettings()));
}

TEST_F(NewBookTest, CancelAtTheFileOrTheTitleWritesNothing) {
  TFormMain& window = StartWith("book_friends.xml");
  NewBook(std::nullopt, std::nullopt);
  NewBook(Path("new.xml"), std::nullopt);
  EXPECT_FALSE(QFile::exists(Path("new.xml")));
  EXPECT_EQ(window.BookFileName(), "book_friends.xml");
  EXPECT_EQ(ReadBytes(Path("Folkroll.ini")), "FolkrollFile=book_friends.xml\r\n");
}

// The user agreed to replace an existing file; the open book's own file is refused, or its
// automatic save would write the old book over the new one.
TEST_F(NewBookTest, AnExistingFileIsReplacedButNotTheOpenBooksOwn) {
  TFormMain& window = StartWith("book_friends.xml");
  const QString other = CopyFixture("book_second.xml");
  NewBook(other, "Fresh");
  EXPECT_EQ(DiskBook(other).root.Remark(), "Fresh");
  EXPECT_EQ(ListRows(), QStringList{});

  const QByteArray own = ReadBytes(other);
  dialogs_.AnswerFile(Path("./book_second.xml"));
  window.NewBook1->trigger();
  EXPECT_EQ(dialogs_.errors,
            QStringList{"The book " + Path("./book_second.xml") +
                        " is open; a new book needs a file of its own."});
  EXPECT_EQ(ReadBytes(other), own);
  EXPECT_EQ(window.windowTitle(), "Folkroll:Fresh");
}

// The hint is painted where the rows would be, not added as a row.
TEST_F(NewBookTest, TheEmptyWindowPaintsWhatToDo) {
  TFormMain& window = Open();
  window.resize(400, 300);
  window.show();
  const QImage hinted = window.ListBox->viewport()->grab().toImage();
  window.ListBox->SetPlaceholderText(QString());
  const QImage blank = window.ListBox->viewport()->grab().toImage();
  EXPECT_NE(hinted, blank);
  EXPECT_EQ(window.ListBox->count(), 0);
  EXPECT_EQ(window.ListBox->currentRow(), -1);

  window.ListBox->SetPlaceholderText(kNoBook);
  dialogs_.AnswerFile(CopyFixture("book_empty.xml"));
  window.Load1->trigger();
  EXPECT_TRUE(window.ListBox->PlaceholderText().isEmpty());
  // A book without persons shows its title all the same.
  EXPECT_EQ(window.windowTitle(), "Folkroll:Empty");
}

}  // namespace
}  // namespace folkroll::test
