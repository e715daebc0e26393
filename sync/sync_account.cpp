/*
 * Account-level rules for sync. It decides whether a settings change keeps the sync state, checks
 * and normalizes the server address, allows a password only over https or to this computer, and
 * finds the password in an environment variable or the keyring.
 */
#include "sync/sync_account.h"

#include <QHostAddress>
#include <QUrl>

#include "book/book_error.h"
#include "platform/keyring.h"
#include "sync/address_book_finder.h"

namespace folkroll {

// The state survives only when server and user are unchanged and the address book is either left
// unnamed or the same. Changing the user, for instance, starts from a state that holds nothing but
// the new account.
SyncState WithAccount(const std::optional<SyncState>& current, const SyncAccount& account) {
  if (current && current->account.server == account.server &&
      current->account.user == account.user &&
      (account.addressBook.empty() || account.addressBook == current->account.addressBook))
    return *current;
  SyncState state;
  state.account = account;
  return state;
}

QString ServerAddress(const QString& text) {
  // StrictMode makes malformed addresses invalid instead of quietly repaired.
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") ||
      url.host().isEmpty())
    throw BookError("The server's address must be an http or https URL");
  // Over plain http the password would cross the network readable by anyone on the way.
  if (!MayCarryPassword(url))
    throw BookError("The server's address must be an https URL: over http the password would "
                    "travel unencrypted (http is only for a server on this computer)");
  // The address is stored in its cleaned form: no user info or fragment, and a path ending in /.
  return CleanServerUrl(url).toString();
}

bool MayCarryPassword(const QUrl& url) {
  if (url.scheme() == u"https") return true;
  const QString host = url.host();
  return url.scheme() == u"http" &&
         (host == u"localhost" || QHostAddress(host).isLoopback());
}

QString AccountPassword(const SyncAccount& account) {
  // A non-empty environment variable wins over the keyring; an empty one counts as unset.
  const QByteArray given = qgetenv(kPasswordVariable);
  if (!given.isEmpty()) return QString::fromUtf8(given);
  QString failure;
  const QString server = QString::fromStdString(account.server);
  const std::optional<QString> kept =
      ReadKeyringPassword(KeyringKey(QString::fromStdString(account.user), server), failure);
  if (!kept)
    throw BookError(QStringLiteral("No password for %1 at %2: %3; give it in Sync Settings, or "
                                   "in %4")
                        .arg(QString::fromStdString(account.user), server, failure,
                             QString::fromLatin1(kPasswordVariable))
                        .toStdString());
  return *kept;
}

}  // namespace folkroll
