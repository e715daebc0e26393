#include "book/person_texts.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "book/detail/field_walk.h"
#include "book/detail/xml_names.h"
#include "book/folkroll_types.h"

namespace folkroll {

namespace {

// What a text of a person is to a search: ordinary text, or a phone or fax number, which a search
// may also match with its punctuation ignored.
enum class TextKind { kText, kNumber };

// Where the texts of a person go.
struct TextSink {
  std::string& texts;
  std::string& numbers;

  // text comes as the parser holds it, ended by a zero byte: no text is measured twice.
  void Add(TextKind kind, const char* text) {
    if (text[0] == '\0' || (text[0] == ' ' && text[1] == '\0')) return;
    (kind == TextKind::kNumber ? numbers : texts).append(text, std::strlen(text) + 1);
  }
};

// The text pieces directly inside a field element, the way the getters would read a field of one
// piece.
void VisitElementText(pugi::xml_node element, TextKind kind, TextSink& sink) {
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    const pugi::xml_node_type type = child.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) sink.Add(kind, child.value());
  }
}

// A field of a person or an address, with the kind of text it holds.
struct Field {
  const char* name;
  TextKind kind;
  bool single;
};

// Where the address element stands among the person's fields.
constexpr std::size_t kAddress = 4;

constexpr detail::FieldSet<Field, 5> kPersonFields(std::array<Field, 5>{
    {{"FirstName", TextKind::kText, true},
     {"Middle", TextKind::kText, true},
     {"LastName", TextKind::kText, true},
     {"Birthday", TextKind::kText, true},
     {"Address", TextKind::kText, false}}});

constexpr detail::FieldSet<Field, 13> kAddressFields(std::array<Field, 13>{
    {{"Street", TextKind::kText, false},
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
     {"Comment", TextKind::kText, true}}});

void VisitAddress(pugi::xml_node address, TextSink& sink) {
  for (pugi::xml_attribute attribute = address.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    if (detail::NameMatches(attribute.name(), "AddrType")) {
      sink.Add(TextKind::kText, attribute.value());
      break;
    }
  }
  detail::VisitFields(address, kAddressFields, [&](std::size_t i, pugi::xml_node field) {
    VisitElementText(field, kAddressFields.fields[i].kind, sink);
  });
}

void VisitPerson(pugi::xml_node node, TextSink& sink) {
  detail::VisitFields(node, kPersonFields, [&](std::size_t i, pugi::xml_node field) {
    if (i == kAddress) {
      VisitAddress(field, sink);
    } else {
      VisitElementText(field, kPersonFields.fields[i].kind, sink);
    }
  });
}

}  // namespace

void AppendPersonTexts(const IXMLPersonTypeList& persons, int personNo, std::string& texts,
                       std::string& numbers) {
  TextSink sink{texts, numbers};
  VisitPerson(persons.ItemElement(personNo), sink);
}

}  // namespace folkroll
