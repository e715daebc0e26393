#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book/document_tree.h"
#include "book/folkroll_types.h"
#include "book/node_wrapper.h"

namespace folkroll {

namespace detail {

// The items of a list: parent's child elements of one name, reached through the tree's shared
// index, which is built on first use and kept current by every insertion and removal here.
class ItemList {
 public:
  ItemList(std::shared_ptr<DocumentTree> tree, pugi::xml_node parent, std::string itemName);

  const std::shared_ptr<DocumentTree>& SharedTree() const { return tree_; }
  DocumentTree& Tree() const { return *tree_; }

  int Count();
  // Fails with "List index out of bounds (<index>)".
  pugi::xml_node At(int index);
  void Clear();
  void Delete(int index);
  int Remove(const IXMLNodePtr& item);
  // A new item after the parent's last child.
  pugi::xml_node Append();
  // A new item before the parent's child number childIndex, all children counted.
  pugi::xml_node InsertBefore(int childIndex);

 private:
  std::vector<pugi::xml_node>& Items();

  std::shared_ptr<DocumentTree> tree_;
  pugi::xml_node parent_;
  std::string itemName_;
  std::shared_ptr<ItemIndex> index_;
  // The index that follows the last one At was asked for.
  int nextIndex_ = -1;
};

// IXMLNodeCollection's operations, for a list that implements Interface.
template <class Interface>
class ListBase : public Interface {
 public:
  ListBase(std::shared_ptr<DocumentTree> tree, pugi::xml_node parent, std::string itemName)
      : items_(std::move(tree), parent, std::move(itemName)) {}

  int Count() override { return items_.Count(); }
  IXMLNodePtr Nodes(int index) override {
    return std::make_shared<TXMLNode>(items_.SharedTree(), items_.At(index));
  }
  void Clear() override { items_.Clear(); }
  void Delete(int index) override { items_.Delete(index); }
  int Remove(const IXMLNodePtr& item) override { return items_.Remove(item); }

 protected:
  ItemList items_;
};

// A list whose items are typed wrappers (Item implements ItemInterface); Item must be complete
// where the list is used.
template <class Interface, class ItemInterface, class Item>
class ElementList : public ListBase<Interface> {
 public:
  using ListBase<Interface>::ListBase;

  std::shared_ptr<ItemInterface> Add() override { return Wrap(this->items_.Append()); }
  std::shared_ptr<ItemInterface> Insert(int childIndex) override {
    return Wrap(this->items_.InsertBefore(childIndex));
  }
  std::shared_ptr<ItemInterface> Items(int index) override { return Wrap(this->items_.At(index)); }

 private:
  std::shared_ptr<ItemInterface> Wrap(pugi::xml_node node) {
    return std::make_shared<Item>(this->items_.SharedTree(), node);
  }
};

}  // namespace detail

// The Street or Phone lines of one address; the lines are plain elements holding text.
class TXMLString_List final : public detail::ListBase<IXMLString_List> {
 public:
  using ListBase::ListBase;

  IXMLNodePtr Add(std::string_view text) override;
  IXMLNodePtr Insert(int childIndex, std::string_view text) override;
  std::string Items(int index) override;
  void SetItems(int index, std::string_view text) override;

 private:
  IXMLNodePtr Filled(pugi::xml_node line, std::string_view text);
};

}  // namespace folkroll
