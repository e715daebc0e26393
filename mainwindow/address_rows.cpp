/*
 * Describes the address grid's 18 rows as one constant table in display order. Each row holds its
 * label, its kind and, for field rows, member pointers to the getter and setter of the person or
 * the address. Callers walk AddressRows and skip rows for which RowApplies is false. Field rows
 * are read and written through ReadField and WriteField. Street and Phone rows expand into one
 * grid row per line through RowLines and LineRowLabel.
 */
#include "mainwindow/address_rows.h"

namespace folkroll {

namespace {

// Only the pointer pair matching the kind is set; the other pair stays null.
constexpr AddressRow PersonRow(const char* label, std::string (IXMLPersonType::*get)() const,
                               void (IXMLPersonType::*set)(std::string_view) const) {
  return {label, RowKind::PersonField, get, set, nullptr, nullptr};
}

constexpr AddressRow AddressFieldRow(const char* label, std::string (IXMLAddressType::*get)() const,
                                     void (IXMLAddressType::*set)(std::string_view) const) {
  return {label, RowKind::AddressField, nullptr, nullptr, get, set};
}

// The Street, Phone and Modified entries name no member functions, so the defaults leave all four
// pointers null.
constexpr std::array<AddressRow, 18> kRows = {{
    AddressFieldRow(kTitleLabel, &IXMLAddressType::Title, &IXMLAddressType::SetTitle),
    PersonRow(kFirstNameLabel, &IXMLPersonType::FirstName, &IXMLPersonType::SetFirstName),
    PersonRow(kMiddleLabel, &IXMLPersonType::Middle, &IXMLPersonType::SetMiddle),
    PersonRow(kLastNameLabel, &IXMLPersonType::LastName, &IXMLPersonType::SetLastName),
    PersonRow(kBirthdayLabel, &IXMLPersonType::Birthday, &IXMLPersonType::SetBirthday),
    AddressFieldRow("Position", &IXMLAddressType::Position, &IXMLAddressType::SetPosition),
    {kStreetAddrLabel, RowKind::StreetLines},
    AddressFieldRow("Town", &IXMLAddressType::Town, &IXMLAddressType::SetTown),
    AddressFieldRow("County", &IXMLAddressType::County, &IXMLAddressType::SetCounty),
    AddressFieldRow("State", &IXMLAddressType::State, &IXMLAddressType::SetState),
    AddressFieldRow("Postal Code", &IXMLAddressType::PostalCode, &IXMLAddressType::SetPostalCode),
    AddressFieldRow("Country", &IXMLAddressType::Country, &IXMLAddressType::SetCountry),
    {kPhoneLabel, RowKind::PhoneLines},
    AddressFieldRow("Fax", &IXMLAddressType::Fax, &IXMLAddressType::SetFax),
    AddressFieldRow(kEmailLabel, &IXMLAddressType::Email, &IXMLAddressType::SetEmail),
    AddressFieldRow(kUrlLabel, &IXMLAddressType::URL, &IXMLAddressType::SetURL),
    AddressFieldRow("Comment", &IXMLAddressType::Comment, &IXMLAddressType::SetComment),
    {kModifiedLabel, RowKind::Modified},
}};

}  // namespace

const std::array<AddressRow, 18>& AddressRows() {
  return kRows;
}

// For three lines, index 0 gives "Phone 1" and index 2 gives "Phone 3"; a single line gives
// "Phone" alone.
QString LineRowLabel(const QString& baseLabel, int index, int count) {
  if (count < 2) return baseLabel;
  return baseLabel + u' ' + QString::number(index + 1);
}

bool RowApplies(const AddressRow& row, const RowTarget& target) {
  // A null person makes no row apply. A person with an empty address handle gets only its
  // PersonField rows.
  return target.person && (row.kind == RowKind::PersonField || target.address);
}

std::string ReadField(const AddressRow& row, const RowTarget& target) {
  // Every kind except PersonField is read through addressGet.
  if (row.kind == RowKind::PersonField) return (target.person.*row.personGet)();
  return (target.address.*row.addressGet)();
}

void WriteField(const AddressRow& row, const RowTarget& target, std::string_view value) {
  if (row.kind == RowKind::PersonField) {
    (target.person.*row.personSet)(value);
  } else {
    (target.address.*row.addressSet)(value);
  }
}

// Any kind other than StreetLines gives the Phone list.
IXMLString_List RowLines(const AddressRow& row, const IXMLAddressType& address) {
  return row.kind == RowKind::StreetLines ? address.Street() : address.Phone();
}

}  // namespace folkroll
