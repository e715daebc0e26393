// The texts a search reads of a person: every field but the date, read without changing the book.
#include "book/person_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

// A person's texts, and its phone and fax numbers, each as a list.
struct Texts {
  // The texts in the order they were appended; the Phone and Fax values go to numbers instead.
  std::vector<std::string> texts;
  std::vector<std::string> numbers;
  // The defaulted equality compares both lists element by element, so order and repeats matter.
  bool operator==(const Texts&) const = default;
};

// gtest finds this through argument-dependent lookup and uses it to print both lists when an
// EXPECT_EQ on Texts fails.
void PrintTo(const Texts& t, std::ostream* out) {
  *out << ::testing::PrintToString(t.texts) << " / " << ::testing::PrintToString(t.numbers);
}

// The texts of pieces, each ended by its zero byte.
std::vector<std::string> Split(const std::string& pieces) {
  // Each text ends at its zero byte, so "a\0b\0" gives {"a", "b"} and an empty string gives an
  // empty list; text after the last zero byte is dropped and flagged by the check below.
  std::vector<std::string> split;
  std::size_t start = 0;
  for (std::size_t end; (end = pieces.find('\0', start)) != std::string::npos; start = end + 1)
    split.push_back(pieces.substr(start, end - start));
  EXPECT_EQ(start, pieces.size()) << "the last text is ended by its zero byte";
  return split;
}

class PersonTextsTest : public testing::Test {
 protected:
  // The texts are seeded with "before" and its zero byte to prove that AppendPersonTexts appends
  // rather than replaces; numbers starts empty. The book must hold exactly one person, read at
  // index 0.
  Texts Read(const std::string& book) {
    test::WriteBytes(folder_.File("book.xml"), book);
    document_.SetFileName(folder_.File("book.xml"));
    const IXMLPersonTypeList persons = GetFolkroll(document_).Person();
    EXPECT_EQ(persons.Count(), 1);
    std::string texts = "before";
    texts += '\0';
    std::string numbers;
    AppendPersonTexts(persons, 0, texts, numbers);
    std::vector<std::string> read = Split(texts);
    EXPECT_EQ(read.front(), "before") << "appended to what was there";
    // The seed is removed, so the result holds only what was appended.
    read.erase(read.begin());
    return Texts{read, Split(numbers)};
  }

  test::TempFolder folder_;
  TXMLDocument document_;
};

// The expected list keeps the Birthday, each AddrType value and a two-space Title. It leaves out
// the Modified text, the one-space State and Phone, and the empty County; both Phones and the Fax
// are listed as numbers in their order.
TEST_F(PersonTextsTest, EveryFieldButTheDateAndBlanksPhonesAndFaxAsNumbers) {
  const Texts texts = Read(
      "<Folkroll><Person><FirstName>Ann</FirstName><Middle>Q</Middle><LastName>Smith</LastName>"
      "<Birthday>May 1</Birthday>"
      "<Address AddrType='Home'><Street>12 Elm Road</Street><Street>Flat 3</Street>"
      "<Town>Springfield</Town><State>IL</State><County>Kent</County>"
      "<PostalCode>62704</PostalCode><Phone>555 0101</Phone><Phone>(555) 0102</Phone>"
      "<Email>ann@example.org</Email><URL>example.org</URL><Modified>3/4/2020</Modified>"
      "<Title>Dr.</Title><Position>Chef</Position><Fax>555-0103</Fax><Comment>a=b</Comment>"
      "<Country>USA</Country></Address>"
      "<Address AddrType='Work'><x:Town xmlns:x='urn:x'>Shelbyville</x:Town><State> </State>"
      "<County/><Phone> </Phone><Title>  </Title></Address>"
      "</Person></Folkroll>");
  const Texts expected{{"Ann",         "Q",           "Smith", "May 1", "Home",  "12 Elm Road",
                        "Flat 3",      "Springfield", "IL",    "Kent",  "62704", "ann@example.org",
                        "example.org", "Dr.",         "Chef",  "a=b",   "USA",   "Work",
                        "Shelbyville", "  "},
                       {"555 0101", "(555) 0102", "555-0103"}};
  EXPECT_EQ(texts, expected);
}

// The first LastName is three pieces: text, a comment and CDATA. The expected list shows each text
// piece as its own entry and the comment giving none; the Town's <b> element is skipped and only
// its "Town" text counts.
TEST_F(PersonTextsTest, ReadsWithoutCreatingAndToleratesFieldsOfSeveralPieces) {
  const std::string person =
      "<Person><LastName>Lee<!-- note -->son<![CDATA[ & co]]></LastName>"
      "<LastName>Second</LastName><Address><Town><b>bold</b>Town</Town></Address></Person>";
  const Texts texts = Read("<Folkroll>" + person + "</Folkroll>");
  // Only the first element of a single field counts, as for the getters.
  EXPECT_EQ(texts, (Texts{{"Lee", "son", " & co", "Town"}, {}}));
  // The read must leave the document unchanged and the person's XML exactly as written.
  EXPECT_EQ(document_.ChangeCount(), 0);
  EXPECT_EQ(GetFolkroll(document_).Person().Items(0).XML(), person);
}

}  // namespace
}  // namespace folkroll
