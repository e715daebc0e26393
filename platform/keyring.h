#pragma once

#include <QString>
#include <optional>

namespace folkroll {

// The desktop's keyring, where the password of a sync account is kept; never a file. Each call
// waits for the keyring's answer, which a running keyring gives at once.

// The name an account's password is kept under: the user at the server.
QString KeyringKey(const QString& user, const QString& server);

// The password kept under key; nothing, with the reason in failure, when there is none or no
// keyring answers.
std::optional<QString> ReadKeyringPassword(const QString& key, QString& failure);
// Keeps password under key; false, with the reason in failure, when the keyring refuses.
bool WriteKeyringPassword(const QString& key, const QString& password, QString& failure);

}  // namespace folkroll
