// Cards shaped as common programs write them, each read into a person field by field; and a file
// with a fault changes nothing.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "book/detail/book_writer.h"
#include "book/folkroll_types.h"
#include "book/vcard_book.h"
#include "book/vcard_mapping.h"
#include "book/vcard_reader.h"
#include "book/xml_document.h"
#include "book/xml_text.h"
#include "book_test_support.h"
#include "tests/support/case_name.h"

namespace folkroll {
namespace {

// Import stamps this date as Modified when a card has no revision. Under kSettings it reads
// 5/17/2024, which Address puts into every expected address.
const TDateTime kToday{2024, 5, 17};
const RegionalSettings kSettings;  // M/d/yyyy

// One card text as a program writes it, and the person record it must import to; name labels the
// case.
struct Shaped {
  const char* name;
  std::string card;
  PersonRecord person;
};

// Gives an expected address of the given type, carrying the import date as its Modified.
AddressRecord Address(std::string type) {
  AddressRecord address;
  address.type = std::move(type);
  address.modified = "5/17/2024";
  return address;
}

// Properties without a field of their own are kept as lines joined by "\n". These include the N
// with its suffix and an FN that gains a parameter the card lacks. Phone URIs lose their tel:
// prefix, and TYPE work or home chooses the address.
Shaped FourPointOhLikeTheStandard() {
  PersonRecord person;
  person.firstName = "Vuri";
  person.lastName = "Rire";
  person.birthday = "--0203";
  AddressRecord work = Address("Work");
  work.streets = {"Suite D2-630", "2875 Orchard Lane"};
  work.town = "Millbrook";
  work.state = "QC";
  work.postalCode = "G1V 2M2";
  work.country = "Canada";
  work.phones = {"+1-418-555-0142;ext=102", "+1-418-555-0143"};
  work.email = "vuri.rire@example.org";
  AddressRecord home = Address("Home");
  home.url = "http://vuri.example.org";
  person.addresses = {work, home};
  person.kept =
      "GENDER:M\n"
      "LANG;PREF=1:fr\n"
      "N:Rire;Vuri;;;ing. jr,M.Sc.\n"
      "FN;X-FOLKROLL-NAMES=\"Vuri Rire ing. jr,M.Sc.\":Vuri Rire";
  return {"FourPointOhLikeTheStandard",
          "BEGIN:VCARD\r\n"
          "VERSION:4.0\r\n"
          "FN:Vuri Rire\r\n"
          "N:Rire;Vuri;;;ing. jr,M.Sc.\r\n"
          "BDAY:--0203\r\n"
          "GENDER:M\r\n"
          "LANG;PREF=1:fr\r\n"
          "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-418-555-0142;ext=102\r\n"
          "TEL;VALUE=uri;TYPE=\"work,cell,voice\":tel:+1-418-555-0143\r\n"
          "EMAIL;TYPE=work:vuri.rire@example.org\r\n"
          "ADR;TYPE=work:;Suite D2-630;2875 Orchard Lane;Millbrook;QC;G1V 2M2;Canada\r\n"
          "URL;TYPE=home:http://vuri.example.org\r\n"
          "END:VCARD\r\n",
          person};
}

// A group's X-ABLabel names its address: the wrapped _$!<Other>!$_ form gives Other, and a plain
// label is used as written. Addresses follow the order of the card's properties, and the card's
// UID is kept.
Shaped ThreePointOhWithItemLabels() {
  PersonRecord person;
  person.firstName = "Dizez";
  person.lastName = "Ravi";
  AddressRecord other = Address("Other");
  other.email = "dizez@example.org";
  AddressRecord boat = Address("Boat");
  boat.phones = {"555 0199"};
  AddressRecord home = Address("Home");
  home.phones = {"555 0100"};
  person.addresses = {other, boat, home};
  person.uid = "3c2b-11";
  person.kept = "ORG:Lindvik Rowing Club;";
  return {"ThreePointOhWithItemLabels",
          "BEGIN:VCARD\r\n"
          "VERSION:3.0\r\n"
          "N:Ravi;Dizez;;;\r\n"
          "FN:Dizez Ravi\r\n"
          "ORG:Lindvik Rowing Club;\r\n"
          "item1.EMAIL;type=INTERNET;type=pref:dizez@example.org\r\n"
          "item1.X-ABLabel:_$!<Other>!$_\r\n"
          "item2.TEL;type=CELL:555 0199\r\n"
          "item2.X-ABLabel:Boat\r\n"
          "TEL;TYPE=HOME,VOICE:555 0100\r\n"
          "UID:3c2b-11\r\n"
          "END:VCARD\r\n",
          person};
}

// The values come quoted-printable in a single-byte charset, and a soft break at a line end
// continues the value on the next line. The encoded line break inside the street splits it into
// two street lines.
Shaped TwoPointOneQuotedPrintable() {
  PersonRecord person;
  person.firstName = "Jürgen";
  person.lastName = "Müller";
  AddressRecord home = Address("Home");
  home.streets = {"Hauptstraße 1", "Hinterhaus"};
  home.town = "Köln";
  home.postalCode = "50667";
  home.country = "Deutschland";
  home.phones = {"555 0142"};
  home.comment = "Line one\nLine two continues €";
  person.addresses = {home};
  return {"TwoPointOneQuotedPrintable",
          "BEGIN:VCARD\r\n"
          "VERSION:2.1\r\n"
          "N;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen\r\n"
          "FN;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:J=FCrgen M=FCller\r\n"
          "TEL;HOME;VOICE:555 0142\r\n"
          "ADR;HOME;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:;;Hauptstra=DFe 1=0D=0A=\r\n"
          "Hinterhaus;K=F6ln;;50667;Deutschland\r\n"
          "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=windows-1252:Line one=0D=0ALine two =\r\n"
          "continues =80\r\n"
          "END:VCARD\r\n",
          person};
}

// The card uses LF line ends, a folded NOTE whose continuation loses its one leading space, and an
// escaped comma. The non-ASCII text must come through as written.
Shaped FoldedNoteOutsideAscii() {
  PersonRecord person;
  person.uid = "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1";
  person.firstName = "Øyvind";
  person.lastName = "Løvland";
  AddressRecord home = Address("Home");
  home.phones = {"+47-555-0123"};
  home.comment = "Møtte ham på konferansen i Tromsø, der vi snakket om fjellturer og ålefiske.";
  person.addresses = {home};
  return {"FoldedNoteOutsideAscii",
          "BEGIN:VCARD\n"
          "VERSION:4.0\n"
          "UID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\n"
          "FN:Øyvind Løvland\n"
          "N:Løvland;Øyvind;;;\n"
          "TEL;VALUE=uri;TYPE=home:tel:+47-555-0123\n"
          "NOTE:Møtte ham på konferansen i Tromsø\\, der vi snakket om fjellturer o\n"
          " g ålefiske.\n"
          "END:VCARD\n",
          person};
}

// With every N component empty, the FN text becomes the last name.
Shaped EmptyName() {
  PersonRecord person;
  person.lastName = "Lindvik Rowing Club";
  AddressRecord work = Address("Work");
  work.phones = {"555 0000"};
  person.addresses = {work};
  person.kept = "ORG:Lindvik Rowing Club";
  return {"EmptyName",
          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Lindvik Rowing Club\r\n"
          "ORG:Lindvik Rowing Club\r\nTEL;TYPE=WORK:555 0000\r\nEND:VCARD\r\n",
          person};
}

// Names each instance in gtest output by its case name instead of printing the struct.
void PrintTo(const Shaped& shaped, std::ostream* out) {
  *out << shaped.name;
}

class ShapedCard : public ::testing::TestWithParam<Shaped> {};

TEST_P(ShapedCard, ImportsFieldByField) {
  // Checks the mapping from card to record alone, without a book.
  const std::vector<VCard> cards = ReadVCardList(GetParam().card);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(PersonOfCard(cards[0], kSettings, kToday), GetParam().person);
}

// What the book holds is what the card said: written to a book, read back, the same record.
TEST_P(ShapedCard, ReachesTheBookAndComesBack) {
  TXMLDocument document(kSettings);
  const IXMLFolkrollType book = GetFolkroll(document);
  ImportVCards(book, GetParam().card, kToday);
  PersonRecord read = ReadPersonRecord(book.Person().Items(0));
  PersonRecord expected = GetParam().person;
  // A card without a UID gets a generated urn:uuid: one, which cannot be predicted, so it is
  // copied into the expected record.
  if (expected.uid.empty()) {
    EXPECT_TRUE(read.uid.starts_with("urn:uuid:")) << "a card without UID gets one: " << read.uid;
    expected.uid = read.uid;
  }
  EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, ShapedCard,
                         ::testing::Values(FourPointOhLikeTheStandard(),
                                           ThreePointOhWithItemLabels(),
                                           TwoPointOneQuotedPrintable(), FoldedNoteOutsideAscii(),
                                           EmptyName()),
                         test::CaseName());

// REV as other programs write it becomes Modified in the book's format; what is no timestamp
// stays as the card's text.
TEST(VCardImport, RevisionsBecomeModified) {
  // Each pair is a REV value and the Modified text expected from it. Recognised timestamps give
  // 2:00 PM in the default format, with or without dashes, Z or an offset. A date alone gives only
  // the date, and a wrong length, month 13 or hour 25 leaves the text unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"19961022T140000", "10/22/1996 2:00:00 PM"},
      {"1996-10-22T14:00:00Z", "10/22/1996 2:00:00 PM"},
      {"19961022T1400+0100", "10/22/1996 2:00:00 PM"},
      {"19961022T14", "10/22/1996 2:00:00 PM"},
      {"19961022", "10/22/1996"},
      {"1996-10-22", "10/22/1996"},
      {"199610221", "199610221"},
      {"19961022T140", "19961022T140"},
      {"19961322T140000", "19961322T140000"},
      {"19961022T250000", "19961022T250000"},
      {"yesterday", "yesterday"},
  };
  for (const auto& [rev, modified] : cases) {
    const std::vector<VCard> cards =
        ReadVCardList(std::string("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Ray;Ann;;;\r\nitem1.REV:") +
                      rev + "\r\nEND:VCARD\r\n");
    const PersonRecord person = PersonOfCard(cards.at(0), kSettings, kToday);
    // The card has no address property, yet the REV still yields exactly one address carrying it
    // as Modified.
    ASSERT_EQ(person.addresses.size(), 1u) << rev;
    EXPECT_EQ(person.addresses[0].modified, modified) << rev;
  }
}

TEST(VCardImport, UpdatesThePersonWithTheSameUidAndAddsTheRest) {
  TXMLDocument document(kSettings);
  const IXMLFolkrollType book = GetFolkroll(document);
  const std::string first =
      "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:a\r\nN:Lee;Ann;;;\r\nTEL:1\r\nORG:X\r\nEND:VCARD\r\n";
  EXPECT_EQ(ImportVCards(book, first, kToday), (VCardImportCounts{1, 0}));
  const std::string second =
      "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Ray;Bo;;;\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:a\r\nN:Lee;Anna;;;\r\nEMAIL:a@b\r\nEND:VCARD\r\n";
  // The second import adds Ray and updates the person with UID a, giving {1, 1} where the first
  // import gave {1, 0}.
  EXPECT_EQ(ImportVCards(book, second, kToday), (VCardImportCounts{1, 1}));
  ASSERT_EQ(book.Person().Count(), 2);
  // The update keeps the person at index 0, and the new person goes after it.
  const PersonRecord updated = ReadPersonRecord(book.Person().Items(0));
  EXPECT_EQ(updated.uid, "a");
  EXPECT_EQ(updated.firstName, "Anna");
  ASSERT_EQ(updated.addresses.size(), 1u);
  EXPECT_TRUE(updated.addresses[0].phones.empty()) << "the addresses are the card's";
  EXPECT_EQ(updated.addresses[0].email, "a@b");
  EXPECT_EQ(updated.kept, "") << "so are the kept properties";
  EXPECT_EQ(ReadPersonRecord(book.Person().Items(1)).lastName, "Ray");
}

// New persons reach the book as XML text parsed in; they must be what writing the record makes.
TEST(VCardImport, ANewPersonParsedInIsTheOneTheRecordWrites) {
  PersonRecord person;
  // These values hold markup characters, quotes, tabs, line ends, control bytes and a CDATA end
  // sequence. Both ways of building a person must escape them alike.
  person.uid = "urn:\"a\" & <b>\t\r\n";
  person.firstName = "Ann & <Bo> \"x\"";
  person.lastName = " ";
  person.birthday = "\r\n";
  person.kept = "X-A:1\nNOTE:\x01\xEF\xBF\xBE]]>";
  AddressRecord address = Address("Other \"Place\"");
  address.streets = {"1 Main St", "", "\tBack"};
  address.phones = {"1", "2"};
  address.comment = "line\r\nline\rline\nend \x7F";
  person.addresses = {address, Address("Home")};

  // One book gets the person through the typed writer, the other through the XML text the import
  // builds and parses in. Both roots must serialise to the same text.
  TXMLDocument written(kSettings);
  WritePersonRecord(GetFolkroll(written).Person().Add(), person);
  TXMLDocument parsed(kSettings);
  const IXMLFolkrollType book = GetFolkroll(parsed);
  std::string xml;
  AppendNewPersonXml(person, xml);
  detail::ParseAppend(book.Tree(), book.Node(), xml);
  EXPECT_EQ(detail::NodeXml(book.Node()), detail::NodeXml(GetFolkroll(written).Node()));
}

TEST(VCardImport, AFaultAnywhereChangesNothing) {
  TXMLDocument document(kSettings);
  const IXMLFolkrollType book = GetFolkroll(document);
  const int before = document.ChangeCount();
  const std::string text =
      "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nN Ray\r\nEND:VCARD\r\n";
  EXPECT_EQ(test::FailureText([&] { ImportVCards(book, text, kToday); }),
            "Line 7: a line without a colon");
  // The valid first card is not added either, and no change is counted.
  EXPECT_EQ(book.Person().Count(), 0);
  EXPECT_EQ(document.ChangeCount(), before);
}

// A file of many cards is read in parts while the new persons of the parts read are parsed in:
// the book still changes only at the end, and all or not at all.
std::string ManyCards(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u" + std::to_string(i) + "\r\nN:Lee " +
            std::to_string(i) + ";Ann;;;\r\nitem1.ADR:;;" + std::string(150, 'x') +
            ";Town;;;\r\nitem1.TEL:555 0100\r\nEND:VCARD\r\n";
  }
  return text;
}

std::size_t ChildCount(pugi::xml_node node) {
  // Counts the direct children of a pugixml node.
  return static_cast<std::size_t>(std::distance(node.begin(), node.end()));
}

TEST(VCardImport, ALargeFileComesInWholeOrNotAtAll) {
  const int count = 8000;  // some two megabytes: several parts
  TXMLDocument document(kSettings);
  const IXMLFolkrollType book = GetFolkroll(document);
  // The document node is watched so that nothing built during an import remains there as a stray
  // sibling of the root.
  const pugi::xml_node top = book.Tree().document;
  const std::size_t children = ChildCount(top);

  const int before = document.ChangeCount();
  const std::string broken = ManyCards(count) + "BEGIN:VCARD\r\nVERSION:4.0\r\nN Ray\r\n";
  EXPECT_EQ(test::FailureText([&] { ImportVCards(book, broken, kToday); }),
            "Line " + std::to_string(count * 7 + 3) + ": a line without a colon");
  EXPECT_EQ(book.Person().Count(), 0);
  EXPECT_EQ(document.ChangeCount(), before);
  EXPECT_EQ(ChildCount(top), children) << "nothing is left behind outside the book";

  // The second card with a UID updates the first in its place.
  std::string cards = ManyCards(count);
  // This card reuses u3, so it updates the fourth person in place: count persons are added and one
  // is updated.
  cards += "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u3\r\nN:Ray;Bo;;;\r\nEND:VCARD\r\n";
  EXPECT_EQ(ImportVCards(book, cards, kToday), (VCardImportCounts{count, 1}));
  ASSERT_EQ(book.Person().Count(), count);
  EXPECT_EQ(ChildCount(top), children);
  const PersonRecord third = ReadPersonRecord(book.Person().Items(3));
  EXPECT_EQ(third.uid, "u3");
  EXPECT_EQ(third.lastName, "Ray");
  // The updating card has no address, and the person takes the card's addresses, so none remain.
  EXPECT_TRUE(third.addresses.empty());
  const PersonRecord last = ReadPersonRecord(book.Person().Items(count - 1));
  EXPECT_EQ(last.lastName, "Lee " + std::to_string(count - 1));
  ASSERT_EQ(last.addresses.size(), 1u);
  EXPECT_EQ(last.addresses[0].streets, std::vector<std::string>{std::string(150, 'x')});
}

}  // namespace
}  // namespace folkroll
