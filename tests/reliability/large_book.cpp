/*
 * Builds the text of a large book of numbered persons, which the reliability tests write to disk,
 * and stamps a version letter into an opened book before each save, so that two saves differ in
 * every person's part of the file.
 */
#include "large_book.h"

#include <memory>

namespace folkroll::test {

std::string LargeBookText(int persons) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Folkroll><Remark>Large</Remark>";
  // Each person's fields carry the index n, so no two persons are alike; persons = 0 gives a book
  // that holds only the remark.
  for (int i = 0; i < persons; ++i) {
    const std::string n = std::to_string(i);
    text += "<Person><FirstName>First " + n + "</FirstName><Middle>M</Middle><LastName>Last " + n +
            "</LastName><Birthday>1 May</Birthday><Address AddrType=\"Home\"><Street>" + n +
            " Orchard Lane</Street><Town>Millbrook</Town><State>State</State><County>County" +
            "</County><PostalCode>40213</PostalCode><Phone>555 " + n + "</Phone><Email>p" + n +
            "@example.org</Email><URL>example.org/" + n +
            "</URL><Modified>11/27/2003</Modified><Title>Dr</Title><Position>Owner</Position>" +
            "<Fax>555 0000</Fax><Comment>-</Comment><Country>Country</Country></Address></Person>";
  }
  return text + "</Folkroll>\n";
}

void MarkVersion(const IXMLFolkrollType& book, char version) {
  book.SetRemark(std::string("Version ") + version);
  const IXMLPersonTypeList persons = book.Person();
  for (int i = 0; i < persons.Count(); ++i) {
    // Items(0) relies on each person having an address, as LargeBookText gives; the comment
    // becomes 40 copies of the letter (for 'A', "AAAA…") in place of the "-" in the text.
    persons.Items(i).Address().Items(0).SetComment(std::string(40, version));
  }
}

}  // namespace folkroll::test
