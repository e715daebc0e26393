#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace folkroll {

class TXMLFolkrollType;
using IXMLFolkrollType = TXMLFolkrollType;

// A person's first name, middle and last name as the getters read them: each the text of the
// first field element of its name. They point into the book's tree and stay valid until the book
// changes.
struct PersonNames {
  std::string_view firstName;
  std::string_view middle;
  std::string_view lastName;
  // False when a name field is missing or holds anything but one text: only the getters read
  // such a person (creating the missing field, refusing the other), and the views are empty.
  bool readable = false;
};

// The names of every person of book, in the order of its Person list, read without changing the
// book. Right after the book was read they come from the reader's own walk over the persons.
std::vector<PersonNames> ReadAllPersonNames(const IXMLFolkrollType& book);

// Runs read(begin, end) over parts covering [0, count), maybe on several threads at once.
using InParts = std::function<void(std::size_t count,
                                   const std::function<void(std::size_t, std::size_t)>& read)>;
// The same, the persons read in the parts inParts cuts: reading changes nothing in the tree, so
// the parts may run at once.
std::vector<PersonNames> ReadAllPersonNames(const IXMLFolkrollType& book, const InParts& inParts);

namespace detail {

// Gathers one person's names from its child elements, one child at a time in document order.
class PersonNamesReader {
 public:
  // Looks at a child element of the person.
  void Element(pugi::xml_node child);
  // True once all three fields were met: later children change nothing.
  bool Complete() const { return found_ == kAllFields; }
  PersonNames Names() const;

 private:
  static constexpr unsigned kAllFields = 7;
  PersonNames names_;
  unsigned found_ = 0;
  bool faulty_ = false;
};

}  // namespace detail

}  // namespace folkroll
