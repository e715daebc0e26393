#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "book/date_time.h"
#include "book/folkroll_types.h"
#include "book/regional_settings.h"
#include "book/sync_state.h"
#include "book/vcard_mapping.h"

namespace folkroll {

// What one sync did, for its summary.
struct SyncCounts {
  int received = 0;
  int sent = 0;
  int deleted = 0;
  int conflicts = 0;

  bool operator==(const SyncCounts&) const = default;
};

// "Synced with <server>: 3 received, 2 sent, 1 deleted, 0 conflicts."
std::string SyncSummary(const std::string& server, const SyncCounts& counts);

// The text that starts the Comment of a person kept from this computer in a conflict.
inline constexpr std::string_view kConflictComment = "Sync conflict, kept from this computer:";

// The card a person would be written as (vCard 4.0), and its fingerprint: the sync compares
// these, never the server's bytes, so a server that reorders or refolds a card changes nothing.
std::string CardTextOf(const PersonRecord& person, const RegionalSettings& settings);
std::string CardFingerprint(std::string_view cardText);

// One request the sync has to make to bring the server up to date.
struct Upload {
  enum class Kind { Create, Update, Delete };
  Kind kind = Kind::Create;
  int item = 0;          // the person (Create, Update) or the pending deletion (Delete)
  std::string href;      // percent-decoded path of the card
  std::string etag;      // the If-Match of Update and Delete
  std::string cardText;  // the body of Create and Update
};

// The sync of one book worked out in memory: the persons as they stand, what the server changed,
// what has to be sent. The book itself changes only in Apply, at the end, so a sync that fails
// half way leaves it as it was; every rule here also holds when the previous sync stopped half
// way (a card already on the server that the book does not know is matched by its UID).
class SyncPlan {
 public:
  // collectionPath: the address book's path, percent-decoded, ending in "/".
  SyncPlan(const IXMLFolkrollType& book, const SyncState& state, std::string collectionPath,
           const RegionalSettings& settings, const TDateTime& today);

  // The ETag last synced for the card at href, or nothing when the book knows no such card.
  std::optional<std::string> KnownETag(const std::string& href) const;
  // Every href the book knows on the server (for a full listing: those it lacks are gone).
  std::vector<std::string> KnownHrefs() const;

  // A card the server holds in a version the book has not seen.
  void ServerChanged(const std::string& href, const std::string& etag, PersonRecord card);
  // A card the server no longer holds.
  void ServerGone(const std::string& href);

  // What is still to be sent; each is settled by one of the calls below before the next round.
  std::vector<Upload> Uploads() const;
  // The server took a Create or Update; etag "" when it did not say.
  void Sent(const Upload& upload, const std::string& etag);
  // The server took a Delete, or the card was gone already (sent false).
  void Deleted(const Upload& upload, bool sent);
  // The server refused an Update or Delete because the card is gone: it goes again as new.
  void GoneMeanwhile(const Upload& upload);
  // A Create found its href taken: the card gets another.
  void HrefTaken(const Upload& upload);

  // Writes everything into the book: persons changed, added and deleted, UIDs given, the sync
  // state with the account and token of synced (its cards come from the plan). False when nothing
  // in the book would change.
  bool Apply(const IXMLFolkrollType& book, const SyncState& synced);

  const SyncCounts& Counts() const { return counts_; }

 private:
  struct Slot {
    int bookIndex = -1;  // -1: a person this sync adds
    PersonRecord record;
    std::string fingerprint;
    bool write = false;   // record goes into the book
    bool remove = false;  // the person leaves the book
    bool uidGiven = false;
    std::string newHref;  // the href a Create uses
    std::optional<SyncedCard> synced;
  };

  std::string Fingerprint(PersonRecord record) const;
  std::string NewHref(const std::string& uid) const;
  int AddSlot(PersonRecord record, std::optional<SyncedCard> synced);
  void TakeServerVersion(int slot, const std::string& href, const std::string& etag,
                         PersonRecord card);
  void KeepConflictCopy(PersonRecord copy);
  void Link(int slot, SyncedCard card);
  void Unlink(int slot);


  std::string collectionPath_;
  RegionalSettings settings_;
  TDateTime today_;
  std::vector<Slot> slots_;
  std::vector<std::optional<SyncedCard>> pendingDeletions_;
  std::unordered_map<std::string, int> slotOfUid_;
  std::unordered_map<std::string, int> slotOfHref_;
  std::unordered_map<std::string, int> deletionOfHref_;
  SyncCounts counts_;
};

}  // namespace folkroll
