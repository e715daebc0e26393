// A book read ahead while the program starts: the document that opens the file takes that tree,
// unless the file changed meanwhile; a failure shows as reading the file would show it.
#include "book/book_preload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

// Reads the remark through GetFolkroll, which shows which tree the document ended up with.
std::string Title(TXMLDocument& document) {
  return GetFolkroll(document).Remark();
}

TEST(BookPreload, TheDocumentOpeningTheFileTakesTheTreeReadAhead) {
  test::TempFolder folder;
  test::WriteBytes(folder.File("book.xml"), "<Folkroll><Remark>ahead</Remark></Folkroll>");
  // The file is read ahead before any document names it, so the document below takes that tree
  // instead of reading the file.
  ReadBookFileAhead(folder.File("book.xml"));
  TXMLDocument document;
  document.SetFileName(folder.File("book.xml"));
  EXPECT_EQ(Title(document), "ahead");
  // ReadFromFile still succeeds after the tree was taken, and the document stays unmodified.
  EXPECT_TRUE(document.ReadFromFile());
  EXPECT_FALSE(document.Modified());
  // Taken once: the next document reads the file itself.
  test::WriteBytes(folder.File("book.xml"), "<Folkroll><Remark>again</Remark></Folkroll>");
  TXMLDocument second;
  second.SetFileName(folder.File("book.xml"));
  EXPECT_EQ(Title(second), "again");
}

TEST(BookPreload, AFileReplacedMeanwhileIsReadAgain) {
  test::TempFolder folder;
  test::WriteBytes(folder.File("book.xml"), "<Folkroll><Remark>old</Remark></Folkroll>");
  ReadBookFileAhead(folder.File("book.xml"));
  test::WriteBytes(folder.File("new.xml"), "<Folkroll><Remark>new version</Remark></Folkroll>");
  // Renaming a new file over the book replaces it after it was read ahead, so the document must
  // read the file again and see the new text.
  std::filesystem::rename(folder.File("new.xml"), folder.File("book.xml"));
  TXMLDocument document;
  document.SetFileName(folder.File("book.xml"));
  EXPECT_EQ(Title(document), "new version");
}

TEST(BookPreload, AnotherFileIsReadAsUsual) {
  test::TempFolder folder;
  test::WriteBytes(folder.File("a.xml"), "<Folkroll><Remark>a</Remark></Folkroll>");
  test::WriteBytes(folder.File("b.xml"), "<Folkroll><Remark>b</Remark></Folkroll>");
  ReadBookFileAhead(folder.File("a.xml"));
  TXMLDocument document;
  document.SetFileName(folder.File("b.xml"));
  EXPECT_EQ(Title(document), "b");
}

TEST(BookPreload, AFailureReadingAheadShowsAsReadingWouldShowIt) {
  test::TempFolder folder;
  // The character reference &#0; makes reading fail. The failure text of a plain open is taken
  // first and must be a real failure.
  test::WriteBytes(folder.File("book.xml"), "<Folkroll>\n<Remark>&#0;</Remark></Folkroll>");
  TXMLDocument plain;
  plain.SetFileName(folder.File("book.xml"));
  const std::string expected = test::FailureText([&] { plain.Open(); });
  ASSERT_NE(expected, "<no failure>");
  ReadBookFileAhead(folder.File("book.xml"));
  TXMLDocument document;
  document.SetFileName(folder.File("book.xml"));
  EXPECT_EQ(test::FailureText([&] { document.Open(); }), expected);
  EXPECT_FALSE(document.Active());
}

}  // namespace
}  // namespace folkroll
