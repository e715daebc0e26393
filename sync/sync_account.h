#pragma once

#include <QString>
#include <QUrl>
#include <optional>

#include "book/sync_state.h"

namespace folkroll {

// The state of a book after its account is set to account: the same account keeps what the book
// knows of the server; another one (server, user or address book) starts afresh.
SyncState WithAccount(const std::optional<SyncState>& current, const SyncAccount& account);

// Checks an address the user gave for a server: an https URL, or http to this computer. Gives the address as the
// book keeps it (no credentials in it), or fails with BookError naming what is wrong.
QString ServerAddress(const QString& text);
// True for an address the password may be sent to: https, or http to this computer.
bool MayCarryPassword(const QUrl& url);

// The environment variable a script gives the password in.
inline constexpr char kPasswordVariable[] = "FOLKROLL_CARDDAV_PASSWORD";

// The account's password: from FOLKROLL_CARDDAV_PASSWORD when it is set, else from the desktop's
// keyring. Fails with BookError saying why there is none.
QString AccountPassword(const SyncAccount& account);

}  // namespace folkroll
