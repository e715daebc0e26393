#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>

#include "book/detail/document_tree.h"

namespace folkroll::detail {

// One pass over the fields of a person or an address, as the passes over a whole book (the
// search, the vCard export) make it: each child is looked at once, by its name as the parser holds
// it, without measuring it or making a handle.

// Names compared as the parser holds them, without measuring them first.
inline bool SameFieldName(const char* name, const char* field) {
  while (*name == *field) {
    if (*name == '\0') return true;
    ++name;
    ++field;
  }
  return false;
}

// A set of fields, with the fields each first letter of a name may stand for, so that most
// elements are told apart by one look-up. Field has a name and says whether it is single: read
// from the first element of that name alone, where every element of a list field is a line.
template <typename Field, std::size_t N>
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
      if (SameFieldName(name + 1, fields[i].name + 1)) return i;
    }
    if (const char* colon = std::strchr(name, ':'); colon != nullptr) return Find(colon + 1);
    return N;
  }

  std::array<Field, N> fields;
  std::array<std::uint32_t, 128> byFirstLetter{};
};

// How far a pass over a whole book asks for the nodes' memory: some 30 nodes, so that it is at
// hand when the pass comes to them.
inline constexpr std::ptrdiff_t kFieldPrefetchBytes = 2048;

// Visits the fields among parent's children in document order; onField(i, element) is called for
// each element that is field i and not a repeat of a single one.
template <typename Field, std::size_t N, typename OnField>
void VisitFields(pugi::xml_node parent, const FieldSet<Field, N>& fields, OnField onField) {
  std::array<bool, N> seen{};
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    PrefetchNodeMemory(child, kFieldPrefetchBytes);
    // Only elements and processing instructions have names: the type is asked of those alone.
    const std::size_t i = fields.Find(child.name());
    if (i == N || seen[i] || child.type() != pugi::node_element) continue;
    seen[i] = fields.fields[i].single;
    onField(i, child);
  }
}

}  // namespace folkroll::detail
