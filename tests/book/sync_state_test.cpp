// The sync state kept in the book: written, read back, replaced in its place, and no concern of
// the rest of the book.
#include "book/sync_state.h"

#include <gtest/gtest.h>

#include "book/xml_document.h"
#include "tests/book/book_test_support.h"

namespace folkroll {
namespace {

// The Sync element stands between the two persons, so its place can be checked after saving.
constexpr char kBook[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Folkroll><Remark>R</Remark><Person><FirstName>A</FirstName></Person>"
    "<Sync Server=\"s\" User=\"u\" AddressBook=\"b\" Token=\"t\"/>"
    "<Person><FirstName>B</FirstName></Person></Folkroll>\n";

// The values hold &, <, quotes and an empty card field, all of which must come back equal after
// saving and reopening.
SyncState SomeState() {
  SyncState state;
  state.account = {"https://dav.example/", "ann & bo", "https://dav.example/ann/book/"};
  state.token = "http://radicale.org/ns/sync/<1>";
  state.cards = {{"urn:uuid:1", "/ann/book/1.vcf", "\"e1\"", "0123456789abcdef"},
                 {"urn:uuid:2", "/ann/book/a b.vcf", "", "fedcba9876543210"}};
  return state;
}

TEST(SyncState, ABookWithoutOneHasNone) {
  test::TempFolder folder;
  test::WriteBytes(folder.File("book.xml"), "<Folkroll><Remark>R</Remark></Folkroll>");
  TXMLDocument document;
  document.SetFileName(folder.File("book.xml"));
  // A book without a Sync element gives an empty result, and reading it changes nothing.
  EXPECT_FALSE(ReadSyncState(GetFolkroll(document)));
  EXPECT_EQ(document.ChangeCount(), 0);
}

TEST(SyncState, IsReadBackAfterSavingAndReplacedInItsPlace) {
  test::TempFolder folder;
  const std::string file = folder.File("book.xml");
  test::WriteBytes(file, kBook);
  {
    TXMLDocument document;
    document.SetFileName(file);
    const IXMLFolkrollType book = GetFolkroll(document);
    EXPECT_EQ(ReadSyncState(book)->token, "t");
    WriteSyncState(book, SomeState());
    EXPECT_GT(document.ChangeCount(), 0);
    EXPECT_EQ(book.Person().Count(), 2);
    document.SaveToFile();
  }
  const std::string saved = test::ReadBytes(file);
  // "</Person>" is 9 characters long, so the new Sync must begin right after the first person,
  // where the old one stood, and appear only once.
  EXPECT_EQ(saved.find("<Sync"), saved.find("</Person>") + 9) << saved;
  EXPECT_EQ(saved.find("<Sync", saved.find("<Sync") + 1), std::string::npos) << saved;
  TXMLDocument document;
  document.SetFileName(file);
  const IXMLFolkrollType book = GetFolkroll(document);
  EXPECT_EQ(ReadSyncState(book), SomeState());
  EXPECT_EQ(book.Person().Items(1).FirstName(), "B");
}

}  // namespace
}  // namespace folkroll
