#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "book/vcard_card.h"

namespace folkroll {

// Reads a file of vCards 2.1, 3.0 or 4.0: UTF-8 with or without byte order mark, CR LF or LF line
// ends, folded lines, quoted and ^-escaped parameters, bare 2.1 parameters (TEL;HOME;VOICE), and
// 2.1 values in quoted-printable (soft line breaks too) or in an 8-bit CHARSET. Every value reaches
// the card as UTF-8 in the escaped form of 4.0: ENCODING=QUOTED-PRINTABLE and CHARSET are resolved
// and dropped, line breaks inside a value become \n.
//
// Hands each card to onCard as soon as its END:VCARD is read. The first fault throws BookError
// "Line <n>: <reason>" (no BEGIN:VCARD, a card without END:VCARD, an unknown version, a line
// without a colon, bytes that are not text in the named character set); the cards before it were
// handed over already, so a caller that wants all or nothing reads the file twice (CheckVCards).
void ReadVCards(std::string_view bytes, const std::function<void(VCard&)>& onCard);

// Every card of the file; throws as ReadVCards.
std::vector<VCard> ReadVCardList(std::string_view bytes);

// Reads the whole file, keeping nothing; gives the number of cards. Throws as ReadVCards.
int CheckVCards(std::string_view bytes);

// One unfolded content line of a 4.0 card (group.NAME;params:value). Throws BookError
// "a line without a colon" when it has none.
VCardProperty ParseVCardLine(std::string_view line);

}  // namespace folkroll
