// The texts a search reads of a person: every field but the date, read without changing the book.
#include "book/person_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

using Texts = std::vector<std::pair<TextKind, std::string>>;

constexpr TextKind T = TextKind::kText;
constexpr TextKind N = TextKind::kNumber;

class PersonTextsTest : public testing::Test {
 protected:
  Texts Read(const std::string& book) {
    test::WriteBytes(folder_.File("book.xml"), book);
    document_.SetFileName(folder_.File("book.xml"));
    const IXMLPersonTypeList persons = GetFolkroll(document_).Person();
    EXPECT_EQ(persons.Count(), 1);
    Texts texts;
    ReadPersonTexts(persons, 0, [&](TextKind kind, std::string_view text) {
      texts.emplace_back(kind, std::string(text));
    });
    return texts;
  }

  test::TempFolder folder_;
  TXMLDocument document_;
};

TEST_F(PersonTextsTest, EveryFieldButTheDatePhonesAndFaxAsNumbers) {
  const Texts texts = Read(
      "<Folkroll><Person><FirstName>Ann</FirstName><Middle>Q</Middle><LastName>Smith</LastName>"
      "<Birthday>May 1</Birthday>"
      "<Address AddrType='Home'><Street>12 Elm Road</Street><Street>Flat 3</Street>"
      "<Town>Springfield</Town><State>IL</State><County>Kent</County>"
      "<PostalCode>62704</PostalCode><Phone>555 0101</Phone><Phone>(555) 0102</Phone>"
      "<Email>ann@example.org</Email><URL>example.org</URL><Modified>3/4/2020</Modified>"
      "<Title>Dr.</Title><Position>Chef</Position><Fax>555-0103</Fax><Comment>a=b</Comment>"
      "<Country>USA</Country></Address>"
      "<Address AddrType='Work'><x:Town xmlns:x='urn:x'>Shelbyville</x:Town></Address>"
      "</Person></Folkroll>");
  const Texts expected = {{T, "Ann"},         {T, "Q"},
                          {T, "Smith"},       {T, "May 1"},
                          {T, "Home"},        {T, "12 Elm Road"},
                          {T, "Flat 3"},      {T, "Springfield"},
                          {T, "IL"},          {T, "Kent"},
                          {T, "62704"},       {N, "555 0101"},
                          {N, "(555) 0102"},  {T, "ann@example.org"},
                          {T, "example.org"}, {T, "Dr."},
                          {T, "Chef"},        {N, "555-0103"},
                          {T, "a=b"},         {T, "USA"},
                          {T, "Work"},        {T, "Shelbyville"}};
  EXPECT_EQ(texts, expected);
}

TEST_F(PersonTextsTest, ReadsWithoutCreatingAndToleratesFieldsOfSeveralPieces) {
  const std::string person =
      "<Person><LastName>Lee<!-- note -->son<![CDATA[ & co]]></LastName>"
      "<LastName>Second</LastName><Address><Town><b>bold</b>Town</Town></Address></Person>";
  const Texts texts = Read("<Folkroll>" + person + "</Folkroll>");
  // Only the first element of a single field counts, as for the getters.
  EXPECT_EQ(texts, (Texts{{T, "Lee"}, {T, "son"}, {T, " & co"}, {T, "Town"}}));
  EXPECT_EQ(document_.ChangeCount(), 0);
  EXPECT_EQ(GetFolkroll(document_).Person().Items(0).XML(), person);
}

}  // namespace
}  // namespace folkroll
