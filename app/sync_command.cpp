/*
 * Runs a CardDAV sync of one book from the command line. RunSyncCommandLine picks --sync,
 * --server, --user and the book out of the raw arguments. SyncCommand locks the book and opens it,
 * then settles the account through AccountToUse and saves a changed account at once. It then runs
 * a SyncSession inside a local event loop until the session's callback gives the outcome. The book
 * is saved again only when the sync succeeded and changed it; on any failure, the document in
 * memory is discarded.
 */
#include "app/sync_command.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <iostream>
#include <memory>
#include <vector>

#include "app/headless_book.h"
#include "book/book_error.h"
#include "book/folkroll_types.h"
#include "book/sync_state.h"
#include "sync/sync_account.h"
#include "sync/sync_session.h"

namespace folkroll {

namespace {

// The book's state with the account the command line gives, if it gives one.
SyncState AccountToUse(const IXMLFolkrollType& book, const std::string& fileName,
                       const std::optional<std::string>& server,
                       const std::optional<std::string>& user) {
  const std::optional<SyncState> current = ReadSyncState(book);
  // Without --server and --user the stored account is used as it is, and a book without one fails.
  if (!server && !user) {
    if (!current)
      throw BookError(fileName + " has no sync account: give --server URL --user NAME");
    return *current;
  }
  SyncAccount account;
  if (current) account = current->account;
  if (server) {
    account.server = ServerAddress(QString::fromStdString(*server)).toStdString();
    // A new server makes the address book chosen under the old one meaningless, so that choice is
    // cleared.
    account.addressBook.clear();
  }
  if (user) account.user = *user;
  // Giving only --user for a book that has no account leaves the server empty and fails here.
  if (account.server.empty()) throw BookError("Give the server's address with --server URL");
  if (account.user.empty()) throw BookError("Give the user name with --user NAME");
  return WithAccount(current, account);
}

}  // namespace

int SyncCommand(const std::string& book, const std::optional<std::string>& server,
                const std::optional<std::string>& user) {
  const std::unique_ptr<BookLock> lock = LockBook(book);
  if (!lock) return Fail(LockedMessage(book));
  std::unique_ptr<TXMLDocument> document;
  try {
    document = OpenBook(book);
    const IXMLFolkrollType root = GetFolkroll(*document);
    SyncState state = AccountToUse(root, book, server, user);
    // Writing only on a difference keeps an unchanged account from rewriting the file. The save
    // comes before the sync, so a new account stays in the book even when the sync then fails.
    if (ReadSyncState(root) != state) {
      WriteSyncState(root, state);
      document->SaveToFile();
    }
    const QString password = AccountPassword(state.account);

    SyncOutcome outcome;
    QEventLoop loop;
    SyncSession session(root, state, password, document->Settings(), Today());
    // The callback stores the outcome and quits the loop, and loop.exec() runs the session's
    // events until then. The session, the loop and the outcome all live in this scope, so the
    // captured references stay valid.
    session.Start(nullptr, [&](const SyncOutcome& result) {
      outcome = result;
      loop.quit();
    });
    loop.exec();
    if (!outcome.ok) {
      // Dropping the document's changes keeps the automatic save from writing what the failed sync
      // changed in memory.
      document->Discard();
      return Fail(outcome.message.toStdString());
    }
    if (outcome.bookChanged) document->SaveToFile();
    std::cout << outcome.message.toStdString() << '\n';
    return 0;
  } catch (const std::exception& error) {
    // Whatever the sync wrote into the book in memory stays out of the file.
    if (document) document->Discard();
    return Fail(error.what());
  }
}

std::optional<int> RunSyncCommandLine(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  bool sync = false;
  // The first pass only looks for --sync anywhere among the arguments, so other command lines
  // return nothing without creating an application.
  for (const std::string& arg : args) sync = sync || arg == "--sync";
  if (!sync) return std::nullopt;

  QCoreApplication application(argc, argv);
  std::optional<std::string> server;
  std::optional<std::string> user;
  std::vector<std::string> books;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--sync") continue;
    if (args[i] == "--server" || args[i] == "--user") {
      // A trailing --server or --user with no value fails with status 1.
      if (i + 1 == args.size()) return Fail(args[i] + " needs a value");
      std::optional<std::string>& option = args[i] == "--server" ? server : user;
      // ++i consumes the value so that it is not taken for a book; a repeated option keeps its
      // last value.
      option = args[++i];
    } else {
      // Any other word counts as a book, an unknown option included. "--sync --help a.xml" gives
      // two books and so the usage message.
      books.push_back(args[i]);
    }
  }
  if (books.size() != 1) return Fail("usage: folkroll --sync BOOK [--server URL --user NAME]");
  return SyncCommand(books.front(), server, user);
}

}  // namespace folkroll
