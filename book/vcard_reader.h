#pragma once

#include <cstddef>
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

// A part of a file of vCards that can be read on its own: its bytes (without the byte order mark
// of the file's start) and the number of its first line in the file.
struct VCardFilePart {
  std::string_view bytes;
  int firstLine = 1;
  bool whole = true;  // the only part: a file without any card is refused
};

// Cuts the file into at most parts parts, each but the first beginning with a card, so that reading
// them one after the other (ReadVCardPart) finds the cards of the file and its first fault, as
// ReadVCards does. Fewer parts where the file gives no place to cut.
std::vector<VCardFilePart> SplitVCardFile(std::string_view bytes, std::size_t parts);

// Reads one part as ReadVCards reads a file, with the line numbers of the whole file. A part that
// ends inside a card fails as a file would.
void ReadVCardPart(const VCardFilePart& part, const std::function<void(VCard&)>& onCard);

// One unfolded content line of a 4.0 card (group.NAME;params:value). Throws BookError
// "a line without a colon" when it has none.
VCardProperty ParseVCardLine(std::string_view line);
// The same into property, whose strings keep their room.
void ParseVCardLine(std::string_view line, VCardProperty& property);

}  // namespace folkroll
