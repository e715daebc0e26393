/*
 * Keeps the state of an open book's tree: which element is the root, how many changes were made,
 * and the person index. Removed elements are parked in a holder element at the front of the
 * document, outside the book, so handles to them stay valid. Changes made inside that holder are
 * not counted.
 */
#include "book/detail/document_tree.h"

#include <utility>

#include "book/detail/xml_names.h"

namespace folkroll::detail {

pugi::xml_node DocumentTree::Root() const {
  pugi::xml_node root;
  // Each later element replaces the earlier one, so the last one wins; BookChildren skips the
  // holder, which would otherwise be the only element of an empty book.
  for (const pugi::xml_node child : BookChildren())
    if (child.type() == pugi::node_element) root = child;
  return root;
}

bool DocumentTree::InBook(pugi::xml_node node) const {
  if (!removed_) return true;
  for (; node; node = node.parent())
    if (node == removed_) return false;
  return true;
}

void DocumentTree::Changed(pugi::xml_node node) {
  DropReadNames();
  if (InBook(node)) ++changeCount;
}

void DocumentTree::Detach(pugi::xml_node element) {
  // Counted before the move, while the parent is still the element's parent.
  Changed(element.parent());
  // pugixml frees a removed node at once; parking it keeps every handle to it valid.
  if (!removed_) removed_ = document.prepend_child(pugi::node_element);
  removed_.append_move(element);
}

ItemIndex& DocumentTree::PersonIndex(pugi::xml_node root) {
  // Rebuilt only for another root; the first call builds it, since indexedRoot_ starts null.
  if (root != indexedRoot_) {
    std::vector<pugi::xml_node> persons;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
      if (IsElementNamed(child, "Person")) persons.push_back(child);
    SeedPersonIndex(root, std::move(persons));
  }
  return persons_;
}

void DocumentTree::SeedPersonIndex(pugi::xml_node root, std::vector<pugi::xml_node> persons) {
  indexedRoot_ = root;
  persons_.items = std::move(persons);
  // No pass has read an item of the new list yet.
  persons_.nextIndex = -1;
}

}  // namespace folkroll::detail
