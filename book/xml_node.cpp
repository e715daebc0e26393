/*
 * TXMLNode forwards each read and write to the detail text and field helpers, passing its element
 * and tree. TXMLNodeCollection finds its items in one of two ways. For an indexed list it uses the
 * tree's PersonIndex vector. Otherwise it walks the parent's children and counts those with the
 * item name. Every edit of an indexed list does the same thing to the vector as to the tree
 * (detach and erase, append and push_back, insert at the matching position), so the vector's order
 * stays the order of the items.
 */
#include "book/xml_node.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "book/book_error.h"
#include "book/detail/book_writer.h"
#include "book/detail/document_tree.h"
#include "book/detail/xml_names.h"
#include "book/xml_text.h"

namespace folkroll {

std::string TXMLNode::Text() const {
  return detail::ReadElementText(node_);
}

void TXMLNode::SetText(std::string_view value) const {
  detail::WriteElementText(*tree_, node_, value);
}

std::string TXMLNode::XML() const {
  return detail::NodeXml(node_);
}

std::string TXMLNode::GetField(const char* name) const {
  return detail::ReadField(*tree_, node_, name);
}

void TXMLNode::SetField(const char* name, std::string_view value) const {
  detail::WriteField(*tree_, node_, name, value);
}

namespace {

[[noreturn]] void OutOfBounds(int index) {
  throw BookError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// An indexed list reads its items from the tree's index and keeps it current; any other list walks
// the parent's children, which are a handful.

int TXMLNodeCollection::Count() const {
  // The index vector's size; no walk of the children.
  if (indexed_) return static_cast<int>(tree_->PersonIndex(parent_).items.size());
  int count = 0;
  for (pugi::xml_node child = parent_.first_child(); child; child = child.next_sibling())
    if (detail::IsElementNamed(child, itemName_)) ++count;
  return count;
}

pugi::xml_node TXMLNodeCollection::At(int index) const {
  // Negative numbers are rejected first, so the casts to size_t below cannot wrap.
  if (index < 0) OutOfBounds(index);
  if (indexed_) {
    detail::ItemIndex& persons = tree_->PersonIndex(parent_);
    const std::vector<pugi::xml_node>& items = persons.items;
    if (static_cast<std::size_t>(index) >= items.size()) OutOfBounds(index);
    // The person list reads every person of the book in order.
    const auto ahead = static_cast<std::size_t>(index) + detail::kPrefetchAhead;
    // nextIndex equals index only when the previous call asked for index - 1. Calls for 0, 1, 2
    // therefore each prefetch the item kPrefetchAhead further on; a jump from 2 to 10 prefetches
    // nothing and sets nextIndex to 11.
    if (index == persons.nextIndex && ahead < items.size()) detail::PrefetchItem(items[ahead]);
    persons.nextIndex = index + 1;
    return items[static_cast<std::size_t>(index)];
  }
  int seen = 0;
  for (pugi::xml_node child = parent_.first_child(); child; child = child.next_sibling())
    if (detail::IsElementNamed(child, itemName_) && seen++ == index) return child;
  // The walk ended with fewer than index + 1 items. OutOfBounds never returns, so no return is
  // needed after it.
  OutOfBounds(index);
}

pugi::xml_node TXMLNodeCollection::ItemElement(int index) const {
  // Unlike At, the indexed branch below leaves nextIndex and prefetching alone.
  if (!indexed_) return At(index);
  const std::vector<pugi::xml_node>& items = tree_->PersonIndex(parent_).items;
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) OutOfBounds(index);
  return items[static_cast<std::size_t>(index)];
}

void TXMLNodeCollection::Clear() const {
  if (indexed_) {
    std::vector<pugi::xml_node>& items = tree_->PersonIndex(parent_).items;
    // The vector is emptied only after every listed element is detached.
    for (const pugi::xml_node item : items) tree_->Detach(item);
    items.clear();
    return;
  }
  for (pugi::xml_node child = parent_.first_child(); child;) {
    // The sibling is read before Detach, so the walk goes on whatever Detach does to child's
    // links.
    const pugi::xml_node next = child.next_sibling();
    if (detail::IsElementNamed(child, itemName_)) tree_->Detach(child);
    child = next;
  }
}

void TXMLNodeCollection::Delete(int index) const {
  // At checks the bounds before anything is detached. For an indexed list the same position is
  // then erased from the vector.
  tree_->Detach(At(index));
  if (!indexed_) return;
  std::vector<pugi::xml_node>& items = tree_->PersonIndex(parent_).items;
  items.erase(items.begin() + index);
}

int TXMLNodeCollection::Remove(const TXMLNode& item) const {
  const pugi::xml_node node = item.Node();
  // A null handle, a child of another element or a child with another name gives -1, and nothing
  // changes.
  if (!node || node.parent() != parent_ || !detail::IsElementNamed(node, itemName_)) return -1;
  int index = 0;
  if (indexed_) {
    const std::vector<pugi::xml_node>& items = tree_->PersonIndex(parent_).items;
    index = static_cast<int>(std::find(items.begin(), items.end(), node) - items.begin());
  } else {
    // Counts the items that come before node among the parent's children.
    for (pugi::xml_node child = parent_.first_child(); child != node; child = child.next_sibling())
      if (detail::IsElementNamed(child, itemName_)) ++index;
  }
  Delete(index);
  return index;
}

pugi::xml_node TXMLNodeCollection::Append() const {
  // A copy, because parent_ is const inside a const method and pugixml's append_child is not a
  // const member.
  pugi::xml_node parent = parent_;
  tree_->Changed(parent);
  const pugi::xml_node item = parent.append_child(itemName_);
  if (indexed_) tree_->PersonIndex(parent_).items.push_back(item);
  return item;
}

pugi::xml_node TXMLNodeCollection::InsertBefore(int childIndex) const {
  if (childIndex < 0) OutOfBounds(childIndex);
  pugi::xml_node next = parent_.first_child();
  std::size_t itemsBefore = 0;
  // Steps over childIndex children of any kind, counting the items among them. For children [item,
  // note, item], childIndex 2 gives itemsBefore 1 and next = the third child; childIndex 3 ends
  // with next null, so the item is appended; childIndex 4 finds next null at i = 3 and fails.
  for (int i = 0; i < childIndex; ++i) {
    if (!next) OutOfBounds(childIndex);
    if (detail::IsElementNamed(next, itemName_)) ++itemsBefore;
    next = next.next_sibling();
  }
  pugi::xml_node parent = parent_;
  tree_->Changed(parent);
  const pugi::xml_node item =
      next ? parent.insert_child_before(itemName_, next) : parent.append_child(itemName_);
  if (indexed_) {
    std::vector<pugi::xml_node>& items = tree_->PersonIndex(parent_).items;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(itemsBefore), item);
  }
  return item;
}

}  // namespace folkroll
