// folkroll --sync against a real Radicale: two books on one address book stay in step.
#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include "book/sync_state.h"
#include "book/vcard_book.h"
#include "book/xml_document.h"
#include "tests/reliability/large_book.h"
#include "tests/sync/radicale_server.h"
#include "tests/sync/sync_test_support.h"

namespace folkroll::test {
namespace {

// Stands for a second device that has never synced: a remark and no persons.
const QByteArray kEmptyBook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Folkroll>\n  <Remark>Phone</Remark>\n"
    "</Folkroll>\n";

// Builds the program's summary line; "conflict" is singular only when there is exactly one. For
// example, Summary(1, 1, 0, 1, url) ends "1 received, 1 sent, 0 deleted, 1 conflict.".
QString Summary(int received, int sent, int deleted, int conflicts, const QString& server) {
  return QStringLiteral("Synced with %1: %2 received, %3 sent, %4 deleted, %5 %6.")
      .arg(server)
      .arg(received)
      .arg(sent)
      .arg(deleted)
      .arg(conflicts)
      .arg(conflicts == 1 ? QStringLiteral("conflict") : QStringLiteral("conflicts"));
}

// Each test gets a temporary folder holding laptop.xml (the five-person friends fixture) and the
// empty phone.xml, plus a fresh address book for ann on the shared Radicale.
class SyncCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    // Parameterized tests have names like "KeepsThePersonWithTheChange/DeletionSyncedFirst".
    // Replacing '/' keeps the name to one path segment of the address book URL.
    addressBook_ = RadicaleServer::NewAddressBook(
        kAnn, kAnnPassword,
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
            .replace(u'/', u'-'));
    a_ = folder_.filePath(QStringLiteral("laptop.xml"));
    b_ = folder_.filePath(QStringLiteral("phone.xml"));
    WriteBytes(a_, FileBytes(QStringLiteral(FOLKROLL_TEST_DATA "/friends.xml")));
    WriteBytes(b_, kEmptyBook);
  }

  // The first sync of a book names the account; later ones use the one kept in the book.
  ProgramRun Sync(const QString& book, const QString& password = kAnnPassword) {
    QStringList arguments = {QStringLiteral("--sync"), book};
    // --server and --user are passed only while the book has no sync state yet. The password
    // always goes through RunFolkroll.
    if (!ReadAccount(book))
      arguments << QStringLiteral("--server") << addressBook_ << QStringLiteral("--user") << kAnn;
    return RunFolkroll(arguments, password);
  }

  // Syncs and expects success with that summary.
  void ExpectSync(const QString& book, int received, int sent, int deleted, int conflicts) {
    const ProgramRun run = Sync(book);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The whole output is compared. The book's file name is added to the failure message to tell
    // laptop from phone.
    EXPECT_EQ(run.out, Summary(received, sent, deleted, conflicts, addressBook_))
        << QFileInfo(book).fileName().toStdString();
  }

  static std::optional<SyncState> ReadAccount(const QString& book) {
    TXMLDocument document;
    // The document is only read and then discarded, so checking the account never writes to the
    // book.
    document.SetFileName(QFile::encodeName(book).toStdString());
    std::optional<SyncState> state = ReadSyncState(GetFolkroll(document));
    document.Discard();
    return state;
  }

  // Both books synced once: the laptop's five persons on the server and on the phone.
  void BothSynced() {
    // The laptop sends its five persons to the empty address book; the phone then receives all
    // five.
    ExpectSync(a_, 0, 5, 0, 0);
    ExpectSync(b_, 5, 0, 0, 0);
  }

  // Deleted together with both books when the test ends.
  QTemporaryDir folder_;
  QString addressBook_;
  QString a_;
  QString b_;
};

TEST_F(SyncCommandTest, FirstSyncSendsEveryPersonAndASecondBookReceivesThemFieldForField) {
  BothSynced();
  EXPECT_EQ(RadicaleServer::CardHrefs(addressBook_, kAnn, kAnnPassword).size(), 5);
  EXPECT_EQ(PersonsOf(b_), PersonsOf(a_));

  // The server keeps the cards in its own way (order, folding); that is no change. The next
  // sync takes the new sync token only, and the one after it leaves the file as it is.
  ExpectSync(a_, 0, 0, 0, 0);
  ExpectSync(b_, 0, 0, 0, 0);
  const QByteArray laptop = FileBytes(a_);
  ExpectSync(a_, 0, 0, 0, 0);
  // Byte equality shows that a sync with nothing to do leaves the file untouched.
  EXPECT_EQ(FileBytes(a_), laptop);
}

TEST_F(SyncCommandTest, AnEditAnAdditionAndADeletionOnEachSideReachTheOther) {
  BothSynced();
  EditBook(a_, [](const IXMLFolkrollType& book) {
    PersonNamed(book, "Ann").Address().Items(0).SetTown("York");
    const auto added = book.Person().Add();
    added.SetFirstName("Eve");
    added.SetLastName("Added-On-Laptop");
    const auto address = added.Address().Add();
    address.SetAddrType("Home");
    address.SetTown("Ripon");
    address.SetModified(TDateTime{2024, 1, 2});
    book.Person().Delete(IndexOfPerson(book, "Bo"));
  });
  // The laptop sends Ann's edit and Eve (2) and deletes Bo (1).
  ExpectSync(a_, 0, 2, 1, 0);
  EditBook(b_, [](const IXMLFolkrollType& book) {
    PersonNamed(book, "Cara").Address().Items(0).SetEmail("cara@example.net");
    const auto added = book.Person().Add();
    added.SetFirstName("Finn");
    const auto address = added.Address().Add();
    address.SetAddrType("Work");
    address.SetPostalCode("12345");
    address.SetModified(TDateTime{2024, 3, 4});
    book.Person().Delete(IndexOfPerson(book, "Dev"));
  });
  // The phone receives Ann's edit and Eve (2), sends Cara's edit and Finn (2), and deletes Bo
  // locally and Dev on the server (2).
  ExpectSync(b_, 2, 2, 2, 0);
  // The laptop receives Cara's edit and Finn (2) and deletes Dev (1). The names go from Ann, Bo,
  // Cara, Dev, Jürgen to the five checked below.
  ExpectSync(a_, 2, 0, 1, 0);

  const std::vector<PersonRecord> laptop = PersonsOf(a_);
  EXPECT_EQ(PersonsOf(b_), laptop);
  std::vector<std::string> names;
  for (const PersonRecord& person : laptop) names.push_back(person.firstName);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Cara", "Eve", "Finn", "Jürgen"}));
  EXPECT_EQ(RadicaleServer::CardHrefs(addressBook_, kAnn, kAnnPassword).size(), 5);
}

TEST_F(SyncCommandTest, AConflictKeepsBothVersions) {
  BothSynced();
  EditBook(a_, [](const IXMLFolkrollType& book) {
    PersonNamed(book, "Ann").Address().Items(0).SetTown("York");
  });
  EditBook(b_, [](const IXMLFolkrollType& book) {
    PersonNamed(book, "Ann").Address().Items(0).SetTown("Hull");
  });
  // Only the laptop's York reaches the server first; nothing is received.
  ExpectSync(a_, 0, 1, 0, 0);
  // The phone takes the laptop's version and keeps its own beside it, sent as a further person.
  ExpectSync(b_, 1, 1, 0, 1);
  ExpectSync(a_, 1, 0, 0, 0);

  const std::vector<PersonRecord> phone = PersonsOf(b_);
  EXPECT_EQ(PersonsOf(a_), phone);
  std::vector<std::pair<std::string, std::string>> anns;
  for (const PersonRecord& person : phone)
    if (person.firstName == "Ann")
      anns.emplace_back(person.addresses[0].town, person.addresses[0].comment);
  // Sorting by town puts Hull before York, so the indexes below are fixed.
  std::sort(anns.begin(), anns.end());
  ASSERT_EQ(anns.size(), 2);
  EXPECT_EQ(anns[0].first, "Hull");
  // The phone's own copy has its comment prefixed with the conflict note, followed by the original
  // comment.
  EXPECT_TRUE(anns[0].second.starts_with("Sync conflict, kept from this computer: Plays the cello"))
      << anns[0].second;
  EXPECT_EQ(anns[1].first, "York");
  EXPECT_TRUE(anns[1].second.starts_with("Plays the cello")) << anns[1].second;
}

// A person deleted on one side and changed on the other is kept with the change, whichever side
// syncs first.
class DeletedAndChangedTest : public SyncCommandTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(DeletedAndChangedTest, KeepsThePersonWithTheChange) {
  // True: the laptop's deletion reaches the server before the phone's change; false: the other way
  // round.
  const bool deletionFirst = GetParam();
  BothSynced();
  EditBook(a_,
           [](const IXMLFolkrollType& book) { book.Person().Delete(IndexOfPerson(book, "Bo")); });
  EditBook(b_, [](const IXMLFolkrollType& book) {
    PersonNamed(book, "Bo").Address().Items(0).SetTown("Scarborough");
  });
  if (deletionFirst) {
    ExpectSync(a_, 0, 0, 1, 0);
    ExpectSync(b_, 0, 1, 0, 0);  // back on the server as a new card
    ExpectSync(a_, 1, 0, 0, 0);
  } else {
    ExpectSync(b_, 0, 1, 0, 0);
    ExpectSync(a_, 1, 0, 0, 0);  // the deletion meets the change and gives way
  }
  // A last phone sync moves nothing, so both books are in step.
  ExpectSync(b_, 0, 0, 0, 0);
  EXPECT_EQ(PersonsOf(a_), PersonsOf(b_));
  bool kept = false;
  for (const PersonRecord& person : PersonsOf(a_))
    kept = kept || (person.firstName == "Bo" && person.addresses[0].town == "Scarborough");
  EXPECT_TRUE(kept);
}
// The instances are named DeletionSyncedFirst and ChangeSyncedFirst rather than 0 and 1.
INSTANTIATE_TEST_SUITE_P(Order, DeletedAndChangedTest, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "DeletionSyncedFirst"
                                                          : "ChangeSyncedFirst");
                         });

TEST_F(SyncCommandTest, AnExpiredSyncTokenFallsBackToAFullResync) {
  BothSynced();
  EditBook(b_, [](const IXMLFolkrollType& book) {
    PersonNamed(book, "Cara").SetLastName("Diaz-Moreno");
    book.Person().Delete(IndexOfPerson(book, "Dev"));
  });
  ExpectSync(b_, 0, 1, 1, 0);
  EditBook(a_, [](const IXMLFolkrollType& book) {
    // Replaces the stored token with one of the same form that this server never issued, so the
    // next sync cannot ask for changes since it.
    SyncState state = *ReadSyncState(book);
    state.token = "http://radicale.org/ns/sync/" + std::string(64, 'f');
    WriteSyncState(book, state);
  });
  // Despite the rejected token, the laptop still gets the phone's Cara edit (1 received) and Dev's
  // deletion (1 deleted).
  ExpectSync(a_, 1, 0, 1, 0);
  EXPECT_EQ(PersonsOf(a_), PersonsOf(b_));
}

TEST_F(SyncCommandTest, AThousandPersonBookSyncsBothWays) {
  WriteBytes(a_, QByteArray::fromStdString(LargeBookText(1000)));
  // All 1000 persons go out as cards and come back into the empty phone book.
  ExpectSync(a_, 0, 1000, 0, 0);
  ExpectSync(b_, 1000, 0, 0, 0);
  EXPECT_EQ(PersonsOf(b_), PersonsOf(a_));
  // Back the other way: a change to every hundredth person, a deletion of the next one.
  EditBook(b_, [](const IXMLFolkrollType& book) {
    // The loop runs for i = 0, 100, …, 900: 10 birthdays set and 10 deletions. Each deletion
    // shifts the later indexes by one, but the counts stay 10 and 10.
    for (int i = 0; i < 1000 - 10; i += 100) {
      book.Person().Items(i).SetBirthday("2000-01-01");
      book.Person().Delete(i + 1);
    }
  });
  // The phone sends the 10 changed persons and deletes 10 cards; the laptop then takes the same 10
  // and 10.
  ExpectSync(b_, 0, 10, 10, 0);
  ExpectSync(a_, 10, 0, 10, 0);
  EXPECT_EQ(PersonsOf(a_), PersonsOf(b_));
}

TEST_F(SyncCommandTest, ASyncThatStoppedHalfWayCarriesOnWithoutDoublesOrConflicts) {
  // The cards reached the server, the book was never saved: its persons have their UIDs, no state.
  EditBook(a_, [](const IXMLFolkrollType& book) { GiveUIDs(book); });
  const QString sent = folder_.filePath(QStringLiteral("sent.xml"));
  WriteBytes(sent, FileBytes(a_));
  // The copy syncs first, which puts cards with those UIDs on the server while the laptop book
  // still has no sync state.
  ExpectSync(sent, 0, 5, 0, 0);
  // The laptop's first sync matches its persons to the existing cards by UID, so nothing is sent,
  // received or doubled.
  ExpectSync(a_, 0, 0, 0, 0);
  EXPECT_EQ(PersonsOf(a_), PersonsOf(sent));
  // Both books record the same card entries.
  EXPECT_EQ(ReadAccount(a_)->cards, ReadAccount(sent)->cards);
  EXPECT_EQ(RadicaleServer::CardHrefs(addressBook_, kAnn, kAnnPassword).size(), 5);
}

TEST_F(SyncCommandTest, CredentialsInTheServersAddressAreNeitherKeptNorShown) {
  QUrl withCredentials(addressBook_);
  withCredentials.setUserName(kAnn);
  withCredentials.setPassword(kAnnPassword);
  // The server address carries the user and password in its URL.
  const ProgramRun run =
      RunFolkroll({QStringLiteral("--sync"), a_, QStringLiteral("--server"),
                   withCredentials.toString(), QStringLiteral("--user"), kAnn},
                  kAnnPassword);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // The summary names the address without the credentials.
  EXPECT_EQ(run.out, Summary(0, 5, 0, 0, addressBook_));
  // The kept server is the plain address, and the password appears nowhere in the saved file.
  EXPECT_EQ(ReadAccount(a_)->account.server, addressBook_.toStdString());
  EXPECT_FALSE(FileBytes(a_).contains(kAnnPassword.toUtf8()));
}

TEST_F(SyncCommandTest, APlainHttpServerElsewhereIsRefusedBeforeThePasswordLeaves) {
  const QByteArray before = FileBytes(a_);
  const ProgramRun run =
      RunFolkroll({QStringLiteral("--sync"), a_, QStringLiteral("--server"),
                   QStringLiteral("http://contacts.example.org/dav/"), QStringLiteral("--user"),
                   kAnn},
                  kAnnPassword);
  // The command fails with status 1 and the book's bytes stay as they were.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, QStringLiteral("folkroll: The server's address must be an https URL: over "
                                    "http the password would travel unencrypted (http is only for "
                                    "a server on this computer)"));
  EXPECT_EQ(FileBytes(a_), before);
}

TEST_F(SyncCommandTest, TheServerRootFindsTheAccountsOnlyAddressBook) {
  // solo has exactly one address book, so giving the root is enough to find it.
  const QString own = RadicaleServer::NewAddressBook(kSolo, kSoloPassword, QStringLiteral("own"));
  const ProgramRun run = RunFolkroll({QStringLiteral("--sync"), a_, QStringLiteral("--server"),
                                      RadicaleServer::Root(), QStringLiteral("--user"), kSolo},
                                     kSoloPassword);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // The summary names the root that was given, while the book keeps the address book that was
  // found.
  EXPECT_EQ(run.out, Summary(0, 5, 0, 0, RadicaleServer::Root()));
  EXPECT_EQ(ReadAccount(a_)->account.addressBook, own.toStdString());
  EXPECT_EQ(RadicaleServer::CardHrefs(own, kSolo, kSoloPassword).size(), 5);
}

TEST_F(SyncCommandTest, AServerRootWithSeveralAddressBooksAsksForOne) {
  // ann already has this test's book and any made by earlier tests; "another" makes certain there
  // is more than one.
  RadicaleServer::NewAddressBook(kAnn, kAnnPassword, QStringLiteral("another"));
  const ProgramRun run = RunFolkroll({QStringLiteral("--sync"), a_, QStringLiteral("--server"),
                                      RadicaleServer::Root(), QStringLiteral("--user"), kAnn},
                                     kAnnPassword);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("address books (")) &&
              run.err.contains(QStringLiteral("choose one in Sync Settings")))
      << run.err.toStdString();
}

TEST_F(SyncCommandTest, WithoutPasswordOrKeyringItSaysSo) {
  const ProgramRun run = RunFolkroll({QStringLiteral("--sync"), a_, QStringLiteral("--server"),
                                      addressBook_, QStringLiteral("--user"), kAnn},
                                     std::nullopt);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("folkroll: No password for ann at ") +
                                 addressBook_ + QStringLiteral(": ")))
      << run.err.toStdString();
  // The error names the user and the address book but never the password.
  EXPECT_FALSE(run.err.contains(kAnnPassword));
}

// A server that answers every request with the same bytes.
class FixedAnswerServer {
 public:
  // Each readyRead discards what arrived, writes the fixed bytes and closes, whatever the request
  // was. The same answer is given to every request the program makes.
  explicit FixedAnswerServer(QByteArray answer) : answer_(std::move(answer)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      // Takes every connection waiting, not only the first.
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          socket->readAll();
          socket->write(answer_);
          socket->disconnectFromHost();
        });
      }
    });
  }
  // Same path shape as the silent servers used in the window tests.
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/ann/book/").arg(server_.serverPort()); }

 private:
  QByteArray answer_;
  QTcpServer server_;
};

struct FailureCase {
  // Also used as the instance name and, through PrintTo, as the printed parameter.
  const char* name;
  const char* password;  // nullptr: the right one
  const char* answer;    // the fake server's answer; nullptr: Radicale; "": nothing listens
  const char* reason;
};

// Makes gtest print only the case name instead of the struct's bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) {
  *out << failure.name;
}

class SyncFailureTest : public SyncCommandTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SyncFailureTest, NamesTheServerAndTheReasonAndLeavesTheBookAsItWas) {
  const FailureCase& failure = GetParam();
  // A first real sync gives the book a sync state; the edit below then leaves something to send.
  ExpectSync(a_, 0, 5, 0, 0);
  EditBook(a_, [](const IXMLFolkrollType& book) {
    PersonNamed(book, "Ann").Address().Items(0).SetTown("York");
  });
  std::unique_ptr<FixedAnswerServer> fake;
  QString server = addressBook_;
  // A non-empty answer starts the fake server. "" points to a port freed a moment ago that nothing
  // listens on. nullptr keeps Radicale.
  if (failure.answer && *failure.answer) {
    fake = std::make_unique<FixedAnswerServer>(failure.answer);
    server = fake->Url();
  } else if (failure.answer) {
    server = QStringLiteral("http://127.0.0.1:%1/ann/book/").arg(FreePort());
  }
  EditBook(a_, [&](const IXMLFolkrollType& book) {
    SyncState state = *ReadSyncState(book);
    // Both the server and the address book are set to the failing URL, so every request of this
    // sync goes there.
    state.account.server = server.toStdString();
    state.account.addressBook = server.toStdString();
    WriteSyncState(book, state);
  });
  // Taken after all edits, so the comparison covers the failed sync alone.
  const QByteArray before = FileBytes(a_);
  const ProgramRun run =
      Sync(a_, failure.password ? QString::fromLatin1(failure.password) : kAnnPassword);
  EXPECT_EQ(run.status, 1);
  // Every failure names the server it tried and the case's reason, in one line on stderr.
  EXPECT_EQ(run.err, QStringLiteral("folkroll: Cannot sync with %1: %2.")
                         .arg(server, QString::fromUtf8(failure.reason)));
  EXPECT_EQ(FileBytes(a_), before);
}

// Covers five ways to fail: no listener, a refused password, a body that is not XML, XML that is
// not a multistatus, and a 500 answer. Each is named by its case name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncFailureTest,
    ::testing::Values(
        FailureCase{"ServerDown", nullptr, "",
                    "the connection was refused (is the server running?)"},
        FailureCase{"WrongPassword", "wrong", nullptr,
                    "the user name or password was refused (401 Unauthorized)"},
        FailureCase{"GarbageAnswer", nullptr,
                    "HTTP/1.1 207 Multi-Status\r\nContent-Length: 9\r\n\r\n<garbage>",
                    "the server's list of changes cannot be read: the answer is not XML (Start-end "
                    "tags mismatch)"},
        FailureCase{"NotWebDav", nullptr,
                    "HTTP/1.1 207 Multi-Status\r\nContent-Length: 14\r\n\r\n<html></html>\n",
                    "the server's list of changes cannot be read: the answer is not a WebDAV "
                    "multistatus"},
        FailureCase{"ServerError", nullptr,
                    "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n",
                    "the server answered 500 Internal Server Error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folkroll::test
