// The names of every person at once, as the person list reads them: the same texts the getters
// give, without changing the book, whether they come from the reader's walk or a walk of their
// own.
#include "book/person_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

struct NamesCase {
  const char* label;
  const char* person;  // the content of a Person element
  bool readable;
  const char* first;
  const char* middle;
  const char* last;
};

// Each case's book holds three persons and the case is always the middle one, at index 1, so both
// of its neighbours show whether the read kept its place around it.
class PersonNamesTest : public testing::TestWithParam<NamesCase> {
 protected:
  // Writes the book anew and opens it through document_; the returned root reads from that
  // document, so the fixture must outlive it.
  IXMLFolkrollType Open() {
    // The case stands between two plain persons, so that its neighbours show it read in place.
    test::WriteBytes(folder_.File("book.xml"),
                     std::string("<Folkroll><Person><FirstName>A</FirstName><Middle/>"
                                 "<LastName>Z</LastName></Person><Person>") +
                         GetParam().person +
                         "</Person><Person><FirstName>B</FirstName><Middle>m</Middle>"
                         "<LastName>Y</LastName></Person></Folkroll>");
    document_.SetFileName(folder_.File("book.xml"));
    return GetFolkroll(document_);
  }

  // Checks one field of each neighbour and all of the middle person; the size assertion returns
  // before any indexing when the list is not exactly three long.
  static void Expect(const std::vector<PersonNames>& names) {
    const NamesCase& c = GetParam();
    ASSERT_EQ(names.size(), 3U);
    EXPECT_TRUE(names[0].readable);
    EXPECT_EQ(names[0].lastName, "Z");
    EXPECT_EQ(names[2].middle, "m");
    // When readable is false, the expected first, middle and last names are the empty strings of
    // the case.
    EXPECT_EQ(names[1].readable, c.readable);
    EXPECT_EQ(names[1].firstName, c.first);
    EXPECT_EQ(names[1].middle, c.middle);
    EXPECT_EQ(names[1].lastName, c.last);
  }

  test::TempFolder folder_;
  TXMLDocument document_;
};

// The names are read twice: once on the untouched book, where the change count must stay zero, and
// once after SetRemark has changed the document.
TEST_P(PersonNamesTest, AsTheGettersReadThemRightAfterReadingAndLater) {
  const IXMLFolkrollType book = Open();
  Expect(ReadAllPersonNames(book));
  EXPECT_EQ(document_.ChangeCount(), 0);
  // Any change to the book: the names are read anew.
  book.SetRemark("changed");
  Expect(ReadAllPersonNames(book));

  // Only readable cases are held against the getters; for the others only the empty names of the
  // list are checked.
  const IXMLPersonType person = book.Person().Items(1);
  if (GetParam().readable) {
    EXPECT_EQ(person.FirstName(), GetParam().first);
    EXPECT_EQ(person.Middle(), GetParam().middle);
    EXPECT_EQ(person.LastName(), GetParam().last);
  }
}

// Each instance takes its case's label as its name. SecondFieldIgnored shows that only the first
// LastName counts, and AfterTheAddresses that the fields are found in any order after the
// addresses. MissingField, ElementInside, CData and CommentInside all expect an unreadable person
// with empty names.
INSTANTIATE_TEST_SUITE_P(
    Persons, PersonNamesTest,
    testing::Values(
        NamesCase{"Plain", "<FirstName>Ann</FirstName><Middle>Q</Middle><LastName>Smith</LastName>",
                  true, "Ann", "Q", "Smith"},
        NamesCase{"Empty", "<FirstName/><Middle></Middle><LastName>Lee</LastName>", true, "", "",
                  "Lee"},
        NamesCase{"Blank", "<FirstName> </FirstName><Middle/><LastName>Lee</LastName>", true, " ",
                  "", "Lee"},
        NamesCase{"Escaped", "<FirstName>&#xE9;</FirstName><Middle/><LastName>O&apos;Brien &amp; Co</LastName>",
                  true, "\xC3\xA9", "", "O'Brien & Co"},
        NamesCase{"Prefixed",
                  "<x:FirstName xmlns:x='urn:x'>Jo</x:FirstName><Middle/><LastName>Lee</LastName>",
                  true, "Jo", "", "Lee"},
        NamesCase{"SecondFieldIgnored",
                  "<FirstName>Al</FirstName><Middle/><LastName>A</LastName><LastName>B</LastName>",
                  true, "Al", "", "A"},
        NamesCase{"AfterTheAddresses",
                  "<Address AddrType='Home'><Town>X</Town></Address><LastName>Late</LastName>"
                  "<Middle>M</Middle><FirstName>F</FirstName>",
                  true, "F", "M", "Late"},
        NamesCase{"MissingField", "<FirstName>Ann</FirstName><LastName>Smith</LastName>", false, "",
                  "", ""},
        NamesCase{"ElementInside",
                  "<FirstName><b>x</b></FirstName><Middle/><LastName>Smith</LastName>", false, "", "",
                  ""},
        NamesCase{"CData", "<FirstName><![CDATA[Al]]></FirstName><Middle/><LastName>S</LastName>",
                  false, "", "", ""},
        NamesCase{"CommentInside", "<FirstName>A<!--c-->B</FirstName><Middle/><LastName>S</LastName>",
                  false, "", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace folkroll
