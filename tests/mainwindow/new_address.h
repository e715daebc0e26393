#pragma once

#include <QString>
#include <QStringList>

namespace folkroll::test {

// A new address as the book file holds it: its type, a single blank in every text field and in
// one Street and one Phone line, the date of modified, the elements in the order they are made.
inline QString NewAddressXml(const QString& addrType, const QString& modified) {
  return QStringLiteral(
             "<Address AddrType=\"%1\"><Street> </Street><Town> </Town><State> </State>"
             "<County> </County><PostalCode> </PostalCode><Phone> </Phone><Email> </Email>"
             "<URL> </URL><Modified>%2</Modified><Title> </Title><Position> </Position>"
             "<Fax> </Fax><Comment> </Comment><Country> </Country></Address>")
      .arg(addrType, modified);
}

// The grid rows of a new address whose person has the given names and birthday.
inline QStringList NewAddressRows(const QString& firstName, const QString& middle,
                                  const QString& lastName, const QString& birthday,
                                  const QString& modified) {
  return {"Title= ",
          "First Name=" + firstName,
          "Middle=" + middle,
          "Last Name=" + lastName,
          "Birthday=" + birthday,
          "Position= ",
          "Street Addr= ",
          "Town= ",
          "County= ",
          "State= ",
          "Postal Code= ",
          "Country= ",
          "Phone= ",
          "Fax= ",
          "E-mail= ",
          "URL= ",
          "Comment= ",
          "Modified=" + modified};
}

}  // namespace folkroll::test
