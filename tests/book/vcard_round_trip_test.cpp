// Round trips: a book through vCards into a new book gives back every person, and a card through a
// book gives back every property.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bench/book_generator.h"
#include "book/folkroll_types.h"
#include "book/vcard_book.h"
#include "book/vcard_mapping.h"
#include "book/vcard_reader.h"
#include "book/vcard_writer.h"
#include "book/xml_document.h"
#include "book_test_support.h"
#include "tests/support/case_name.h"

namespace folkroll {
namespace {

// Every import in this file gets this same day, so two imports in one test cannot differ by the
// date passed to them.
const TDateTime kToday{2024, 5, 17};

// A person as a card can carry it: blank values empty, blank lines left out.
PersonRecord Carried(PersonRecord person) {
  // Text that IsBlankText judges blank becomes the empty string, which is how an imported person
  // is expected to hold a value the card left empty.
  auto clean = [](std::string& value) {
    if (IsBlankText(value)) value.clear();
  };
  // Blank streets and phones are dropped rather than emptied, so streets {"Lane", " "} are
  // expected back as {"Lane"}.
  auto cleanLines = [](std::vector<std::string>& lines) {
    std::erase_if(lines, [](const std::string& line) { return IsBlankText(line); });
  };
  // Only these name fields and the birthday are cleaned; every other person field is expected back
  // exactly as it was read.
  for (std::string* value : {&person.firstName, &person.middle, &person.lastName, &person.birthday})
    clean(*value);
  // Each address gets its single-valued fields cleaned and its two line lists pruned.
  for (AddressRecord& a : person.addresses) {
    for (std::string* value : {&a.town, &a.state, &a.county, &a.postalCode, &a.country, &a.fax,
                               &a.email, &a.url, &a.title, &a.position, &a.comment, &a.modified})
      clean(*value);
    cleanLines(a.streets);
    cleanLines(a.phones);
  }
  return person;
}

// Exports the whole book in the given version into one string through a StringSink, so two exports
// can be compared as text.
std::string Export(const IXMLFolkrollType& book, VCardVersion version) {
  std::string text;
  detail::StringSink sink(text);
  WriteBookVCards(book, version, sink);
  return text;
}

// Each TEST_P below runs once per vCard version listed in the instantiation.
class GeneratedBook : public ::testing::TestWithParam<VCardVersion> {};

TEST_P(GeneratedBook, ComesBackWholeThroughVCards) {
  // The generated book is written to a temporary file and opened by name, so it is read the way a
  // stored book would be.
  test::TempFolder folder;
  test::WriteBytes(folder.File("book.xml"), bench::GenerateBook(1500, 14));
  TXMLDocument original;
  original.SetFileName(folder.File("book.xml"));
  const IXMLFolkrollType book = GetFolkroll(original);
  // The first call gives each of the 1500 generated persons a UID; the second finds nothing left
  // to give and returns 0.
  EXPECT_EQ(GiveUIDs(book), 1500);
  EXPECT_EQ(GiveUIDs(book), 0) << "a UID once given stays";
  const std::string text = Export(book, GetParam());

  // The copy has no file name, so the import fills an empty in-memory book.
  TXMLDocument copy;
  const IXMLFolkrollType imported = GetFolkroll(copy);
  // Every card must be counted in the first field and none in the second, since the fresh book
  // holds no person with a matching UID.
  EXPECT_EQ(ImportVCards(imported, text, kToday), (VCardImportCounts{1500, 0}));
  ASSERT_EQ(imported.Person().Count(), 1500);
  // Persons are compared by position, so the import must keep the export's order; the expected
  // side is the original reduced by Carried to what a card can hold.
  for (int i = 0; i < 1500; ++i) {
    const PersonRecord expected = Carried(ReadPersonRecord(book.Person().Items(i)));
    ASSERT_EQ(ReadPersonRecord(imported.Person().Items(i)), expected) << "person " << i;
  }
  // Written again, the imported book gives the very same file: nothing was lost or added.
  EXPECT_EQ(Export(imported, GetParam()), text);
  // And importing it once more only updates.
  EXPECT_EQ(ImportVCards(imported, text, kToday), (VCardImportCounts{0, 1500}));
  // After re-importing over existing persons, the export is unchanged again, so updating a person
  // from its own card alters nothing.
  EXPECT_EQ(Export(imported, GetParam()), text);
}

INSTANTIATE_TEST_SUITE_P(Versions, GeneratedBook,
                         ::testing::Values(VCardVersion::k40, VCardVersion::k30),
                         [](const ::testing::TestParamInfo<VCardVersion>& info) {
                           // Case names become Four and Three for the two versions.
                           return info.param == VCardVersion::k40 ? "Four" : "Three";
                         });

// Every property with its value, as the independent comparison of two cards.
std::vector<std::pair<std::string, std::string>> Values(const VCard& card) {
  // Only names and values are compared, with duplicates kept and groups and parameters ignored;
  // sorting removes property order from the comparison.
  std::vector<std::pair<std::string, std::string>> values;
  for (const VCardProperty& property : card.properties)
    values.emplace_back(property.name, property.value);
  std::sort(values.begin(), values.end());
  return values;
}

TEST(VCardThroughBook, KeepsEveryPropertyWithItsValue) {
  // One card exercising groups shared by several properties, escaped commas and newlines, a quoted
  // parameter holding ';', a data-URI photo and custom X- properties.
  const std::string text =
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "UID:urn:uuid:0b5e3d4a-62a1-4d1b-9a11-5a1e2f3b4c5d\r\n"
      "FN:Dr. Ann B. Lee\r\n"
      "N:Lee;Ann;B.;Dr.;\r\n"
      "NICKNAME:Annie,Lee\r\n"
      "ORG:Example\\, Inc.;Research\r\n"
      "CATEGORIES:friends,rowing\r\n"
      "PHOTO:data:image/png;base64,iVBORw0KGgo=\r\n"
      "BDAY:19850412\r\n"
      "X-SPOUSE;X-NOTE=\"a;b\":Bo\r\n"
      "REV:20240102T030405Z\r\n"
      "item1.ADR;TYPE=home:;;12 Orchard Lane,Flat 3;Millbrook;;40213;Sweden\r\n"
      "item1.TEL;TYPE=home:555 0142\r\n"
      "item1.TEL;TYPE=home,fax:555 0143\r\n"
      "item1.EMAIL;TYPE=home:ann@example.org\r\n"
      "item1.NOTE:two\\nlines\\, one comma\r\n"
      "item1.REV:20031127T000000\r\n"
      "item1.X-FOLKROLL-COUNTY:Kent\r\n"
      "item2.TEL:555 0199\r\n"
      "item2.ROLE:Cox\r\n"
      "item2.TITLE:Captain\r\n"
      "item2.URL:https://example.org/~ann\r\n"
      "item2.X-ABLabel:Rowing club\r\n"
      "item2.REV:20031127T101500\r\n"
      "END:VCARD\r\n";
  TXMLDocument document;
  const IXMLFolkrollType book = GetFolkroll(document);
  ImportVCards(book, text, kToday);
  // The card is rebuilt from the person the import stored, not from the text, so anything the book
  // drops shows up as a missing pair.
  const VCard back = CardOfBookPerson(book.Person().Items(0));
  // Comparing the read card rather than raw text keeps folding, escaping and property order out of
  // the comparison.
  EXPECT_EQ(Values(back), Values(ReadVCardList(text).at(0)));
}

struct OddCard {
  const char* name;
  const char* lines;  // between VERSION and END
};

class CardThroughBookTwice : public ::testing::TestWithParam<OddCard> {};

// A file exported once comes back byte for byte when imported and exported again, also from cards
// whose addresses give more than the address can hold.
TEST_P(CardThroughBookTwice, ExportsTheSameBytes) {
  // Each pass uses a fresh in-memory document, so nothing from the first import can leak into the
  // second.
  auto importAndExport = [](const std::string& text) {
    TXMLDocument document;
    const IXMLFolkrollType book = GetFolkroll(document);
    ImportVCards(book, text, kToday);
    return Export(book, VCardVersion::k40);
  };
  // Each case only supplies the odd lines; they are wrapped in a minimal 4.0 card whose FN is "A".
  const std::string once = importAndExport(std::string("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\n") +
                                           GetParam().lines + "END:VCARD\r\n");
  // The first export may differ from its input, but the second must match it byte for byte, which
  // shows that the book keeps everything the first export wrote.
  EXPECT_EQ(importAndExport(once), once);
}

// The cases cover more emails and labels than one group holds, an empty address ahead of a full
// one, two home addresses, a lone CR inside a street, an escaped newline in a UID, and numbers
// that repeat a tel: prefix in varying case.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardThroughBookTwice,
    ::testing::Values(OddCard{"SecondEmailAndLabelOfAGroup",
                              "ADR;TYPE=home:;;Main St;;;;\r\nitem1.TEL:555\r\n"
                              "item1.EMAIL:a@example.org\r\nitem1.EMAIL:b@example.org\r\n"
                              "item1.X-ABLabel:Boat\r\nitem1.X-ABLabel:Car\r\n"},
                      OddCard{
                          "BlankAddressBeforeAFullOne",
                          "ADR;HOME:\r\nADR;HOME:;;Main St;;;;\r\nREV:\r\nNOTE: \r\nNOTE: \r\n"},
                      OddCard{"SecondAddressOfAType",
                              "item1.ADR;TYPE=home:;;One;;;;\r\nADR;TYPE=home:;;Two;;;;\r\n"},
                      OddCard{"StreetWithACarriageReturn", "ADR;TYPE=work:;;Suite 2\r630,Lane\r\n"},
                      OddCard{"UidWithALineBreak", "UID:a\\nb\r\n"},
                      OddCard{"NumbersThatStartWithTheTelScheme",
                              "TEL;VALUE=uri;TYPE=home:tel:tel:555\r\n"
                              "TEL;TYPE=home,fax:TEL:TEL:556\r\nTEL;TYPE=work:Tel:557\r\n"}),
    test::CaseName());

}  // namespace
}  // namespace folkroll
