#include "book/document_tree.h"

#include <algorithm>
#include <functional>

#include "book/xml_names.h"

namespace folkroll::detail {

std::size_t DocumentTree::IndexKeyHash::operator()(const IndexKey& key) const {
  return std::hash<const void*>()(key.parent) * 31 + std::hash<std::string>()(key.itemName);
}

pugi::xml_node DocumentTree::Root() const {
  for (pugi::xml_node child = document.last_child(); child; child = child.previous_sibling())
    if (child.type() == pugi::node_element && IsBookNode(child)) return child;
  return {};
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
  Changed(element.parent());
  // pugixml frees a removed node at once; parking it keeps every handle to it valid.
  if (!removed_) removed_ = document.prepend_child(pugi::node_element);
  removed_.append_move(element);
}

std::shared_ptr<ItemIndex> DocumentTree::IndexOf(pugi::xml_node parent,
                                                 const std::string& itemName) {
  std::weak_ptr<ItemIndex>& slot = indexes_[IndexKey{parent.internal_object(), itemName}];
  if (std::shared_ptr<ItemIndex> index = slot.lock()) return index;

  auto index = std::make_shared<ItemIndex>();
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (IsElementNamed(child, itemName)) index->items.push_back(child);
  slot = index;
  // Elements are never freed while the tree lives (see Detach), so a key never comes to name
  // another element; dropping the indexes no list uses keeps the table small.
  if (indexes_.size() >= purgeAt_) {
    std::erase_if(indexes_, [](const auto& entry) { return entry.second.expired(); });
    purgeAt_ = std::max<std::size_t>(64, 2 * indexes_.size());
  }
  return index;
}

void DocumentTree::SeedIndex(pugi::xml_node parent, const std::string& itemName,
                             std::vector<pugi::xml_node> items) {
  seeded_ = std::make_shared<ItemIndex>();
  seeded_->items = std::move(items);
  indexes_[IndexKey{parent.internal_object(), itemName}] = seeded_;
}

}  // namespace folkroll::detail
