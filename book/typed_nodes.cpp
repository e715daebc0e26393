/*
 * Accessors of the typed person, address and string-list nodes that do more than read or write one
 * child element's text. They cover the UID and AddrType attributes, the optional VCardProperties
 * element, the Modified date in the book's regional format, and the filling of new string-list
 * lines. Writes go through the detail helpers together with the shared tree.
 */
#include <string>

#include "book/date_time.h"
#include "book/detail/document_tree.h"
#include "book/detail/xml_names.h"
#include "book/folkroll_types.h"
#include "book/xml_text.h"

// The fields of the typed view that are more than a text element; the plain ones are defined
// where they are declared.

namespace folkroll {

// Reads the attribute directly; pugixml gives "" for a missing attribute, so a person without a
// UID reads as empty.
std::string TXMLPersonType::UID() const {
  return detail::FindAttribute(Node(), "UID").value();
}
void TXMLPersonType::SetUID(std::string_view value) const {
  detail::WriteAttribute(Tree(), Node(), "UID", value);
}

std::string TXMLPersonType::VCardProperties() const {
  const pugi::xml_node kept = detail::FirstChildNamed(Node(), "VCardProperties");
  return kept ? detail::ReadElementText(kept) : std::string();
}
// An empty value removes the element rather than leaving it empty, and does nothing when the
// element is already absent.
void TXMLPersonType::SetVCardProperties(std::string_view value) const {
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

std::string TXMLAddressType::AddrType() const {
  return detail::ReadAttribute(Tree(), Node(), "AddrType");
}
void TXMLAddressType::SetAddrType(std::string_view value) const {
  detail::WriteAttribute(Tree(), Node(), "AddrType", value);
}

TDateTime TXMLAddressType::Modified() const {
  // The book's regional settings and the current year are handed to the parser along with the
  // element's text.
  return ParseDateTime(GetField("Modified"), Tree().settings, CurrentYear());
}
void TXMLAddressType::SetModified(const TDateTime& value) const {
  SetField("Modified", FormatDateTime(value, Tree().settings));
}

TXMLNode TXMLString_List::Add(std::string_view text) const {
  return Filled(Append(), text);
}
TXMLNode TXMLString_List::Insert(int childIndex, std::string_view text) const {
  return Filled(InsertBefore(childIndex), text);
}
std::string TXMLString_List::Items(int index) const {
  return detail::ReadElementText(At(index));
}
void TXMLString_List::SetItems(int index, std::string_view text) const {
  detail::WriteElementText(Tree(), At(index), text);
}
// Writes the text into the new line and wraps the line in a node on the same shared tree; Add and
// Insert differ only in where the line goes.
TXMLNode TXMLString_List::Filled(pugi::xml_node line, std::string_view text) const {
  detail::WriteElementText(Tree(), line, text);
  return TXMLNode(SharedTree(), line);
}

}  // namespace folkroll
