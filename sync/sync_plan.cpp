/*
 * Works out one sync of a book in memory. The constructor reads every person into a slot, gives a
 * UID where one is missing or repeated, fingerprints each, and links slots to the cards of the
 * last sync by UID; last-synced cards with no person left become pending deletions. The session
 * then reports what the server changed (ServerChanged, ServerGone), asks for Uploads and settles
 * each with Sent, Deleted, GoneMeanwhile or HrefTaken, and Apply writes the result at the end.
 * slotOfUid_, slotOfHref_ and deletionOfHref_ index slots_ and pendingDeletions_, and Link and
 * Unlink keep slotOfHref_ in step with each slot's synced card.
 */
#include "sync/sync_plan.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_set>

#include "book/vcard_book.h"
#include "book/vcard_uid.h"
#include "book/vcard_writer.h"

namespace folkroll {

namespace {

// Puts the count before the word that fits it: Plural(1, "conflict", "conflicts") gives "1
// conflict", while Plural(0, ...) gives "0 conflicts".
std::string Plural(int count, const char* one, const char* more) {
  return std::to_string(count) + ' ' + (count == 1 ? one : more);
}

// The name part of a new card's href: the UID where it is safe in a path, else a fresh one.
std::string HrefName(const std::string& uid) {
  std::string name = uid;
  constexpr std::string_view kUrn = "urn:uuid:";
  // A UID like "urn:uuid:1b2c-77" names the card "1b2c-77"; a UID without the prefix is tested as
  // it stands.
  if (name.starts_with(kUrn)) name.erase(0, kUrn.size());
  // Only letters, digits, "-", "_" and "." pass, at most 100 of them, so a UID holding "/", "@" or
  // a space never reaches the path and the card is named from a fresh UID instead.
  const bool safe = !name.empty() && name.size() <= 100 &&
                    std::all_of(name.begin(), name.end(), [](unsigned char c) {
                      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
                    });
  return safe ? name : NewVCardUID().substr(kUrn.size());
}

}  // namespace

// Only the conflicts take a singular; received, sent and deleted read the same for any count.
std::string SyncSummary(const std::string& server, const SyncCounts& counts) {
  return "Synced with " + server + ": " + std::to_string(counts.received) + " received, " +
         std::to_string(counts.sent) + " sent, " + std::to_string(counts.deleted) + " deleted, " +
         Plural(counts.conflicts, "conflict", "conflicts") + ".";
}

// Always written as vCard 4.0, whatever version the server sent, so two records with the same
// content give the same text.
std::string CardTextOf(const PersonRecord& person, const RegionalSettings& settings) {
  return VCardText(CardOfPerson(person, settings), VCardVersion::k40);
}

std::string CardFingerprint(std::string_view cardText) {
  // 64-bit FNV-1a: it only has to tell a changed card from the one last synced.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : cardText) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  // Sixteen hex digits and the terminating null. %016llx pads with zeros, so a hash of 0xabc comes
  // out as "0000000000000abc" and every fingerprint has the same length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Slot i stands for person i of the book, so bookIndex and the position in slots_ agree for every
// person read here; slots added later get -1.
SyncPlan::SyncPlan(const IXMLFolkrollType& book, const SyncState& state, std::string collectionPath,
                   const RegionalSettings& settings, const TDateTime& today)
    : collectionPath_(std::move(collectionPath)), settings_(settings), today_(today) {
  const IXMLPersonTypeList persons = book.Person();
  const int count = persons.Count();
  slots_.reserve(count);
  for (int i = 0; i < count; ++i) {
    Slot slot;
    slot.bookIndex = i;
    slot.record = ReadPersonRecord(persons.Items(i));
    // A person without a UID, or one that repeats another's, gets its own: the server knows
    // cards by it.
    if (slot.record.uid.empty() || slotOfUid_.contains(slot.record.uid)) {
      slot.record.uid = NewVCardUID();
      slot.uidGiven = true;
    }
    // Taken after the UID is settled, so it is the fingerprint of the record the plan keeps and
    // later compares with the one last synced.
    slot.fingerprint = Fingerprint(slot.record);
    // The UID is new to the map by now, so emplace always adds it.
    slotOfUid_.emplace(slot.record.uid, i);
    slots_.push_back(std::move(slot));
  }
  // A card of the last sync is linked to the person with its UID, unless that person is linked
  // already or another person holds its href. Any other card, whether for a person deleted here or
  // a repeat, is to be deleted on the server, once per href.
  for (const SyncedCard& card : state.cards) {
    const auto found = slotOfUid_.find(card.uid);
    if (found != slotOfUid_.end() && !slots_[found->second].synced &&
        !slotOfHref_.contains(card.href)) {
      Link(found->second, card);
    } else if (!deletionOfHref_.contains(card.href) && !slotOfHref_.contains(card.href)) {
      deletionOfHref_.emplace(card.href, static_cast<int>(pendingDeletions_.size()));
      pendingDeletions_.push_back(card);
    }
  }
}

// Takes the record by value, so the sort below leaves the caller's record alone.
std::string SyncPlan::Fingerprint(PersonRecord record) const {
  // A server may keep a card's properties in an order of its own; the kept ones are the only
  // ones the mapping writes in the order they came, so they are compared in one order.
  std::vector<std::string> kept;
  // Splits kept at each newline: "b\na" gives "b" and "a", an empty string gives nothing, and a
  // trailing newline adds no empty line.
  for (std::size_t start = 0; start < record.kept.size();) {
    std::size_t end = record.kept.find('\n', start);
    if (end == std::string::npos) end = record.kept.size();
    kept.emplace_back(record.kept, start, end - start);
    start = end + 1;
  }
  std::sort(kept.begin(), kept.end());
  record.kept.clear();
  // Joined again with no trailing newline, so "b\na" and "a\nb" both become "a\nb" and fingerprint
  // alike.
  for (const std::string& line : kept) record.kept += (record.kept.empty() ? "" : "\n") + line;
  return CardFingerprint(CardTextOf(record, settings_));
}

std::string SyncPlan::NewHref(const std::string& uid) const {
  // collectionPath_ ends in "/", so "/cards/" and the UID "urn:uuid:1b2c-77" give
  // "/cards/1b2c-77.vcf".
  return collectionPath_ + HrefName(uid) + ".vcf";
}

void SyncPlan::Link(int slot, SyncedCard card) {
  // Drops the slot's old href first, so a slot never stays listed under two hrefs.
  Unlink(slot);
  slotOfHref_[card.href] = slot;
  slots_[slot].synced = std::move(card);
}

void SyncPlan::Unlink(int slot) {
  // Nothing to do for a slot never synced or already unlinked.
  if (!slots_[slot].synced) return;
  slotOfHref_.erase(slots_[slot].synced->href);
  slots_[slot].synced.reset();
}

// A slot added here keeps bookIndex -1, so Apply adds it to the book as a new person.
int SyncPlan::AddSlot(PersonRecord record, std::optional<SyncedCard> synced) {
  Slot slot;
  slot.fingerprint = Fingerprint(record);
  slot.record = std::move(record);
  slot.write = true;
  const int index = static_cast<int>(slots_.size());
  slotOfUid_[slot.record.uid] = index;
  slots_.push_back(std::move(slot));
  // A card that came from the server is linked with the slot's own UID and fingerprint, so it
  // counts as unchanged and Uploads does not send it back.
  if (synced) {
    synced->uid = slots_[index].record.uid;
    synced->fingerprint = slots_[index].fingerprint;
    Link(index, std::move(*synced));
  }
  return index;
}

// Linked persons are looked up before pending deletions. An href stays in deletionOfHref_ only
// while its deletion is set, since every reset of a deletion also erases its entry, so the
// dereference finds a card.
std::optional<std::string> SyncPlan::KnownETag(const std::string& href) const {
  if (const auto found = slotOfHref_.find(href); found != slotOfHref_.end())
    return slots_[found->second].synced->etag;
  if (const auto found = deletionOfHref_.find(href); found != deletionOfHref_.end())
    return pendingDeletions_[found->second]->etag;
  return std::nullopt;
}

std::vector<std::string> SyncPlan::KnownHrefs() const {
  std::vector<std::string> hrefs;
  // The order follows the hash maps and is not fixed.
  for (const auto& [href, slot] : slotOfHref_) hrefs.push_back(href);
  for (const auto& [href, deletion] : deletionOfHref_) hrefs.push_back(href);
  return hrefs;
}

void SyncPlan::TakeServerVersion(int index, const std::string& href, const std::string& etag,
                                 PersonRecord card) {
  // The server's card takes the person's UID, so both versions are fingerprinted with the same
  // UID.
  card.uid = slots_[index].record.uid;
  const std::string fingerprint = Fingerprint(card);
  // Changed here means never synced, or no longer matching the fingerprint last synced.
  const bool localChanged =
      !slots_[index].synced || slots_[index].synced->fingerprint != slots_[index].fingerprint;
  // Equal fingerprints mean the server holds what the book holds: only the href and ETag are
  // taken, and nothing counts as received.
  if (fingerprint != slots_[index].fingerprint) {
    // Changed on both sides: the server's version takes the person's place, this computer's
    // stays beside it. (The copy may move the slots, so they are indexed afresh below.)
    if (localChanged) KeepConflictCopy(slots_[index].record);
    Slot& slot = slots_[index];
    slot.record = std::move(card);
    slot.fingerprint = fingerprint;
    slot.write = true;
    ++counts_.received;
  }
  // Either way the synced fingerprint now equals the slot's, so Uploads skips the person.
  Link(index, {slots_[index].record.uid, href, etag, fingerprint});
}

// The copy gets a fresh UID so it stands as a person of its own and goes to the server as a Create
// in the next round. The mark goes in front of the first address's comment: "met at a fair"
// becomes "Sync conflict, kept from this computer: met at a fair". A person with no address gets
// an "Other" address dated today to hold it.
void SyncPlan::KeepConflictCopy(PersonRecord copy) {
  copy.uid = NewVCardUID();
  if (copy.addresses.empty()) {
    AddressRecord address;
    address.type = "Other";
    address.modified = FormatDateTime(today_, settings_);
    copy.addresses.push_back(std::move(address));
  }
  std::string& comment = copy.addresses.front().comment;
  comment = std::string(kConflictComment) + (comment.empty() ? "" : " " + comment);
  AddSlot(std::move(copy), std::nullopt);
  ++counts_.conflicts;
}

void SyncPlan::ServerChanged(const std::string& href, const std::string& etag,
                             PersonRecord card) {
  // A card the book has synced: the server's version is weighed against this computer's.
  if (const auto found = slotOfHref_.find(href); found != slotOfHref_.end()) {
    TakeServerVersion(found->second, href, etag, std::move(card));
    return;
  }
  if (const auto found = deletionOfHref_.find(href); found != deletionOfHref_.end()) {
    // Deleted here, changed there: the change wins, the person comes back.
    card.uid = pendingDeletions_[found->second]->uid;
    pendingDeletions_[found->second].reset();
    deletionOfHref_.erase(found);
    if (slotOfUid_.contains(card.uid)) card.uid = NewVCardUID();
    AddSlot(std::move(card), SyncedCard{"", href, etag, ""});
    ++counts_.received;
    return;
  }
  // A card the book does not know: one it sent before without hearing back, matched by UID, or a
  // new person.
  if (const auto found = slotOfUid_.find(card.uid);
      !card.uid.empty() && found != slotOfUid_.end()) {
    const Slot& slot = slots_[found->second];
    if (!slot.synced && !slot.remove) {
      TakeServerVersion(found->second, href, etag, std::move(card));
      return;
    }
  }
  // A new person needs a UID that no other slot holds.
  if (card.uid.empty() || slotOfUid_.contains(card.uid)) card.uid = NewVCardUID();
  AddSlot(std::move(card), SyncedCard{"", href, etag, ""});
  ++counts_.received;
}

void SyncPlan::ServerGone(const std::string& href) {
  if (const auto found = slotOfHref_.find(href); found != slotOfHref_.end()) {
    // Every href in slotOfHref_ has a synced card, so slot.synced can be read below.
    const int index = found->second;
    Slot& slot = slots_[index];
    // Changed here, deleted there: the change wins and goes to the server as a new card.
    const bool unchanged = slot.synced->fingerprint == slot.fingerprint;
    Unlink(index);
    if (unchanged) {
      slot.remove = true;
      ++counts_.deleted;
    }
    return;
  }
  // A deletion already done on the server is dropped without being counted.
  if (const auto found = deletionOfHref_.find(href); found != deletionOfHref_.end()) {
    pendingDeletions_[found->second].reset();
    deletionOfHref_.erase(found);
  }
}

// Persons come first, with the slot index as item; deletions follow, with the index in
// pendingDeletions_. An unlinked slot is a Create at the href HrefTaken gave it, if any. A linked
// slot whose fingerprint moved since the last sync is an Update carrying the last ETag.
std::vector<Upload> SyncPlan::Uploads() const {
  std::vector<Upload> uploads;
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    const Slot& slot = slots_[i];
    if (slot.remove) continue;
    if (!slot.synced) {
      uploads.push_back({Upload::Kind::Create, i,
                         slot.newHref.empty() ? NewHref(slot.record.uid) : slot.newHref, "",
                         CardTextOf(slot.record, settings_)});
    } else if (slot.synced->fingerprint != slot.fingerprint) {
      uploads.push_back({Upload::Kind::Update, i, slot.synced->href, slot.synced->etag,
                         CardTextOf(slot.record, settings_)});
    }
  }
  for (int i = 0; i < static_cast<int>(pendingDeletions_.size()); ++i) {
    if (!pendingDeletions_[i]) continue;
    uploads.push_back(
        {Upload::Kind::Delete, i, pendingDeletions_[i]->href, pendingDeletions_[i]->etag, ""});
  }
  return uploads;
}

void SyncPlan::Sent(const Upload& upload, const std::string& etag) {
  // Links the person at the href sent to, with the fingerprint of what was sent, so the next
  // Uploads does not send it again.
  Slot& slot = slots_[upload.item];
  Link(upload.item, {slot.record.uid, upload.href, etag, slot.fingerprint});
  ++counts_.sent;
}

void SyncPlan::Deleted(const Upload& upload, bool sent) {
  // With sent false the count is left alone, so a card that was already gone does not count as
  // deleted by this sync.
  deletionOfHref_.erase(upload.href);
  pendingDeletions_[upload.item].reset();
  if (sent) ++counts_.deleted;
}

void SyncPlan::GoneMeanwhile(const Upload& upload) {
  // A refused Delete needs nothing more. A refused Update is unlinked, which makes the next
  // Uploads send the person as a Create.
  if (upload.kind == Upload::Kind::Delete) {
    Deleted(upload, false);
    return;
  }
  Unlink(upload.item);
}

void SyncPlan::HrefTaken(const Upload& upload) {
  // Only the href changes and the card keeps its UID; Uploads uses newHref for the next Create.
  slots_[upload.item].newHref = NewHref(NewVCardUID());
}

// Persons that stay and are neither added, rewritten nor given a UID are not touched.
bool SyncPlan::Apply(const IXMLFolkrollType& book, const SyncState& synced) {
  const IXMLPersonTypeList persons = book.Person();
  bool changed = false;
  std::vector<int> removals;
  for (Slot& slot : slots_) {
    if (slot.remove) {
      // A person added by this sync and then removed has bookIndex -1 and never reaches the book.
      if (slot.bookIndex >= 0) removals.push_back(slot.bookIndex);
      continue;
    }
    IXMLPersonType person;
    if (slot.bookIndex < 0) {
      person = persons.Add();
    } else if (slot.write || slot.uidGiven) {
      person = persons.Items(slot.bookIndex);
    }
    if (!person) continue;
    changed = true;
    if (slot.write || slot.bookIndex < 0) {
      WritePersonRecord(person, slot.record);
      // What the book holds now is what the next sync compares with.
      if (slot.synced) slot.synced->fingerprint = Fingerprint(ReadPersonRecord(person));
    } else {
      // Only the UID given by the constructor is written; the rest of the person stays as it was.
      person.SetUID(slot.record.uid);
    }
  }
  // Deleted from the highest index down, so the indices still to go keep pointing at the same
  // persons: removals {2, 5} delete 5, then 2.
  std::sort(removals.rbegin(), removals.rend());
  for (const int index : removals) persons.Delete(index);
  changed = changed || !removals.empty();

  // The account and token come from synced. The cards are rebuilt from linked persons that stay
  // and from deletions not yet done, so those are tried again at the next sync.
  SyncState state = synced;
  state.cards.clear();
  for (const Slot& slot : slots_)
    if (slot.synced && !slot.remove) state.cards.push_back(*slot.synced);
  for (const std::optional<SyncedCard>& deletion : pendingDeletions_)
    if (deletion) state.cards.push_back(*deletion);
  // False only when no person changed and the stored sync state already equals the new one.
  if (!changed && ReadSyncState(book) == state) return false;
  WriteSyncState(book, state);
  return true;
}

}  // namespace folkroll
