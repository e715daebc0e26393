#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace folkroll {

namespace detail {
struct DocumentTree;
}

// One element of the book's tree, as the typed view hands it out: a value that holds the element
// and the tree, which it keeps alive, so it stays valid after its document closes. Handles are
// cheap to copy and every read and write goes straight to the tree, so two handles of one element
// always agree. As with a pointer, a const handle still reads and writes its element.
class TXMLNode {
 public:
  TXMLNode() = default;
  TXMLNode(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node node)
      : tree_(std::move(tree)), node_(node) {}

  std::string NodeName() const { return node_.name(); }
  // The element's text by the read rule: an element without children gets one empty text node;
  // anything but one text node fails with "Element does not contain a single text node".
  std::string Text() const;
  // Replaces the element's single text node (a change, even when the value is equal).
  void SetText(std::string_view value) const;
  // The element and everything in it as XML text, as Save writes it.
  std::string XML() const;
  // True when both handles stand for the same element.
  bool IsSameNode(const TXMLNode& other) const { return node_ == other.node_; }
  // False for a handle made empty, which stands for no element.
  explicit operator bool() const { return static_cast<bool>(node_); }

  // The element and the tree behind the handle, for the book layer's own walks.
  pugi::xml_node Node() const { return node_; }
  detail::DocumentTree& Tree() const { return *tree_; }
  const std::shared_ptr<detail::DocumentTree>& SharedTree() const { return tree_; }

 protected:
  // A text field: the first child element of that name, created empty where missing.
  std::string GetField(const char* name) const;
  void SetField(const char* name, std::string_view value) const;

 private:
  std::shared_ptr<detail::DocumentTree> tree_;
  pugi::xml_node node_;
};

// The children of one element that carry one name, as a numbered list (0-based, document order,
// other children skipped). Numbers outside the list fail with "List index out of bounds (<n>)".
// A list is a value over its parent element: lists made at different times over one parent
// always agree.
class TXMLNodeCollection {
 public:
  int Count() const;
  TXMLNode Nodes(int index) const { return TXMLNode(tree_, At(index)); }
  // Removes every item element.
  void Clear() const;
  // Removes the item's element with everything in it; later items move down by one.
  void Delete(int index) const;
  // As Delete, for the given item; gives its former number, or -1 when it is not an item.
  int Remove(const TXMLNode& item) const;

  // The element of item number index, for a pass that reads many items on many threads at once:
  // unlike Nodes it makes no handle and keeps no track of a pass in order. Count() must have been
  // asked since the list last changed, and nobody may change the book meanwhile.
  pugi::xml_node ItemElement(int index) const;

 protected:
  // indexed: the items are many (the persons of the book), so the tree keeps an index of them;
  // other lists hold a handful and walk the parent's children.
  TXMLNodeCollection(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node parent,
                     const char* itemName, bool indexed = false)
      : tree_(std::move(tree)), parent_(parent), itemName_(itemName), indexed_(indexed) {}

  const std::shared_ptr<detail::DocumentTree>& SharedTree() const { return tree_; }
  detail::DocumentTree& Tree() const { return *tree_; }

  pugi::xml_node At(int index) const;
  // A new item after the parent's last child.
  pugi::xml_node Append() const;
  // A new item before the parent's child number childIndex, all children counted; childIndex
  // equal to the number of children puts it last.
  pugi::xml_node InsertBefore(int childIndex) const;

 private:
  std::shared_ptr<detail::DocumentTree> tree_;
  pugi::xml_node parent_;
  const char* itemName_;
  bool indexed_;
};

// A list whose items are typed handles of type Item.
template <class Item>
class TXMLElementList : public TXMLNodeCollection {
 public:
  // A new item after the parent's last child; it becomes the last item.
  Item Add() const { return Item(SharedTree(), Append()); }
  // A new item before the parent's child number childIndex (all children counted).
  Item Insert(int childIndex) const { return Item(SharedTree(), InsertBefore(childIndex)); }
  Item Items(int index) const { return Item(SharedTree(), At(index)); }

 protected:
  using TXMLNodeCollection::TXMLNodeCollection;
};

using IXMLNode = TXMLNode;
using IXMLNodePtr = TXMLNode;
using IXMLNodeCollection = TXMLNodeCollection;

}  // namespace folkroll
