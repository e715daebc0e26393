// The document component: opening, closing, the automatic save and the count of changes.
#include "book/xml_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "book/folkroll_types.h"
#include "book_test_support.h"
#include "tests/support/case_name.h"

namespace folkroll {
namespace {

namespace fs = std::filesystem;
using test::FailureText;

// Indented on purpose: any save rewrites it without the indentation.
constexpr const char* kBook =
    "<Folkroll>\n"
    "  <Remark>Title</Remark>\n"
    "  <Person>\n"
    "    <FirstName>Ann</FirstName>\n"
    "    <Address AddrType=\"Home\">\n"
    "      <Street>Lane</Street>\n"
    "      <Town/>\n"
    "    </Address>\n"
    "  </Person>\n"
    "</Folkroll>\n";

// Before every test, the fixture writes the indented kBook into its own temporary folder, so each
// test starts from the same file.
class XmlDocumentTest : public testing::Test {
 protected:
  XmlDocumentTest() { test::WriteBytes(BookFile(), kBook); }
  std::string BookFile() const { return folder_.File("book.xml"); }
  std::string OnDisk() const { return test::ReadBytes(BookFile()); }

  // Every file a test creates, including book.xml, is made inside this folder.
  test::TempFolder folder_;
};

TEST_F(XmlDocumentTest, OpensTheFileItIsNamedAfter) {
  TXMLDocument document;
  // A new document is inactive, and naming a file alone does not open it; Open does.
  EXPECT_FALSE(document.Active());
  document.SetFileName(BookFile());
  EXPECT_FALSE(document.Active());
  document.Open();
  EXPECT_TRUE(document.Active());
  EXPECT_TRUE(document.ReadFromFile());
  // Opening and reading the file count as no change.
  EXPECT_EQ(document.ChangeCount(), 0);
  EXPECT_EQ(GetFolkroll(document).Remark(), "Title");
}

TEST_F(XmlDocumentTest, AChangedBookIsSavedWhenAnotherIsNamed) {
  TXMLDocument document;
  document.SetFileName(BookFile());
  // GetFolkroll works on the named file without an explicit Open, and setting the remark counts as
  // a change.
  GetFolkroll(document).SetRemark("New title");
  // Naming another file first saves the changed book under the old name and leaves the document
  // closed; the new file is not created.
  document.SetFileName(folder_.File("other.xml"));
  EXPECT_FALSE(document.Active());
  // The saved form drops all indentation and ends with a single newline.
  EXPECT_EQ(OnDisk(),
            "<Folkroll><Remark>New title</Remark><Person><FirstName>Ann</FirstName><Address "
            "AddrType=\"Home\"><Street>Lane</Street><Town/></Address></Person></Folkroll>\n");
  EXPECT_FALSE(fs::exists(folder_.File("other.xml")));
}

TEST_F(XmlDocumentTest, AChangedBookIsSavedWhenTheDocumentIsDestroyed) {
  {
    TXMLDocument document;
    document.SetFileName(BookFile());
    // Reading the missing Middle adds an empty element after Address, which counts as a change, so
    // destroying the document saves it.
    GetFolkroll(document).Person().Items(0).Middle();
  }
  EXPECT_NE(OnDisk().find("<FirstName>Ann</FirstName><Address AddrType=\"Home\"><Street>Lane"
                          "</Street><Town/></Address><Middle/></Person>"),
            std::string::npos);
}

// Reads of present fields, including the empty Town, are no change, so neither renaming nor
// destruction writes, and the file keeps its indentation.
TEST_F(XmlDocumentTest, AnUnchangedBookIsNotWritten) {
  {
    TXMLDocument document;
    document.SetFileName(BookFile());
    const auto book = GetFolkroll(document);
    book.Remark();
    book.Person().Items(0).FirstName();
    book.Person().Items(0).Address().Items(0).Town();
    EXPECT_FALSE(document.Modified());
    document.SetFileName(folder_.File("other.xml"));
  }
  EXPECT_EQ(OnDisk(), kBook);
}

TEST_F(XmlDocumentTest, ABookWithoutFileIsNeverSaved) {
  const fs::path before = fs::current_path();
  // The working folder is switched to the temp folder, so a save under an empty name would appear
  // there as a stray file.
  fs::current_path(folder_.Path());
  {
    TXMLDocument document;
    GetFolkroll(document).SetRemark("Nowhere");
    EXPECT_TRUE(document.Modified());
    // An explicit save without a file name fails with this message instead of writing anywhere.
    EXPECT_EQ(FailureText([&] { document.SaveToFile(); }),
              "Cannot save a book that has no file name");
    // Close drops the unsaved change without failing, and the later change on the closed document
    // must not be written either.
    document.Close();
    EXPECT_FALSE(document.Active());
    GetFolkroll(document).SetRemark("Still nowhere");
  }
  fs::current_path(before);
  // Only book.xml may exist in the folder afterwards.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
}

TEST_F(XmlDocumentTest, AFailingAutomaticSaveIsPassedOnByCloseAndTheBookStaysOpen) {
  TXMLDocument document;
  document.SetFileName(BookFile());
  GetFolkroll(document).SetRemark("Unsaved");
  // Putting a folder where the book file was makes any save to that name fail.
  fs::remove(BookFile());
  fs::create_directory(BookFile());

  // Close passes the save failure on, and the document stays open and modified, so the change is
  // not lost.
  EXPECT_EQ(FailureText([&] { document.Close(); }),
            "Cannot save file " + BookFile() + ": Is a directory");
  EXPECT_TRUE(document.Active());
  EXPECT_TRUE(document.Modified());
  // Renaming fails the same way and keeps the old file name.
  EXPECT_EQ(FailureText([&] { document.SetFileName(folder_.File("other.xml")); }),
            "Cannot save file " + BookFile() + ": Is a directory");
  EXPECT_EQ(document.FileName(), BookFile());
  EXPECT_EQ(GetFolkroll(document).Remark(), "Unsaved");
  // The destructor swallows the same failure.
}

TEST_F(XmlDocumentTest, TheSameFileNameKeepsTheOpenTree) {
  TXMLDocument document;
  document.SetFileName(BookFile());
  GetFolkroll(document).SetRemark("Unsaved");
  // Naming the same file again keeps the unsaved tree in memory and writes nothing.
  document.SetFileName(BookFile());
  EXPECT_TRUE(document.Active());
  EXPECT_EQ(GetFolkroll(document).Remark(), "Unsaved");
  EXPECT_EQ(OnDisk(), kBook);
}

TEST_F(XmlDocumentTest, SavingResetsTheChangeCountAndNeedsAnOpenDocument) {
  TXMLDocument document;
  // Saving needs an active document: it fails before any file is named and again after Close.
  EXPECT_EQ(FailureText([&] { document.SaveToFile(); }), "No active document");
  document.SetFileName(BookFile());
  GetFolkroll(document).SetRemark("Saved");
  document.SaveToFile();
  // A successful save resets the change count to 0.
  EXPECT_EQ(document.ChangeCount(), 0);
  EXPECT_NE(OnDisk().find("<Remark>Saved</Remark>"), std::string::npos);
  document.Close();
  EXPECT_EQ(FailureText([&] { document.SaveToFile(); }), "No active document");
}

// One case: an action on the book and on its first address, and whether that action must mark the
// document modified.
struct ChangeCase {
  const char* name;
  std::function<void(const IXMLFolkrollType& book, const IXMLAddressType& address)> action;
  bool changes;
};

// Reuses the fixture, so every case starts from kBook, which has one person with one address and
// no phones.
class ChangeCountTest : public XmlDocumentTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeCountTest, CountsEveryChangeThroughTheTypedView) {
  TXMLDocument document;
  document.SetFileName(BookFile());
  const auto book = GetFolkroll(document);
  const auto address = book.Person().Items(0).Address().Items(0);
  GetParam().action(book, address);
  EXPECT_EQ(document.Modified(), GetParam().changes);
}

// Reads of present data, counts, node access and clearing the already empty phone list are no
// change. Reading a missing field creates it and counts. Any write counts, even one that stores an
// equal value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeCountTest,
    testing::Values(
        ChangeCase{"ReadExistingField", [](auto& book, auto&) { book.Remark(); }, false},
        ChangeCase{"ReadEmptyElement", [](auto&, auto& address) { address.Town(); }, false},
        ChangeCase{"ReadExistingAttribute", [](auto&, auto& address) { address.AddrType(); },
                   false},
        ChangeCase{"ReadLines", [](auto&, auto& address) { address.Street().Items(0); }, false},
        ChangeCase{"CountAndNodes", [](auto& book, auto&) { book.Person().Nodes(0).XML(); }, false},
        ChangeCase{"ClearEmptyList", [](auto&, auto& address) { address.Phone().Clear(); }, false},
        ChangeCase{"ReadMissingField", [](auto&, auto& address) { address.Email(); }, true},
        ChangeCase{"WriteEqualText", [](auto& book, auto&) { book.SetRemark("Title"); }, true},
        ChangeCase{"WriteEqualLine",
                   [](auto&, auto& address) { address.Street().SetItems(0, "Lane"); }, true},
        ChangeCase{"SetEqualAttribute", [](auto&, auto& address) { address.SetAddrType("Home"); },
                   true},
        ChangeCase{"AddPerson", [](auto& book, auto&) { book.Person().Add(); }, true},
        ChangeCase{"InsertAddress",
                   [](auto& book, auto&) { book.Person().Items(0).Address().Insert(0); }, true},
        ChangeCase{"DeleteLine", [](auto&, auto& address) { address.Street().Delete(0); }, true},
        ChangeCase{"ClearPersons", [](auto& book, auto&) { book.Person().Clear(); }, true}),
    test::CaseName());

TEST_F(XmlDocumentTest, ChangesThroughARemovedElementDoNotCount) {
  TXMLDocument document;
  document.SetFileName(BookFile());
  const auto book = GetFolkroll(document);
  const auto person = book.Person().Items(0);
  // Once deleted and saved, the held person refers to an element outside the tree; writes through
  // it still read back but mark nothing modified.
  book.Person().Delete(0);
  document.SaveToFile();
  person.SetFirstName("Gone");
  person.Address().Items(0).SetTown("Nowhere");
  EXPECT_EQ(person.FirstName(), "Gone");
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(book.Person().Count(), 0);
}

}  // namespace
}  // namespace folkroll
