/*
 * Reads the first name, middle and last name of every person without changing the tree, using one
 * reader per person. The persons may be cut into parts that run at once. Names the tree kept from
 * its last reading are used when their count matches the persons. Otherwise each person's children
 * are scanned until all three fields have been met.
 */
#include "book/person_names.h"

#include "book/detail/document_tree.h"
#include "book/detail/xml_names.h"
#include "book/folkroll_types.h"

namespace folkroll {

namespace detail {

void PersonNamesReader::Element(pugi::xml_node child) {
  const char* name = child.name();
  // Each name has its own bit (1, 2 or 4); found_ reaching 7 means all three were met.
  unsigned field = 0;
  std::string_view* text = nullptr;
  if (NameMatches(name, "FirstName")) {
    field = 1;
    text = &names_.firstName;
  } else if (NameMatches(name, "Middle")) {
    field = 2;
    text = &names_.middle;
  } else if (NameMatches(name, "LastName")) {
    field = 4;
    text = &names_.lastName;
  }
  // Only the first field of a name counts, as for the getters.
  if (text == nullptr || (found_ & field) != 0) return;
  found_ |= field;
  const pugi::xml_node value = child.first_child();
  if (!value) return;
  // A field holding a non-text child, or several pieces, makes the whole person unreadable. An
  // empty field stays readable.
  if (value.type() != pugi::node_pcdata || value.next_sibling()) {
    faulty_ = true;
    return;
  }
  *text = value.value();
}

PersonNames PersonNamesReader::Names() const {
  if (!Complete() || faulty_) return {};
  PersonNames names = names_;
  names.readable = true;
  return names;
}

}  // namespace detail

std::vector<PersonNames> ReadAllPersonNames(const IXMLFolkrollType& book) {
  return ReadAllPersonNames(book, [](std::size_t count, const auto& read) { read(0, count); });
}

std::vector<PersonNames> ReadAllPersonNames(const IXMLFolkrollType& book, const InParts& inParts) {
  detail::DocumentTree& tree = book.Tree();
  const std::vector<pugi::xml_node>& persons = tree.PersonIndex(book.Node()).items;
  std::vector<PersonNames> names = tree.TakeReadNames();
  // A count mismatch means the kept names are stale, so they are discarded and every person is
  // read afresh.
  if (names.size() == persons.size()) return names;

  names.resize(persons.size());
  inParts(persons.size(), [&persons, &names](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      // The prefetch stays within this part's own range, so parallel parts each prefetch only
      // their own persons.
      if (i + detail::kPrefetchAhead < end)
        detail::PrefetchItem(persons[i + detail::kPrefetchAhead]);
      detail::PersonNamesReader reader;
      for (pugi::xml_node child = persons[i].first_child(); child && !reader.Complete();
           child = child.next_sibling())
        if (child.type() == pugi::node_element) reader.Element(child);
      names[i] = reader.Names();
    }
  });
  return names;
}

}  // namespace folkroll
