// Save replaces the book file whole or not at all.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

namespace fs = std::filesystem;
using test::FailureText;

constexpr const char* kBook = "<Folkroll>\n  <Remark>Old</Remark>\n</Folkroll>\n";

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

TEST_F(SaveTest, KeepsThePermissionBitsOfTheBook) {
  fs::permissions(Book(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  TXMLDocument document;
  document.SetFileName(Book());
  GetFolkroll(document)->SetRemark("New");
  document.SaveToFile();
  EXPECT_EQ(test::ReadBytes(Book()), "<Folkroll><Remark>New</Remark></Folkroll>\n");
  EXPECT_EQ(fs::status(Book()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"book.xml"});
}

TEST_F(SaveTest, ABookReachedThroughALinkIsReplacedBehindTheLink) {
  fs::create_symlink(Book(), folder_.File("link.xml"));
  TXMLDocument document;
  document.SetFileName(folder_.File("link.xml"));
  GetFolkroll(document)->SetRemark("New");
  document.SaveToFile();
  EXPECT_TRUE(fs::is_symlink(folder_.File("link.xml")));
  EXPECT_EQ(test::ReadBytes(Book()), "<Folkroll><Remark>New</Remark></Folkroll>\n");
}

TEST_F(SaveTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
  TXMLDocument document;
  document.SetFileName(Book());
  GetFolkroll(document)->SetRemark(std::string(100000, 'x'));

  // A file size limit makes the write fail partway, as a full disk would.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limited);
  const std::string failure = FailureText([&] { document.SaveToFile(); });
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(failure, "Cannot save file " + Book() + ": File too large");
  EXPECT_EQ(test::ReadBytes(Book()), kBook);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"book.xml"});
  EXPECT_TRUE(document.Modified());
}

TEST_F(SaveTest, AFolderThatIsGoneFailsWithTheSystemsReason) {
  TXMLDocument document;
  document.SetFileName(Book());
  GetFolkroll(document)->SetRemark("New");
  fs::rename(folder_.Path(), folder_.Path().string() + "-moved");
  const std::string failure = FailureText([&] { document.SaveToFile(); });
  fs::rename(folder_.Path().string() + "-moved", folder_.Path());
  EXPECT_EQ(failure, "Cannot save file " + Book() + ": No such file or directory");
  EXPECT_EQ(test::ReadBytes(Book()), kBook);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"book.xml"});
}

TEST_F(SaveTest, ADirectoryInPlaceOfTheBookIsLeftAlone) {
  TXMLDocument document;
  document.SetFileName(Book());
  GetFolkroll(document)->SetRemark("New");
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

}  // namespace
}  // namespace folkroll
