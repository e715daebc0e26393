#include "book/typed_nodes.h"

#include <utility>

#include "book/date_time.h"
#include "book/xml_names.h"
#include "book/xml_text.h"

namespace folkroll {

TXMLFolkrollType::TXMLFolkrollType(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node node)
    : NodeBase(tree, node), persons_(std::make_shared<TXMLPersonTypeList>(tree, node)) {}

std::string TXMLFolkrollType::Remark() {
  return GetField("Remark");
}
std::shared_ptr<IXMLPersonTypeList> TXMLFolkrollType::Person() {
  return persons_;
}
void TXMLFolkrollType::SetRemark(std::string_view value) {
  SetField("Remark", value);
}

// The lists of a person or an address are made on first use: the person list reads the names of
// every person through a wrapper and never touches its addresses.
TXMLPersonType::TXMLPersonType(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node node)
    : NodeBase(std::move(tree), node) {}

std::string TXMLPersonType::FirstName() {
  return GetField("FirstName");
}
std::string TXMLPersonType::Middle() {
  return GetField("Middle");
}
std::string TXMLPersonType::LastName() {
  return GetField("LastName");
}
std::string TXMLPersonType::Birthday() {
  return GetField("Birthday");
}
std::shared_ptr<IXMLAddressTypeList> TXMLPersonType::Address() {
  if (!addresses_) addresses_ = std::make_shared<TXMLAddressTypeList>(SharedTree(), Node());
  return addresses_;
}
void TXMLPersonType::SetFirstName(std::string_view value) {
  SetField("FirstName", value);
}
void TXMLPersonType::SetMiddle(std::string_view value) {
  SetField("Middle", value);
}
void TXMLPersonType::SetLastName(std::string_view value) {
  SetField("LastName", value);
}
void TXMLPersonType::SetBirthday(std::string_view value) {
  SetField("Birthday", value);
}

std::string TXMLPersonType::UID() {
  return detail::FindAttribute(Node(), "UID").value();
}
void TXMLPersonType::SetUID(std::string_view value) {
  detail::WriteAttribute(Tree(), Node(), "UID", value);
}
std::string TXMLPersonType::VCardProperties() {
  const pugi::xml_node kept = detail::FirstChildNamed(Node(), "VCardProperties");
  return kept ? detail::ReadElementText(kept) : std::string();
}
void TXMLPersonType::SetVCardProperties(std::string_view value) {
  const pugi::xml_node kept = detail::FirstChildNamed(Node(), "VCardProperties");
  if (value.empty()) {
    if (!kept) return;
    detail::ReadElementText(kept);  // refuses an element that holds more than text
    Tree().Changed(Node());
    Node().remove_child(kept);
    return;
  }
  SetField("VCardProperties", value);
}

TXMLAddressType::TXMLAddressType(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node node)
    : NodeBase(std::move(tree), node) {}

std::string TXMLAddressType::AddrType() {
  return detail::ReadAttribute(Tree(), Node(), "AddrType");
}
std::shared_ptr<IXMLString_List> TXMLAddressType::Street() {
  if (!streets_) streets_ = std::make_shared<TXMLString_List>(SharedTree(), Node(), "Street");
  return streets_;
}
std::string TXMLAddressType::Town() {
  return GetField("Town");
}
std::string TXMLAddressType::State() {
  return GetField("State");
}
std::string TXMLAddressType::County() {
  return GetField("County");
}
std::string TXMLAddressType::PostalCode() {
  return GetField("PostalCode");
}
std::shared_ptr<IXMLString_List> TXMLAddressType::Phone() {
  if (!phones_) phones_ = std::make_shared<TXMLString_List>(SharedTree(), Node(), "Phone");
  return phones_;
}
std::string TXMLAddressType::Email() {
  return GetField("Email");
}
std::string TXMLAddressType::URL() {
  return GetField("URL");
}

TDateTime TXMLAddressType::Modified() {
  return ParseDateTime(GetField("Modified"), Tree().settings, CurrentYear());
}

std::string TXMLAddressType::ModifiedText() {
  return GetField("Modified");
}

std::string TXMLAddressType::Title() {
  return GetField("Title");
}
std::string TXMLAddressType::Position() {
  return GetField("Position");
}
std::string TXMLAddressType::Fax() {
  return GetField("Fax");
}
std::string TXMLAddressType::Comment() {
  return GetField("Comment");
}
std::string TXMLAddressType::Country() {
  return GetField("Country");
}

void TXMLAddressType::SetAddrType(std::string_view value) {
  detail::WriteAttribute(Tree(), Node(), "AddrType", value);
}
void TXMLAddressType::SetTown(std::string_view value) {
  SetField("Town", value);
}
void TXMLAddressType::SetState(std::string_view value) {
  SetField("State", value);
}
void TXMLAddressType::SetCounty(std::string_view value) {
  SetField("County", value);
}
void TXMLAddressType::SetPostalCode(std::string_view value) {
  SetField("PostalCode", value);
}
void TXMLAddressType::SetEmail(std::string_view value) {
  SetField("Email", value);
}
void TXMLAddressType::SetURL(std::string_view value) {
  SetField("URL", value);
}

void TXMLAddressType::SetModified(const TDateTime& value) {
  SetField("Modified", FormatDateTime(value, Tree().settings));
}

void TXMLAddressType::SetTitle(std::string_view value) {
  SetField("Title", value);
}
void TXMLAddressType::SetPosition(std::string_view value) {
  SetField("Position", value);
}
void TXMLAddressType::SetFax(std::string_view value) {
  SetField("Fax", value);
}
void TXMLAddressType::SetComment(std::string_view value) {
  SetField("Comment", value);
}
void TXMLAddressType::SetCountry(std::string_view value) {
  SetField("Country", value);
}

}  // namespace folkroll
