#include "book/person_texts.h"

#include <array>
#include <cstddef>

#include "book/node_wrapper.h"
#include "book/xml_names.h"

namespace folkroll {

namespace {

// The text pieces directly inside a field element, the way the getters would read a field of one
// piece.
void VisitElementText(pugi::xml_node element, TextKind kind, const PersonTextVisitor& visit) {
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      visit(kind, child.value());
  }
}

// A field that the getters read from the first element of its name.
struct SingleField {
  std::string_view name;
  TextKind kind;
};

constexpr std::array<SingleField, 4> kPersonFields = {{{"FirstName", TextKind::kText},
                                                       {"Middle", TextKind::kText},
                                                       {"LastName", TextKind::kText},
                                                       {"Birthday", TextKind::kText}}};

constexpr std::array<SingleField, 11> kAddressFields = {{{"Town", TextKind::kText},
                                                         {"State", TextKind::kText},
                                                         {"County", TextKind::kText},
                                                         {"PostalCode", TextKind::kText},
                                                         {"Country", TextKind::kText},
                                                         {"Fax", TextKind::kNumber},
                                                         {"Email", TextKind::kText},
                                                         {"URL", TextKind::kText},
                                                         {"Title", TextKind::kText},
                                                         {"Position", TextKind::kText},
                                                         {"Comment", TextKind::kText}}};

template <std::size_t N>
void VisitSingleFields(pugi::xml_node parent, const std::array<SingleField, N>& fields,
                       const PersonTextVisitor& visit) {
  for (const SingleField& field : fields) {
    if (const pugi::xml_node element = detail::FirstChildNamed(parent, field.name))
      VisitElementText(element, field.kind, visit);
  }
}

void VisitAddress(pugi::xml_node address, const PersonTextVisitor& visit) {
  for (pugi::xml_attribute attribute = address.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    if (detail::NameMatches(attribute.name(), "AddrType")) {
      visit(TextKind::kText, attribute.value());
      break;
    }
  }
  // Every line of the two lists counts, each list in its own order.
  for (pugi::xml_node line = address.first_child(); line; line = line.next_sibling())
    if (detail::IsElementNamed(line, "Street")) VisitElementText(line, TextKind::kText, visit);
  VisitSingleFields(address, kAddressFields, visit);
  for (pugi::xml_node line = address.first_child(); line; line = line.next_sibling())
    if (detail::IsElementNamed(line, "Phone")) VisitElementText(line, TextKind::kNumber, visit);
}

}  // namespace

void ReadPersonTexts(const IXMLPersonType& person, const PersonTextVisitor& visit) {
  const pugi::xml_node node = detail::NodeRef::NodeOf(&person);
  if (!node) return;
  VisitSingleFields(node, kPersonFields, visit);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (detail::IsElementNamed(child, "Address")) VisitAddress(child, visit);
}

}  // namespace folkroll
