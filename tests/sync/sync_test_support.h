#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>
#include <optional>
#include <vector>

#include "book/folkroll_types.h"
#include "book/vcard_mapping.h"

namespace folkroll::test {

// The built program run as a script runs it: no display, no keyring service, the password (when
// given) in FOLKROLL_CARDDAV_PASSWORD. The test's event loop keeps running meanwhile, so servers
// of the test itself answer.
struct ProgramRun {
  int status = -1;
  QString out;
  QString err;
};
ProgramRun RunFolkroll(const QStringList& arguments, const std::optional<QString>& password);

QByteArray FileBytes(const QString& fileName);
void WriteBytes(const QString& fileName, const QByteArray& bytes);

// The persons of a book file, ordered by UID, so two books compare whole; the kept vCard
// properties of each in the order of their text.
std::vector<PersonRecord> PersonsOf(const QString& fileName);

// Opens the book file, lets change edit it and saves it, as an edit by hand would.
void EditBook(const QString& fileName, const std::function<void(const IXMLFolkrollType&)>& change);

// The person whose first name is firstName; fails the test when there is none.
IXMLPersonType PersonNamed(const IXMLFolkrollType& book, const std::string& firstName);
int IndexOfPerson(const IXMLFolkrollType& book, const std::string& firstName);

}  // namespace folkroll::test

namespace folkroll {
// Names and UID, for a failing comparison of persons.
inline void PrintTo(const PersonRecord& person, std::ostream* out) {
  *out << person.firstName << ' ' << person.lastName << " <" << person.uid << "> {" << person.kept
       << '}';
  for (const AddressRecord& address : person.addresses)
    *out << " [" << address.type << ": " << address.town << "; " << address.comment << "; "
         << address.modified << ']';
}
}  // namespace folkroll
