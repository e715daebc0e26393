#pragma once

#include <optional>
#include <string>
#include <vector>

#include "book/folkroll_types.h"

namespace folkroll {

// What a book remembers of its address book on a CardDAV server, kept in the element Sync of the
// root: the account, the server's sync token, and for each person that reached the server its
// card's address, ETag and the fingerprint of the card as last synced. An entry whose person is
// gone from the book is a deletion the server has not seen yet.

struct SyncedCard {
  std::string uid;          // the person's UID
  std::string href;         // the card's path on the server, percent-decoded
  std::string etag;         // as the server gave it, quotes included; "" when unknown
  std::string fingerprint;  // of the card last sent or received

  bool operator==(const SyncedCard&) const = default;
};

struct SyncAccount {
  std::string server;       // the address the user gave, without credentials
  std::string user;
  std::string addressBook;  // the address book's full URL; "" until one was chosen

  bool operator==(const SyncAccount&) const = default;
};

struct SyncState {
  SyncAccount account;
  std::string token;  // "" before the first sync
  std::vector<SyncedCard> cards;

  bool operator==(const SyncState&) const = default;
};

// The book's sync state; nothing when it has no account. Reading changes nothing.
std::optional<SyncState> ReadSyncState(const IXMLFolkrollType& book);

// Replaces the book's Sync element with state (a change), keeping its place among the root's
// children; a book without one gets it after its last child.
void WriteSyncState(const IXMLFolkrollType& book, const SyncState& state);

}  // namespace folkroll
