/*
 * Manages a list's items, which are the parent's child elements of one name, and builds the string
 * list on top of them. Each change edits the XML and the cached item vector together, so the
 * vector stays in document order without being rebuilt. Removals go through Detach, and insertions
 * call Changed on the parent first.
 */
#include "book/item_lists.h"

#include <algorithm>

#include "book/book_error.h"
#include "book/xml_names.h"
#include "book/xml_text.h"

namespace folkroll {

namespace detail {

namespace {

[[noreturn]] void OutOfBounds(int index) {
  throw BookError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

ItemList::ItemList(std::shared_ptr<DocumentTree> tree, pugi::xml_node parent, std::string itemName)
    : tree_(std::move(tree)), parent_(parent), itemName_(std::move(itemName)) {}

std::vector<pugi::xml_node>& ItemList::Items() {
  // The tree's shared index is fetched on first use and kept; later calls reuse the same vector.
  if (!index_) index_ = tree_->IndexOf(parent_, itemName_);
  return index_->items;
}

int ItemList::Count() {
  return static_cast<int>(Items().size());
}

pugi::xml_node ItemList::At(int index) {
  const std::vector<pugi::xml_node>& items = Items();
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) OutOfBounds(index);
  // The person list reads every person of the book in order.
  const auto ahead = static_cast<std::size_t>(index) + kPrefetchAhead;
  // Prefetching happens only during sequential reads, since nextIndex_ starts at -1. For example,
  // At(3) followed by At(4) prefetches item 4 + kPrefetchAhead, if it exists.
  if (index == nextIndex_ && ahead < items.size()) PrefetchItem(items[ahead]);
  nextIndex_ = index + 1;
  return items[static_cast<std::size_t>(index)];
}

void ItemList::Clear() {
  std::vector<pugi::xml_node>& items = Items();
  for (const pugi::xml_node item : items) tree_->Detach(item);
  items.clear();
}

void ItemList::Delete(int index) {
  // At checks the bounds before anything is detached, so an out-of-range index throws and leaves
  // the list unchanged.
  tree_->Detach(At(index));
  std::vector<pugi::xml_node>& items = Items();
  items.erase(items.begin() + index);
}

int ItemList::Remove(const IXMLNodePtr& item) {
  const pugi::xml_node node = NodeRef::NodeOf(item.get());
  const std::vector<pugi::xml_node>& items = Items();
  const auto found = std::find(items.begin(), items.end(), node);
  // A handle from outside the typed view gives a null node. Such a handle, or a node not in this
  // list, returns -1 and changes nothing.
  if (!node || found == items.end()) return -1;
  const int index = static_cast<int>(found - items.begin());
  Delete(index);
  return index;
}

pugi::xml_node ItemList::Append() {
  std::vector<pugi::xml_node>& items = Items();
  tree_->Changed(parent_);
  const pugi::xml_node item = parent_.append_child(itemName_.c_str());
  items.push_back(item);
  return item;
}

pugi::xml_node ItemList::InsertBefore(int childIndex) {
  std::vector<pugi::xml_node>& items = Items();
  if (childIndex < 0) OutOfBounds(childIndex);
  pugi::xml_node next = parent_.first_child();
  std::size_t itemsBefore = 0;
  // Steps over childIndex children of any type and counts the list items among them, so the vector
  // slot matches the document position. For children A, B (item), C and childIndex 2, itemsBefore
  // is 1. A childIndex equal to the child count appends; a larger one throws.
  for (int i = 0; i < childIndex; ++i) {
    if (!next) OutOfBounds(childIndex);
    if (IsElementNamed(next, itemName_)) ++itemsBefore;
    next = next.next_sibling();
  }
  tree_->Changed(parent_);
  const pugi::xml_node item = next ? parent_.insert_child_before(itemName_.c_str(), next)
                                   : parent_.append_child(itemName_.c_str());
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(itemsBefore), item);
  return item;
}

}  // namespace detail

IXMLNodePtr TXMLString_List::Add(std::string_view text) {
  return Filled(items_.Append(), text);
}

IXMLNodePtr TXMLString_List::Insert(int childIndex, std::string_view text) {
  return Filled(items_.InsertBefore(childIndex), text);
}

std::string TXMLString_List::Items(int index) {
  return detail::ReadElementText(items_.At(index));
}

void TXMLString_List::SetItems(int index, std::string_view text) {
  detail::WriteElementText(items_.Tree(), items_.At(index), text);
}

// Writes the text into the new line element, then returns a plain node handle that shares the
// tree.
IXMLNodePtr TXMLString_List::Filled(pugi::xml_node line, std::string_view text) {
  detail::WriteElementText(items_.Tree(), line, text);
  return std::make_shared<TXMLNode>(items_.SharedTree(), line);
}

}  // namespace folkroll
