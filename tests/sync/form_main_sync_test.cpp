// Sync Settings, Sync Now and the sync after opening a book, in the headless main window against
// the real Radicale.
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QtTest/QTest>

#include "book/sync_state.h"
#include "tests/support/window_fixture.h"
#include "tests/sync/radicale_server.h"
#include "tests/sync/sync_test_support.h"

namespace folkroll::test {
namespace {

// Sync Settings answered from a script: the answer given, the form it was shown with kept.
class ScriptedSyncSettings : public SyncSettingsAsker {
 public:
  // Records each form it is asked with, so a test can check what Sync Settings prefilled, and then
  // returns whatever answer the test scripted.
  std::optional<SyncSettingsAnswer> Ask(const SyncSettingsAnswer& current) override {
    shown.push_back(current);
    return answer;
  }
  // Returned by every Ask until a test changes it. It is empty by default, and the first test
  // resets it to empty before its second Sync Settings, which only checks the form shown.
  std::optional<SyncSettingsAnswer> answer;
  // Holds every form passed to Ask, in call order. shown[1] in the first test is the second
  // showing, made after the account was kept.
  std::vector<SyncSettingsAnswer> shown;
};

// Each test gets its own fresh address book on the one Radicale shared by the program, plus Ann's
// password in the environment. It then drives the headless window through WindowTest's Open,
// dialogs_, ListRows and CloseWindow.
class FormMainSyncTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The wrong-password test overwrites this variable and then gets a 401 from the window's sync,
    // so the window takes its password from here.
    qputenv("FOLKROLL_CARDDAV_PASSWORD", kAnnPassword.toUtf8());
    // The address book is named after the test, e.g. "window-CancelLeavesTheBookAsItWas". Address
    // books stay on the server for the whole program, so each test starts with an empty one. The
    // returned URL is what Summary and the expected account use.
    addressBook_ = RadicaleServer::NewAddressBook(
        kAnn, kAnnPassword,
        QStringLiteral("window-") +
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    // The base teardown runs first; then the variable is removed, so a value set by one test, such
    // as "not-it", does not reach the next.
    WindowTest::TearDown();
    qunsetenv("FOLKROLL_CARDDAV_PASSWORD");
  }

  // Installs the scripted asker right after Open. A book that already has an account starts
  // syncing on opening, so tests wait on Syncing() rather than assume a sync starts from a
  // command.
  TFormMain& OpenWindow(const QString& book) {
    TFormMain& window = Open(book);
    window.SetSyncSettingsAsker(&asker_);
    return window;
  }

  // Lets the event loop run until the sync under way has ended.
  static void WaitForSync(TFormMain& window) {
    // Allows up to 60 seconds. A timeout fails the test but does not stop it. processEvents then
    // gives queued events one more pass, so the results of the ended sync reach the window before
    // the checks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Syncing(); }, 60000));
    QCoreApplication::processEvents();
  }

  // What the sync could change: the persons and the sync state (showing a book adds its empty
  // fields, which is no change of a person).
  static std::pair<std::vector<PersonRecord>, std::optional<SyncState>> SyncedContent(
      const QString& book) {
    // Reads the file itself, not the window. It is taken before opening and again after
    // CloseWindow, so anything written on closing counts as a change.
    DiskBook disk(book);
    return {PersonsOf(book), ReadSyncState(disk.root)};
  }

  // Stores a sync state that has only an account (no cards, no token), as if the book had been
  // synced with that server before. The server URL fills two of the account's three fields, and
  // kAnn fills the other.
  static void GiveAccount(const QString& book, const QString& server) {
    EditBook(book, [&](const IXMLFolkrollType& root) {
      SyncState state;
      state.account = {server.toStdString(), kAnn.toStdString(), server.toStdString()};
      WriteSyncState(root, state);
    });
  }

  // Builds the text of a clean sync with no deletions or conflicts. For example, Summary(0, 5) is
  // "Synced with <address book>: 0 received, 5 sent, 0 deleted, 0 conflicts.", which is what the
  // five-person fixture gives on its first sync.
  QString Summary(int received, int sent) const {
    return QStringLiteral("Synced with %1: %2 received, %3 sent, 0 deleted, 0 conflicts.")
        .arg(addressBook_)
        .arg(received)
        .arg(sent);
  }

  QString addressBook_;
  ScriptedSyncSettings asker_;
};

TEST_F(FormMainSyncTest, SyncSettingsKeepTheAccountInTheBookAndSyncAtOnce) {
  const QString book = CopyFixture(QStringLiteral("friends.xml"));
  TFormMain& window = OpenWindow(book);
  asker_.answer = SyncSettingsAnswer{addressBook_, kAnn, QString(), QString()};
  // Answering the dialog starts the sync at once. The checks below run without waiting, so they
  // see the window while the sync is still under way.
  window.SyncSettings1->trigger();
  // Under way: the book is not open to edits, the status bar shows the progress and Cancel.
  EXPECT_TRUE(window.Syncing());
  EXPECT_FALSE(window.PageControl->isEnabled());
  // Sync Now is disabled along with the editing and file commands, so no second sync can start on
  // top of this one.
  for (QAction* command : {window.Load1, window.NewBook1, window.Save1, window.AddRecord2,
                           window.DeleteRecord1, window.ImportVCard1, window.SyncNow1})
    EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
  // Quit stays available; closing the window during a sync is covered by
  // ClosingTheWindowCancelsTheSync.
  EXPECT_TRUE(window.Quit1->isEnabled());
  EXPECT_FALSE(window.ButtonSyncCancel->isHidden());
  WaitForSync(window);

  // The five persons of friends.xml went to an empty address book: 5 sent, 0 received.
  EXPECT_EQ(dialogs_.messages, QStringList{Summary(0, 5)});
  EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join(u'\n').toStdString();
  EXPECT_TRUE(window.PageControl->isEnabled());
  EXPECT_TRUE(window.Load1->isEnabled());
  EXPECT_TRUE(window.ButtonSyncCancel->isHidden());
  EXPECT_EQ(window.LabelSync->text(), Summary(0, 5));
  // Reads the book back from disk, so the account and the five card entries were saved, not only
  // held in memory.
  DiskBook disk(book);
  const std::optional<SyncState> state = ReadSyncState(disk.root);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->account.addressBook, addressBook_.toStdString());
  EXPECT_EQ(state->cards.size(), 5);
  EXPECT_EQ(RadicaleServer::CardHrefs(addressBook_, kAnn, kAnnPassword).size(), 5);

  // Sync Settings show the account kept; Ctrl+R syncs again.
  asker_.answer.reset();
  window.SyncSettings1->trigger();
  // Two showings: the first is from the answered trigger, the second is this one.
  ASSERT_EQ(asker_.shown.size(), 2);
  // The form now comes back with the address book URL in its last field as well, where the first
  // answer left it empty.
  EXPECT_EQ(asker_.shown[1], (SyncSettingsAnswer{addressBook_, kAnn, QString(), addressBook_}));
  EXPECT_EQ(window.SyncNow1->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
  window.SyncNow1->trigger();
  WaitForSync(window);
  // A sync right after the first one finds nothing to move either way.
  EXPECT_EQ(dialogs_.messages.last(), Summary(0, 0));
}

TEST_F(FormMainSyncTest, ABookWithAnAccountSyncsAfterOpeningAndListsWhatCame) {
  const QString laptop = CopyFixture(QStringLiteral("friends.xml"),
                                     QStringLiteral("laptop.xml"));
  // The command-line program syncs the laptop first, so the server already holds its five cards
  // before the window opens the phone book.
  const ProgramRun sent = RunFolkroll({QStringLiteral("--sync"), laptop, QStringLiteral("--server"),
                                       addressBook_, QStringLiteral("--user"), kAnn},
                                      kAnnPassword);
  ASSERT_EQ(sent.status, 0) << sent.err.toStdString();
  const QString phone = Path(QStringLiteral("phone.xml"));
  // The phone book has a remark and no persons; GiveAccount then adds only an account.
  WriteBytes(phone, "<?xml version=\"1.0\"?>\n<Folkroll><Remark>Phone</Remark></Folkroll>\n");
  GiveAccount(phone, addressBook_);

  TFormMain& window = OpenWindow(phone);
  // No command is triggered, so Syncing() turning true shows that the sync starts by itself after
  // opening.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Syncing(); }, 5000));
  WaitForSync(window);
  EXPECT_TRUE(dialogs_.messages.isEmpty());  // told in the status bar, not in a box
  EXPECT_EQ(window.LabelSync->text(), Summary(5, 0));
  EXPECT_EQ(ListRows().size(), 5);
  // The received persons equal the laptop's field for field.
  EXPECT_EQ(PersonsOf(phone), PersonsOf(laptop));

  // A change made elsewhere comes with Sync Now and shows in the list.
  EditBook(laptop,
           [](const IXMLFolkrollType& book) { PersonNamed(book, "Cara").SetLastName("Moreno"); });
  // No --server this time: the program uses the account kept in the laptop book and sends the
  // changed person.
  const ProgramRun changed = RunFolkroll({QStringLiteral("--sync"), laptop}, kAnnPassword);
  ASSERT_EQ(changed.status, 0) << changed.err.toStdString();
  window.SyncNow1->trigger();
  WaitForSync(window);
  // The sync after opening reported only in the status bar, so Sync Now's box is the one message,
  // with exactly one person received.
  EXPECT_EQ(dialogs_.messages, QStringList{Summary(1, 0)});
  const QString rows = ListRows().join(u'|');
  EXPECT_TRUE(rows.contains(QStringLiteral("Moreno, Cara"))) << rows.toStdString();
  EXPECT_EQ(PersonsOf(phone), PersonsOf(laptop));
}

TEST_F(FormMainSyncTest, SyncNowWithoutAnAccountSaysWhereToSetOne) {
  const QString book = CopyFixture(QStringLiteral("friends.xml"));
  TFormMain& window = OpenWindow(book);
  // Without an account nothing starts; Syncing() is false right after the trigger.
  window.SyncNow1->trigger();
  EXPECT_FALSE(window.Syncing());
  EXPECT_EQ(dialogs_.messages, QStringList{QStringLiteral(
                                   "This book has no sync account yet: set one in File > Sync "
                                   "Settings…")});
}

TEST_F(FormMainSyncTest, CancelLeavesTheBookAsItWas) {
  QTcpServer silent;  // takes the connection and never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  const QString server = QStringLiteral("http://127.0.0.1:%1/ann/book/").arg(silent.serverPort());
  const QString book = CopyFixture(QStringLiteral("friends.xml"));
  GiveAccount(book, server);
  const auto before = SyncedContent(book);
  TFormMain& window = OpenWindow(book);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Syncing(); }, 5000));
  // Gives the sync a moment to get under way before Cancel, so the cancel meets a request that is
  // still open.
  QTest::qWait(200);
  window.ButtonSyncCancel->click();
  // Checked straight after the click with no waiting: cancelling ends the sync at once and gives
  // the book back for editing.
  EXPECT_FALSE(window.Syncing());
  EXPECT_TRUE(window.PageControl->isEnabled());
  EXPECT_EQ(window.LabelSync->text(),
            QStringLiteral("Sync with %1 cancelled; the book is as it was.").arg(server));
  EXPECT_TRUE(dialogs_.errors.isEmpty());
  // Closing first means anything written on closing is included in the comparison with before.
  CloseWindow();
  EXPECT_EQ(SyncedContent(book), before);
}

TEST_F(FormMainSyncTest, ClosingTheWindowCancelsTheSync) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  const QString server = QStringLiteral("http://127.0.0.1:%1/ann/book/").arg(silent.serverPort());
  const QString book = CopyFixture(QStringLiteral("friends.xml"));
  GiveAccount(book, server);
  TFormMain& window = OpenWindow(book);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Syncing(); }, 5000));
  // close() returns true even during a sync, and afterwards the sync is no longer running.
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.Syncing());
  EXPECT_TRUE(dialogs_.errors.isEmpty());
}

TEST_F(FormMainSyncTest, AWrongPasswordIsShownAndTheBookStaysAsItWas) {
  // Overrides the password set in SetUp for this test only; TearDown removes it.
  qputenv("FOLKROLL_CARDDAV_PASSWORD", "not-it");
  const QString book = CopyFixture(QStringLiteral("friends.xml"));
  GiveAccount(book, addressBook_);
  const auto before = SyncedContent(book);
  TFormMain& window = OpenWindow(book);
  window.SyncNow1->trigger();  // the sync after opening finds this one under way
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Syncing(); }, 5000));
  WaitForSync(window);
  // A refused password is reported in an error box, naming the address book and the HTTP status.
  EXPECT_EQ(dialogs_.errors,
            QStringList{QStringLiteral("Cannot sync with %1: the user name or password was refused "
                                       "(401 Unauthorized).")
                            .arg(addressBook_)});
  CloseWindow();
  // Neither the failed sync nor closing changed the persons or the sync state on disk.
  EXPECT_EQ(SyncedContent(book), before);
}

}  // namespace
}  // namespace folkroll::test
