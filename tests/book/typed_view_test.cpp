// The typed view over a book: the orders in which fields are created, the text rules, the
// attribute, Modified and the binding of the root.
#include <gtest/gtest.h>

#include <string>

#include "book/book_error.h"
#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

using test::FailureText;

// Text counts as blank when it holds only NUL, space, tab, CR or LF. An empty string is blank too,
// since find_first_not_of then finds nothing. The explicit length 5 is needed because the literal
// starts with a NUL and would otherwise end there.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(std::string("\0 \t\r\n", 5)) == std::string::npos;
}

// Opening a book builds the person list from every person's names, in this order.
void BuildPersonList(const IXMLFolkrollType& book) {
  // Each read of a missing name creates it empty after the person's last child, so a person with
  // no names gets FirstName, Middle and LastName appended in this order.
  for (int i = 0; i < book.Person().Count(); ++i) {
    const auto person = book.Person().Items(i);
    person.FirstName();
    person.Middle();
    person.LastName();
  }
}

// Showing an address with blank fields left empty: the reads of the address sheet, in its order,
// each blank field written back right after it is read, an unreadable Modified set to today.
void ShowAddress(const IXMLFolkrollType& book, int personNo, const TDateTime& today) {
  // AddrType of every address is read first, which creates an empty attribute wherever one is
  // missing. The book's Remark comes next, and only then the sheet's fields.
  const auto person = book.Person().Items(personNo);
  const auto addresses = person.Address();
  for (int i = 0; i < addresses.Count(); ++i) addresses.Items(i).AddrType();
  book.Remark();
  // Only the first address of the person is shown; personNo picks the person, not the address.
  const auto address = addresses.Items(0);
  // The value is written back as "" only when the read value is blank, so " " becomes empty and a
  // filled field is left untouched. The read itself has already created the field if it was
  // missing.
  auto show = [](const std::string& value, auto write) {
    if (IsBlank(value)) write("");
  };
  // Street and Phone lines are only read, never written back, so blank lines in them stay as they
  // are.
  auto lines = [](const IXMLString_List& list) {
    for (int i = 0; i < list.Count(); ++i) list.Items(i);
  };
  show(address.Title(), [&](auto v) { address.SetTitle(v); });
  show(person.FirstName(), [&](auto v) { person.SetFirstName(v); });
  show(person.Middle(), [&](auto v) { person.SetMiddle(v); });
  show(person.LastName(), [&](auto v) { person.SetLastName(v); });
  show(person.Birthday(), [&](auto v) { person.SetBirthday(v); });
  show(address.Position(), [&](auto v) { address.SetPosition(v); });
  lines(address.Street());
  show(address.Town(), [&](auto v) { address.SetTown(v); });
  show(address.County(), [&](auto v) { address.SetCounty(v); });
  show(address.State(), [&](auto v) { address.SetState(v); });
  show(address.PostalCode(), [&](auto v) { address.SetPostalCode(v); });
  show(address.Country(), [&](auto v) { address.SetCountry(v); });
  lines(address.Phone());
  show(address.Fax(), [&](auto v) { address.SetFax(v); });
  show(address.Email(), [&](auto v) { address.SetEmail(v); });
  show(address.URL(), [&](auto v) { address.SetURL(v); });
  show(address.Comment(), [&](auto v) { address.SetComment(v); });
  // Modified throws BookError when its text is no date in the document's settings, which includes
  // an element the read has just created empty. Only then is today's date written in its place.
  try {
    address.Modified();
  } catch (const BookError&) {
    address.SetModified(today);
  }
}

class TypedViewTest : public testing::Test {
 protected:
  // A document over a book file holding text.
  IXMLFolkrollType Open(const std::string& text) {
    // The text is written to book.xml, document_ is pointed at it, and the typed view is bound to
    // its root. Setting the same file name again does not reread the file (see the rebind test),
    // so tests that open a second text first set the file name to "".
    test::WriteBytes(folder_.File("book.xml"), text);
    document_.SetFileName(folder_.File("book.xml"));
    return GetFolkroll(document_);
  }

  // The folder lives as long as the test, so every Open writes the same book.xml.
  test::TempFolder folder_;
  TXMLDocument document_;
};

TEST_F(TypedViewTest, OpeningAndShowingAHandWrittenPersonGrowsItsFieldsInTheStatedOrders) {
  // The fixture holds persons whose fields come in a hand-written order. Building the list and
  // showing person 1 appends the missing fields in the stated orders, and the saved bytes must
  // match the second fixture exactly.
  const auto book = Open(test::FixtureBytes("example_book.xml"));
  BuildPersonList(book);
  ShowAddress(book, 1, {2004, 2, 3});
  EXPECT_TRUE(document_.Modified());
  document_.SaveToFile();
  EXPECT_EQ(test::ReadBytes(folder_.File("book.xml")),
            test::FixtureBytes("example_book_saved.xml"));
  // Saving brings the change count back to zero.
  EXPECT_EQ(document_.ChangeCount(), 0);

  const auto vuri = book.Person().Items(0);
  // Values that were already present keep their text after the empty fields were added around
  // them.
  EXPECT_EQ(vuri.FirstName() + " " + vuri.LastName(), "Vuri Rire");
  const auto streets = vuri.Address().Items(0).Street();
  ASSERT_EQ(streets.Count(), 2);
  EXPECT_EQ(streets.Items(0), "12 Orchard Lane");
  EXPECT_EQ(streets.Items(1), "Flat 3");
  const auto dizez = book.Person().Items(1);
  EXPECT_EQ(dizez.FirstName() + " " + dizez.LastName(), "Dizez Ravi");
  EXPECT_EQ(dizez.Address().Items(0).Phone().Items(1), "555 0100");
}

TEST_F(TypedViewTest, ANewPersonGetsItsFieldsInTheEntryOrderAndAFurtherStreetGoesLast) {
  const auto book = Open("<Folkroll><Remark>Family and friends</Remark></Folkroll>");
  // Fields are appended in the order of the Set calls, so County follows State here and Modified
  // sits in the middle. With the default settings SetModified writes 11/27/2003.
  const auto person = book.Person().Add();
  person.SetFirstName("Vuri");
  person.SetMiddle("J.");
  person.SetLastName("Rire");
  person.SetBirthday("12 March");
  const auto address = person.Address().Add();
  address.SetAddrType("Home");
  address.Street().Add(" ");
  address.SetTown(" ");
  address.SetState(" ");
  address.SetCounty(" ");
  address.SetPostalCode(" ");
  address.Phone().Add(" ");
  address.SetEmail(" ");
  address.SetURL(" ");
  address.SetModified({2003, 11, 27});
  address.SetTitle(" ");
  address.SetPosition(" ");
  address.SetFax(" ");
  address.SetComment(" ");
  address.SetCountry(" ");
  // Edited on the address sheet, then given a second street line.
  address.Street().SetItems(0, "12 Orchard Lane");
  address.SetTown("Millbrook");
  address.SetPostalCode("40213");
  address.Phone().SetItems(0, "555 0142");
  address.SetComment("Prefers calls after six");
  // The second Street is appended after the last child, Country, not beside the first Street, as
  // the expected XML shows.
  address.Street().Add("Flat 3");

  EXPECT_EQ(person.XML(),
            "<Person><FirstName>Vuri</FirstName><Middle>J.</Middle><LastName>Rire</LastName>"
            "<Birthday>12 March</Birthday><Address AddrType=\"Home\"><Street>12 Orchard "
            "Lane</Street><Town>Millbrook</Town><State> </State><County> </County>"
            "<PostalCode>40213</PostalCode><Phone>555 0142</Phone><Email> </Email><URL> </URL>"
            "<Modified>11/27/2003</Modified><Title> </Title><Position> </Position><Fax> </Fax>"
            "<Comment>Prefers calls after six</Comment><Country> </Country><Street>Flat "
            "3</Street></Address></Person>");
}

TEST_F(TypedViewTest, AMissingFieldIsCreatedEmptyAfterTheLastChildWhenRead) {
  // A missing field goes after whatever the element already holds, so Address and Birthday stay
  // ahead of the created FirstName.
  const auto book = Open(
      "<Folkroll><Person><Address AddrType='Home'/><Birthday>1 May</Birthday></Person>"
      "<Person/></Folkroll>");
  const auto person = book.Person().Items(0);
  EXPECT_EQ(person.FirstName(), "");
  // Remark is missing from the root, so this read creates it after both Person elements.
  EXPECT_EQ(book.Remark(), "");
  EXPECT_EQ(person.XML(),
            "<Person><Address AddrType=\"Home\"/><Birthday>1 May</Birthday><FirstName/></Person>");
  // The last 20 characters are "<Remark/>" (9) followed by "</Folkroll>" (11).
  EXPECT_EQ(book.XML().substr(book.XML().size() - 20), "<Remark/></Folkroll>");
  // The creating reads alone mark the document modified.
  EXPECT_TRUE(document_.Modified());
}

TEST_F(TypedViewTest, OnlyTheFirstFieldOfItsNameIsUsedAndAPrefixedNameMatches) {
  // A field is the first child whose name, with any prefix dropped, equals the field name exactly.
  // x:Town matches, the later Town is never reached, and town does not match because case counts.
  const auto book = Open(
      "<Folkroll><Person><Address><x:Town>One</x:Town><Town>Two</Town><town>three</town>"
      "</Address></Person></Folkroll>");
  const auto address = book.Person().Items(0).Address().Items(0);
  EXPECT_EQ(address.Town(), "One");
  // The write goes to the same x:Town element the read found.
  address.SetTown("Uno");
  address.County();
  EXPECT_EQ(address.XML(),
            "<Address><x:Town>Uno</x:Town><Town>Two</Town><town>three</town><County/></Address>");
  // The missing AddrType attribute is created empty by the read.
  EXPECT_EQ(address.AddrType(), "");
  EXPECT_EQ(address.XML(),
            "<Address AddrType=\"\"><x:Town>Uno</x:Town><Town>Two</Town><town>three</town>"
            "<County/></Address>");
}

TEST_F(TypedViewTest, AFieldHoldingAnythingButOneTextNodeCannotBeReadOrWritten) {
  // The contents are a child element, a comment, a CDATA section, text split by a comment, a
  // processing instruction, and text with an element. Each one makes both the read and the write
  // fail with the same message.
  const char* contents[] = {"<b/>",          "<!--note-->", "<![CDATA[x]]>",
                            "a<!--note-->b", "<?pi x?>",    "a<b/>"};
  for (const char* content : contents) {
    const auto book = Open(std::string("<Folkroll><Person><Address><Town>") + content +
                           "</Town></Address></Person></Folkroll>");
    const auto address = book.Person().Items(0).Address().Items(0);
    const std::string before = book.XML();
    const int changes = document_.ChangeCount();
    EXPECT_EQ(FailureText([&] { address.Town(); }), "Element does not contain a single text node")
        << content;
    EXPECT_EQ(FailureText([&] { address.SetTown("x"); }),
              "Element does not contain a single text node")
        << content;
    // A refused read or write leaves the tree and the change count as they were.
    EXPECT_EQ(book.XML(), before) << content;
    EXPECT_EQ(document_.ChangeCount(), changes) << content;
    // Clearing the file name makes the next Open's SetFileName a change, so the next text is read
    // from disk.
    document_.SetFileName("");
  }
}

TEST_F(TypedViewTest, SpecialCharactersAreEscapedAndReadBackUnchanged) {
  const auto book = Open("<Folkroll/>");
  // The saved file must hold the ampersand and angle brackets as entities. A fresh open of that
  // file must give back the original text, both quote kinds included.
  book.SetRemark("Tom & Jerry <friends> \"quoted\" 'single'");
  document_.SaveToFile();
  document_.SetFileName("");
  EXPECT_NE(test::ReadBytes(folder_.File("book.xml")).find("Tom &amp; Jerry &lt;friends&gt;"),
            std::string::npos);
  EXPECT_EQ(Open(test::ReadBytes(folder_.File("book.xml"))).Remark(),
            "Tom & Jerry <friends> \"quoted\" 'single'");
}

TEST_F(TypedViewTest, TheBlankPlaceholderSurvivesSavingAndReading) {
  // Remark holds no fields, so its single space is its text. Person holds only layout whitespace,
  // which is dropped.
  const auto book = Open("<Folkroll>\n  <Remark> </Remark>\n  <Person>\n  </Person>\n</Folkroll>");
  EXPECT_EQ(book.Remark(), " ");
  // Whitespace alone in an element that holds fields is layout, not text.
  EXPECT_EQ(book.Person().Items(0).XML(), "<Person/>");
  // Two spaces written to a new field survive saving and rereading instead of being trimmed away.
  book.Person().Items(0).SetFirstName("  ");
  document_.SaveToFile();
  document_.SetFileName("");
  const auto reread = Open(test::ReadBytes(folder_.File("book.xml")));
  EXPECT_EQ(reread.Remark(), " ");
  EXPECT_EQ(reread.Person().Items(0).FirstName(), "  ");
}

TEST_F(TypedViewTest, AddrTypeIsCreatedEmptyWhenReadAndSetWhenWritten) {
  // Reading an existing attribute changes nothing, while reading a missing one creates it empty
  // and marks the document modified.
  const auto book =
      Open("<Folkroll><Person><Address/><Address AddrType='Work'/></Person></Folkroll>");
  const auto addresses = book.Person().Items(0).Address();
  EXPECT_EQ(addresses.Items(1).AddrType(), "Work");
  EXPECT_FALSE(document_.Modified());
  EXPECT_EQ(addresses.Items(0).AddrType(), "");
  EXPECT_TRUE(document_.Modified());
  addresses.Items(0).SetAddrType("Home");
  EXPECT_EQ(addresses.Items(0).XML(), "<Address AddrType=\"Home\"/>");
}

TEST_F(TypedViewTest, ModifiedIsReadAndWrittenInTheDocumentsRegionalFormat) {
  // The date text follows the settings the document has at each call. With dd.MM.yyyy, 2004-03-07
  // is written 07.03.2004, day and month padded to two digits.
  RegionalSettings german;
  german.shortDatePattern = "dd.MM.yyyy";
  german.dateSeparator = ".";
  document_.SetSettings(german);
  const auto book = Open(
      "<Folkroll><Person><Address><Modified>27.11.2003</Modified></Address></Person>"
      "</Folkroll>");
  const auto address = book.Person().Items(0).Address().Items(0);
  EXPECT_EQ(address.Modified(), (TDateTime{2003, 11, 27}));
  address.SetModified({2004, 3, 7});
  EXPECT_EQ(address.XML(), "<Address><Modified>07.03.2004</Modified></Address>");

  // Back under the default settings the stored text no longer parses, and the message quotes it.
  // Writing again uses the default format, after which the read succeeds.
  document_.SetSettings(RegionalSettings{});
  EXPECT_EQ(FailureText([&] { address.Modified(); }), "'07.03.2004' is not a valid date and time");
  address.SetModified({2004, 3, 7});
  EXPECT_EQ(address.Modified(), (TDateTime{2004, 3, 7}));
}

TEST_F(TypedViewTest, AnEmptyModifiedCannotBeRead) {
  // The failed read still leaves an empty Modified element behind.
  const auto book = Open("<Folkroll><Person><Address/></Person></Folkroll>");
  const auto address = book.Person().Items(0).Address().Items(0);
  EXPECT_EQ(FailureText([&] { address.Modified(); }), "'' is not a valid date and time");
  EXPECT_EQ(address.XML(), "<Address><Modified/></Address>");
}

TEST_F(TypedViewTest, GetFolkrollRebindsTheOpenTreeWithoutReadingTheFileAgain) {
  // Setting the same file name again keeps the open tree. The new disk contents are not read, the
  // unsaved Remark stays, and the one change from SetRemark is still counted.
  const auto book = Open("<Folkroll><Remark>Old</Remark></Folkroll>");
  book.SetRemark("Unsaved");
  test::WriteBytes(folder_.File("book.xml"),
                   "<Folkroll><Remark>Changed on disk</Remark></Folkroll>");
  document_.SetFileName(folder_.File("book.xml"));
  const auto again = GetFolkroll(document_);
  EXPECT_TRUE(again.IsSameNode(book));
  EXPECT_EQ(again.Remark(), "Unsaved");
  EXPECT_EQ(document_.ChangeCount(), 1);
}

TEST_F(TypedViewTest, GetFolkrollCreatesTheRootOfAnEmptyDocument) {
  // A document with no file gets an active tree with a created Folkroll root. This counts as a
  // modification, and ReadFromFile stays false.
  TXMLDocument empty;
  const auto book = GetFolkroll(empty);
  EXPECT_TRUE(empty.Active());
  EXPECT_FALSE(empty.ReadFromFile());
  EXPECT_EQ(book.Person().Count(), 0);
  EXPECT_EQ(book.XML(), "<Folkroll/>");
  EXPECT_TRUE(empty.Modified());
}

TEST_F(TypedViewTest, TheRootIsTheLastElementAndMustBeNamedFolkroll) {
  // The root is taken as the last element, past the declaration and comments, and a prefixed
  // Folkroll is accepted under its full name.
  EXPECT_EQ(Open("<?xml version='1.0'?><!--a book--><x:Folkroll/><!--end-->").NodeName(),
            "x:Folkroll");
  document_.SetFileName("");
  // A root of any other name is refused, and the document stays active after the refusal.
  EXPECT_EQ(FailureText([&] { Open("<Addressbook><Person/></Addressbook>"); }),
            "Interface not supported");
  EXPECT_TRUE(document_.Active());
  // The name check is case-sensitive.
  EXPECT_EQ(FailureText([&] { Open("<folkroll/>"); }), "Interface not supported");
}

TEST_F(TypedViewTest, AWrapperOutlivesItsClosedDocumentAndChangesReachNoFile) {
  const std::string text = "<Folkroll><Remark>Kept</Remark></Folkroll>";
  // The wrapper stays usable after its document goes out of scope. Edits still read back, but the
  // file keeps its original bytes.
  IXMLFolkrollType book;
  {
    TXMLDocument document;
    test::WriteBytes(folder_.File("book.xml"), text);
    document.SetFileName(folder_.File("book.xml"));
    book = GetFolkroll(document);
  }
  book.SetRemark("Lost");
  book.Person().Add().SetFirstName("Nobody");
  EXPECT_EQ(book.Remark(), "Lost");
  EXPECT_EQ(test::ReadBytes(folder_.File("book.xml")), text);
}

TEST_F(TypedViewTest, TextOfAnElementFollowsTheFieldRules) {
  // Nodes(i) gives the Street element itself, and its Text and SetText keep the field rules. An
  // empty element reads "", a set text reads back through Items, and the root, which holds
  // elements, cannot be read as text.
  const auto book = Open(
      "<Folkroll><Person><Address><Street/><Street>Lane</Street></Address>"
      "</Person></Folkroll>");
  const auto street = book.Person().Items(0).Address().Items(0).Street();
  EXPECT_EQ(street.Nodes(0).Text(), "");
  EXPECT_EQ(street.Nodes(1).NodeName(), "Street");
  street.Nodes(0).SetText("Road");
  EXPECT_EQ(street.Items(0), "Road");
  EXPECT_EQ(FailureText([&] { book.Text(); }), "Element does not contain a single text node");
}

}  // namespace
}  // namespace folkroll
