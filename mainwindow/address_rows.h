#pragma once

#include <QString>
#include <array>
#include <string>
#include <string_view>

#include "book/folkroll_types.h"

namespace folkroll {

// Labels of the address grid that other code looks up by name; the person entry window's grid
// uses the name labels and kAddrTypeLabel too.
inline constexpr char kTitleLabel[] = "Title";
inline constexpr char kFirstNameLabel[] = "First Name";
inline constexpr char kMiddleLabel[] = "Middle";
inline constexpr char kLastNameLabel[] = "Last Name";
inline constexpr char kBirthdayLabel[] = "Birthday";
inline constexpr char kStreetAddrLabel[] = "Street Addr";
inline constexpr char kPhoneLabel[] = "Phone";
inline constexpr char kEmailLabel[] = "E-mail";
inline constexpr char kUrlLabel[] = "URL";
inline constexpr char kModifiedLabel[] = "Modified";
inline constexpr char kAddrTypeLabel[] = "AddrType";

// What a row of the address grid shows.
enum class RowKind {
  PersonField,   // a text field of the person, shared by all its addresses
  AddressField,  // a text field of the address
  StreetLines,   // one row per Street line, labelled by LineRowLabel
  PhoneLines,    // one row per Phone line, labelled by LineRowLabel
  Modified,      // the address's Modified date-time; the row is always present
};

// One row of the address grid. Field rows read and write their field through the member
// functions of the person or of the address, as kind says.
struct AddressRow {
  const char* label;
  RowKind kind;
  std::string (IXMLPersonType::*personGet)() const = nullptr;
  void (IXMLPersonType::*personSet)(std::string_view) const = nullptr;
  std::string (IXMLAddressType::*addressGet)() const = nullptr;
  void (IXMLAddressType::*addressSet)(std::string_view) const = nullptr;
};

// The rows of the address grid in the order the grid shows them; the address text files use the
// same labels.
const std::array<AddressRow, 18>& AddressRows();

// The label of line index (from 0) of a Street or Phone list holding count lines: the base label
// alone for fewer than two lines, otherwise the base label, a blank and index + 1.
QString LineRowLabel(const QString& baseLabel, int index, int count);

// A person and one of its addresses, the place a grid row is read from and written to. The address
// is an empty handle for a person without any address; then only the person's rows apply.
struct RowTarget {
  IXMLPersonType person;
  IXMLAddressType address;
};

// True when the row has a place in target: person rows always, the others with an address.
bool RowApplies(const AddressRow& row, const RowTarget& target);
// A field row's text, read from the person or the address.
std::string ReadField(const AddressRow& row, const RowTarget& target);
void WriteField(const AddressRow& row, const RowTarget& target, std::string_view value);
// The Street or Phone list of a line row.
IXMLString_List RowLines(const AddressRow& row, const IXMLAddressType& address);

}  // namespace folkroll
