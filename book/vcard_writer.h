#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "book/byte_sink.h"
#include "book/vcard_card.h"

namespace folkroll {

// One content line, unfolded and without its line end: group.NAME;PARAM=value:value. Parameter
// values holding , ; : or a double quote are quoted; ^, line breaks and double quotes in them are
// written as RFC 6868 ^ escapes.
std::string FormatVCardLine(const VCardProperty& property);

// FormatVCardLine appended to out.
void AppendVCardLine(std::string& out, const VCardProperty& property);

// Ends the content line that out holds from lineStart on: CR LF, the line folded in place when it
// is longer than 75 octets.
void EndVCardLine(std::string& out, std::size_t lineStart);

// BEGIN:VCARD and VERSION (4.0 or 3.0); END:VCARD. Each line ended by CR LF.
void AppendVCardBegin(std::string& out, VCardVersion version);
void AppendVCardEnd(std::string& out);

// Writes BEGIN:VCARD, VERSION (4.0 or 3.0), the card's properties in their order and END:VCARD:
// UTF-8 without byte order mark, CR LF line ends, lines folded at 75 octets without splitting a
// character. The same card always gives the same bytes.
void WriteVCard(const VCard& card, VCardVersion version, detail::ByteSink& sink);

// WriteVCard into a string.
std::string VCardText(const VCard& card, VCardVersion version);

}  // namespace folkroll
