#include "book/person_texts.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "book/detail/xml_names.h"
#include "book/folkroll_types.h"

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

// A field of a person or an address: its element name, and whether the getters read it from the
// first element of that name (a single field) or every element is a line of a list.
struct Field {
  std::string_view name;
  TextKind kind;
  bool single;
};

constexpr std::array<Field, 4> kPersonFields = {{{"FirstName", TextKind::kText, true},
                                                 {"Middle", TextKind::kText, true},
                                                 {"LastName", TextKind::kText, true},
                                                 {"Birthday", TextKind::kText, true}}};

constexpr std::array<Field, 13> kAddressFields = {{{"Street", TextKind::kText, false},
                                                   {"Town", TextKind::kText, true},
                                                   {"State", TextKind::kText, true},
                                                   {"County", TextKind::kText, true},
                                                   {"PostalCode", TextKind::kText, true},
                                                   {"Country", TextKind::kText, true},
                                                   {"Phone", TextKind::kNumber, false},
                                                   {"Fax", TextKind::kNumber, true},
                                                   {"Email", TextKind::kText, true},
                                                   {"URL", TextKind::kText, true},
                                                   {"Title", TextKind::kText, true},
                                                   {"Position", TextKind::kText, true},
                                                   {"Comment", TextKind::kText, true}}};

// Visits the fields among parent's children in one pass over them: a book of many persons is read
// whole by the first search.
template <std::size_t N>
void VisitFields(pugi::xml_node parent, const std::array<Field, N>& fields,
                 const PersonTextVisitor& visit) {
  std::array<bool, N> seen{};
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // A prefixed name ("x:Town") counts by its part after the colon, as everywhere in the book.
    std::string_view name = child.name();
    if (const std::size_t colon = name.find(':'); colon != std::string_view::npos)
      name.remove_prefix(colon + 1);
    for (std::size_t i = 0; i < N; ++i) {
      if (name != fields[i].name) continue;
      if (!seen[i]) VisitElementText(child, fields[i].kind, visit);
      seen[i] = fields[i].single;
      break;
    }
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
  VisitFields(address, kAddressFields, visit);
}

}  // namespace

void ReadPersonTexts(const IXMLPersonType& person, const PersonTextVisitor& visit) {
  const pugi::xml_node node = person.Node();
  if (!node) return;
  VisitFields(node, kPersonFields, visit);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (detail::IsElementNamed(child, "Address")) VisitAddress(child, visit);
}

}  // namespace folkroll
