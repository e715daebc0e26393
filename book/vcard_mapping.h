#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "book/date_time.h"
#include "book/folkroll_types.h"
#include "book/regional_settings.h"
#include "book/vcard_card.h"

namespace folkroll {

// A person as plain values, between the book and a card. Text is as the book holds it; a value
// that is blank (nothing left after trimming characters up to the blank) does not reach a card.
// A record holds its texts (Text is std::string); a view points into the book (std::string_view)
// and is good until the book changes: a pass over many persons reads them without copying.
template <typename Text>
struct BasicAddressRecord {
  Text type;
  std::vector<Text> streets;
  Text town;
  Text state;
  Text county;
  Text postalCode;
  Text country;
  std::vector<Text> phones;
  Text fax;
  Text email;
  Text url;
  Text title;
  Text position;
  Text comment;
  Text modified;  // the Modified text in the book's regional format

  bool operator==(const BasicAddressRecord&) const = default;
};

template <typename Text>
struct BasicPersonRecord {
  Text uid;
  Text firstName;
  Text middle;
  Text lastName;
  Text birthday;
  std::vector<BasicAddressRecord<Text>> addresses;
  // The kept vCard properties: unfolded 4.0 content lines joined by line feeds.
  Text kept;

  bool operator==(const BasicPersonRecord&) const = default;
};

using AddressRecord = BasicAddressRecord<std::string>;
using PersonRecord = BasicPersonRecord<std::string>;
using PersonView = BasicPersonRecord<std::string_view>;

// Reads a person without changing the book: fields that are missing read as empty and are not
// created. Fails with "Element does not contain a single text node" as the fields do.
PersonRecord ReadPersonRecord(const IXMLPersonType& person);
// The same as a view of the Person element, whose room (its lists of addresses and lines) is
// reused from the person read before.
void ReadPersonView(pugi::xml_node person, PersonView& view);

// Makes the person the record: names, birthday, UID, kept properties; its addresses are replaced
// by the record's, each written with every field in the order a new address has them.
void WritePersonRecord(const IXMLPersonType& person, const PersonRecord& record);

// The XML of a new Person element that is the record, appended to xml: what a new person becomes
// through WritePersonRecord, element for element, for many persons added at once
// (detail::ParseAppend).
void AppendNewPersonXml(const PersonRecord& record, std::string& xml);

// The card of a person. The field table in the README is the contract:
//   N and FN from the names; BDAY from Birthday, as a date when it reads as one, else as text;
//   each address as a group item1, item2, ... of ADR (street lines as the street's values, town,
//   state, postal code, country), X-FOLKROLL-COUNTY, TEL per phone line, TEL;TYPE=fax, EMAIL, URL,
//   TITLE, ROLE (Position), NOTE (Comment), REV (Modified); the type as TYPE=home or TYPE=work on
//   the typed properties for "Home" and "Work", as X-ABLabel otherwise; then the kept properties.
// Writing the card of the same record always gives the same bytes.
VCard CardOfPerson(const PersonRecord& person, const RegionalSettings& settings);
// The text of that card (BEGIN:VCARD to END:VCARD, in the version asked for) appended to out, as
// WriteVCard would write CardOfPerson, without making the card. currentYear is the year of a
// Modified written without one (CurrentYear(), asked once for many persons).
void AppendPersonVCard(const PersonRecord& person, const RegionalSettings& settings,
                       int currentYear, VCardVersion version, std::string& out);
void AppendPersonVCard(const PersonView& person, const RegionalSettings& settings, int currentYear,
                       VCardVersion version, std::string& out);

// The person a card holds, the reverse of CardOfPerson for every card it writes. Cards of other
// programs: a group holding address properties (or an X-ABLabel) is one address; ungrouped address
// properties go to the address of their TYPE home or work, untyped ones to the first address (or
// a new one of type "Other"); a property whose field is taken already, and every property without
// a field, is kept. An address without REV is modified today.
PersonRecord PersonOfCard(const VCard& card, const RegionalSettings& settings,
                          const TDateTime& today);

// True when text is blank: nothing is left after trimming characters up to the blank.
bool IsBlankText(std::string_view text);

}  // namespace folkroll
