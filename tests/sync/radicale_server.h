#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace folkroll::test {

// A real Radicale for the sync tests: on 127.0.0.1 with a free port, a temporary storage folder
// and a temporary password file, started before the first test of the program and stopped after
// the last. The users and their passwords are kAnn/kAnnPassword and kSolo/kSoloPassword.
class RadicaleServer : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  // "http://127.0.0.1:<port>/"
  static QString Root();
  // Makes a new, empty address book of user and gives its URL.
  static QString NewAddressBook(const QString& user, const QString& password, const QString& name);
  // The cards an address book holds, by href.
  static QStringList CardHrefs(const QString& addressBook, const QString& user,
                               const QString& password);
};

inline const QString kAnn = QStringLiteral("ann");
inline const QString kAnnPassword = QStringLiteral("cello-42");
inline const QString kSolo = QStringLiteral("solo");
inline const QString kSoloPassword = QStringLiteral("only-one");

// A port on 127.0.0.1 that nothing listens on (free a moment ago).
int FreePort();

}  // namespace folkroll::test
