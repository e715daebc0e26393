// Save replaces the book file whole or not at all.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "book/atomic_file.h"
#include "book/book_copy.h"
#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

namespace fs = std::filesystem;
using test::FailureText;

// Saved books in these tests come out as the root with no whitespace between elements, not in this
// indented layout.
constexpr const char* kBook = "<Folkroll>\n  <Remark>Old</Remark>\n</Folkroll>\n";

// Each test starts with kBook written to book.xml in a folder of its own.
class SaveTest : public testing::Test {
 protected:
  SaveTest() { test::WriteBytes(Book(), kBook); }
  std::string Book() const { return folder_.File("book.xml"); }
  // The names in the book's folder, to see that no temporary file is left.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempFolder folder_;
};

// The new file takes the old file's mode, 0640 here, and leaves no other name in the folder.
TEST_F(SaveTest, KeepsThePermissionBitsOfTheBook) {
  fs::permissions(Book(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  TXMLDocument document;
  document.SetFileName(Book());
  GetFolkroll(document).SetRemark("New");
  document.SaveToFile();
  EXPECT_EQ(test::ReadBytes(Book()), "<Folkroll><Remark>New</Remark></Folkroll>\n");
  EXPECT_EQ(fs::status(Book()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"book.xml"});
}

// The link itself stays a link; only the file it points to gets the new content.
TEST_F(SaveTest, ABookReachedThroughALinkIsReplacedBehindTheLink) {
  fs::create_symlink(Book(), folder_.File("link.xml"));
  TXMLDocument document;
  document.SetFileName(folder_.File("link.xml"));
  GetFolkroll(document).SetRemark("New");
  document.SaveToFile();
  EXPECT_TRUE(fs::is_symlink(folder_.File("link.xml")));
  EXPECT_EQ(test::ReadBytes(Book()), "<Folkroll><Remark>New</Remark></Folkroll>\n");
}

// The 100000-character remark is well past the 4096-byte size limit set below.
TEST_F(SaveTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
  TXMLDocument document;
  document.SetFileName(Book());
  GetFolkroll(document).SetRemark(std::string(100000, 'x'));

  // A file size limit makes the write fail partway, as a full disk would.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // SIGXFSZ is ignored so that going past the limit makes the write fail with "File too large"
  // instead of ending the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limited);
  const std::string failure = FailureText([&] { document.SaveToFile(); });
  // The limit and the handler are put back straight after the save, so the checks and the fixture
  // write freely.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(failure, "Cannot save file " + Book() + ": File too large");
  EXPECT_EQ(test::ReadBytes(Book()), kBook);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"book.xml"});
  // The document stays modified, because its changes reached no file.
  EXPECT_TRUE(document.Modified());
}

// With the folder moved away the save finds no such file; the folder is moved back before the
// checks so they and the cleanup see the original.
TEST_F(SaveTest, AFolderThatIsGoneFailsWithTheSystemsReason) {
  TXMLDocument document;
  document.SetFileName(Book());
  GetFolkroll(document).SetRemark("New");
  fs::rename(folder_.Path(), folder_.Path().string() + "-moved");
  const std::string failure = FailureText([&] { document.SaveToFile(); });
  fs::rename(folder_.Path().string() + "-moved", folder_.Path());
  EXPECT_EQ(failure, "Cannot save file " + Book() + ": No such file or directory");
  EXPECT_EQ(test::ReadBytes(Book()), kBook);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"book.xml"});
}

// A directory put where the book was is neither removed nor entered: its file keeps "kept".
TEST_F(SaveTest, ADirectoryInPlaceOfTheBookIsLeftAlone) {
  TXMLDocument document;
  document.SetFileName(Book());
  GetFolkroll(document).SetRemark("New");
  fs::remove(Book());
  fs::create_directory(Book());
  test::WriteBytes(folder_.Path() / "book.xml" / "inside", "kept");
  EXPECT_EQ(FailureText([&] { document.SaveToFile(); }),
            "Cannot save file " + Book() + ": Is a directory");
  EXPECT_EQ(test::ReadBytes(folder_.Path() / "book.xml" / "inside"), "kept");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"book.xml"});
  fs::remove_all(Book());
  test::WriteBytes(Book(), kBook);  // so the destructor's automatic save succeeds
}

// Write protection holds for every way a book reaches a file, the superuser's program too.
TEST_F(SaveTest, AReadOnlyBookIsNeverReplaced) {
  // Mode 0440 leaves the book readable but not writable.
  fs::permissions(Book(), fs::perms::owner_read | fs::perms::group_read);
  TXMLDocument document;
  document.SetFileName(Book());
  const IXMLFolkrollType root = GetFolkroll(document);
  root.SetRemark("New");
  const std::string denied = "Cannot save file " + Book() + ": Permission denied";

  EXPECT_EQ(FailureText([&] { document.SaveToFile(); }), denied);
  EXPECT_EQ(FailureText([&] { SaveBookCopy(root, Book()); }), denied);
  // Close fails the same way, because it saves the modified document.
  EXPECT_EQ(FailureText([&] { document.Close(); }), denied);

  EXPECT_EQ(test::ReadBytes(Book()), kBook);
  EXPECT_EQ(fs::status(Book()).permissions(), fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"book.xml"});
  // Discard drops the changes, so the destructor's automatic save is not tried on the read-only
  // book.
  document.Discard();
}

// A folder that takes no new files: the new content goes through the scratch folder and is copied
// over the book in place.
class ReadOnlyFolderTest : public SaveTest {
 protected:
  // The scratch folder is the fixture's own, so ScratchNames shows any file left in it.
  ReadOnlyFolderTest() { SetScratchFolder(scratch_.Path().string()); }
  ~ReadOnlyFolderTest() override {
    // The folder's permissions are restored first, so that its files can be removed, and the
    // scratch folder is set back to the system's temporary folder.
    fs::permissions(folder_.Path(), fs::perms::owner_all);
    SetScratchFolder(fs::temp_directory_path().string());
  }
  // Read and search only: files already there can still be written, but no new names can be made.
  void LockFolder() {
    fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  }
  std::vector<std::string> ScratchNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch_.Path()))
      names.push_back(entry.path().string());
    return names;
  }
  test::TempFolder scratch_;
};

TEST_F(ReadOnlyFolderTest, AWritableBookIsSavedInPlace) {
  TXMLDocument document;
  document.SetFileName(Book());
  GetFolkroll(document).SetRemark("New");
  LockFolder();
  document.SaveToFile();
  EXPECT_EQ(test::ReadBytes(Book()), "<Folkroll><Remark>New</Remark></Folkroll>\n");
  // After the in-place save the document is no longer modified and the scratch folder is empty.
  EXPECT_FALSE(document.Modified());
  EXPECT_TRUE(ScratchNames().empty());
}

// ReplaceFile is called directly; the directory in the book's place cannot be opened for writing,
// so the content is left in the one scratch file, whose path SaveFailureText adds to the message.
TEST_F(ReadOnlyFolderTest, AFailedCopyNamesTheFileHoldingTheNewVersion) {
  // Something that cannot be opened for writing where the book was.
  fs::remove(Book());
  fs::create_directory(Book());
  LockFolder();
  try {
    detail::ReplaceFile(Book(), "<Folkroll/>");
    ADD_FAILURE() << "the copy did not fail";
  } catch (const std::system_error& error) {
    const std::vector<std::string> kept = ScratchNames();
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(test::ReadBytes(kept[0]), "<Folkroll/>");
    EXPECT_EQ(detail::SaveFailureText(Book(), error),
              "Cannot save file " + Book() +
                  ": Is a directory. The complete new version is kept in " + kept[0]);
  }
}

// A copy under a new name in the locked folder fails with "Permission denied" and leaves no file
// behind.
TEST_F(ReadOnlyFolderTest, NoNewBookIsMadeThere) {
  LockFolder();
  const std::string copy = folder_.File("copy.xml");
  TXMLDocument document;
  document.SetFileName(Book());
  EXPECT_EQ(FailureText([&] { SaveBookCopy(GetFolkroll(document), copy); }),
            "Cannot save file " + copy + ": Permission denied");
  EXPECT_FALSE(fs::exists(copy));
}

}  // namespace
}  // namespace folkroll
