#pragma once

#include <string_view>

#include "book/byte_sink.h"
#include "book/date_time.h"
#include "book/folkroll_types.h"
#include "book/vcard_card.h"

namespace folkroll {

// A whole book to and from vCards.

struct VCardImportCounts {
  int added = 0;
  int updated = 0;

  bool operator==(const VCardImportCounts&) const = default;
};

// Gives every person without a UID a new one (each a change of the book); the number given. A UID,
// once given, is never changed.
int GiveUIDs(const IXMLFolkrollType& book);

// Gives the person a new UID when it has none (a change); true when it did.
bool GiveUID(const IXMLPersonType& person);

// The card of one person, Modified read in the book's regional format.
VCard CardOfBookPerson(const IXMLPersonType& person);

// Writes the cards of every person, in the book's order, without changing the book: persons
// without a UID get cards without one (GiveUIDs first).
void WriteBookVCards(const IXMLFolkrollType& book, VCardVersion version, detail::ByteSink& sink);

// Reads the whole file first, so a fault (BookError "Line <n>: ...") leaves the book as it was;
// then makes each card a new person at the end of the book, or updates the person that has the
// card's UID: its names, birthday, addresses and kept properties become the card's. A card without
// UID gets a new one. Modified of addresses whose card has no REV is today.
VCardImportCounts ImportVCards(const IXMLFolkrollType& book, std::string_view bytes,
                               const TDateTime& today);

}  // namespace folkroll
