#include "book/person_texts.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "book/detail/document_tree.h"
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

// A field of a person or an address: its element name, and whether the getters read it from the
// first element of that name (a single field) or every element is a line of a list.
struct Field {
  const char* name;
  TextKind kind;
  bool single;
};

// The first search reads every element of a book: names are compared as the parser holds them,
// without measuring them first.
bool SameName(const char* name, const char* field) {
  while (*name == *field) {
    if (*name == '\0') return true;
    ++name;
    ++field;
  }
  return false;
}

// A set of fields, with the fields each first letter of a name may stand for, so that most
// elements are told apart by one look-up.
template <std::size_t N>
struct FieldSet {
  static_assert(N <= 32);
  constexpr explicit FieldSet(const std::array<Field, N>& all) : fields(all) {
    for (std::size_t i = 0; i < N; ++i)
      byFirstLetter[static_cast<unsigned char>(fields[i].name[0])] |= 1U << i;
  }

  // The field whose name is name, or N. A prefixed name ("x:Town") counts by its part after the
  // colon, as everywhere in the book.
  std::size_t Find(const char* name) const {
    const auto first = static_cast<unsigned char>(name[0]);
    for (std::uint32_t candidates = first < 128 ? byFirstLetter[first] : 0; candidates != 0;
         candidates &= candidates - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(candidates));
      // The first letters are the same.
      if (SameName(name + 1, fields[i].name + 1)) return i;
    }
    if (const char* colon = std::strchr(name, ':'); colon != nullptr) return Find(colon + 1);
    return N;
  }

  std::array<Field, N> fields;
  std::array<std::uint32_t, 128> byFirstLetter{};
};

// Where the address element stands among the person's fields.
constexpr std::size_t kAddress = 4;

constexpr FieldSet<5> kPersonFields(std::array<Field, 5>{{{"FirstName", TextKind::kText, true},
                                                          {"Middle", TextKind::kText, true},
                                                          {"LastName", TextKind::kText, true},
                                                          {"Birthday", TextKind::kText, true},
                                                          {"Address", TextKind::kText, false}}});

constexpr FieldSet<13> kAddressFields(std::array<Field, 13>{{{"Street", TextKind::kText, false},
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

// How far on a pass over a whole book asks for the nodes' memory: some 30 nodes, so that it is at
// hand when the pass comes to them.
constexpr std::ptrdiff_t kPrefetchBytes = 2048;

// Visits the fields among parent's children in one pass over them, in document order; onField
// is called for each element that is a field and not a repeat of a single one.
template <std::size_t N, typename OnField>
void VisitFields(pugi::xml_node parent, const FieldSet<N>& fields, OnField onField) {
  std::array<bool, N> seen{};
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    detail::PrefetchNodeMemory(child, kPrefetchBytes);
    // Only elements and processing instructions have names: the type is asked of those alone.
    const std::size_t i = fields.Find(child.name());
    if (i == N || seen[i] || child.type() != pugi::node_element) continue;
    seen[i] = fields.fields[i].single;
    onField(i, child);
  }
}

void VisitAddress(pugi::xml_node address, TextSink& sink) {
  for (pugi::xml_attribute attribute = address.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    if (detail::NameMatches(attribute.name(), "AddrType")) {
      sink.Add(TextKind::kText, attribute.value());
      break;
    }
  }
  VisitFields(address, kAddressFields, [&](std::size_t i, pugi::xml_node field) {
    VisitElementText(field, kAddressFields.fields[i].kind, sink);
  });
}

void VisitPerson(pugi::xml_node node, TextSink& sink) {
  VisitFields(node, kPersonFields, [&](std::size_t i, pugi::xml_node field) {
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
