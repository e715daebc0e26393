#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "book/book_writer.h"
#include "book/document_tree.h"
#include "book/xml_node.h"
#include "book/xml_text.h"

namespace folkroll {

namespace detail {

// What every element wrapper holds: its element and the tree, which it keeps alive.
class NodeRef {
 public:
  NodeRef(std::shared_ptr<DocumentTree> tree, pugi::xml_node node)
      : tree_(std::move(tree)), node_(node) {}

  const std::shared_ptr<DocumentTree>& SharedTree() const { return tree_; }
  DocumentTree& Tree() const { return *tree_; }
  pugi::xml_node Node() const { return node_; }

  // The element behind a handle of the typed view, or a null node for any other handle.
  static pugi::xml_node NodeOf(const IXMLNode* handle) {
    const auto* ref = dynamic_cast<const NodeRef*>(handle);
    return ref ? ref->node_ : pugi::xml_node();
  }

 private:
  std::shared_ptr<DocumentTree> tree_;
  pugi::xml_node node_;
};

// IXMLNode's operations, for a wrapper that implements Interface.
template <class Interface>
class NodeBase : public Interface, public NodeRef {
 public:
  NodeBase(std::shared_ptr<DocumentTree> tree, pugi::xml_node node)
      : NodeRef(std::move(tree), node) {}

  std::string NodeName() const override { return Node().name(); }
  std::string Text() override { return ReadElementText(Node()); }
  void SetText(std::string_view value) override { WriteElementText(Tree(), Node(), value); }
  std::string XML() const override { return NodeXml(Node()); }
  bool IsSameNode(const IXMLNode& other) const override { return NodeOf(&other) == Node(); }

 protected:
  std::string GetField(const char* name) { return ReadField(Tree(), Node(), name); }
  void SetField(const char* name, std::string_view value) {
    WriteField(Tree(), Node(), name, value);
  }
};

}  // namespace detail

// A plain element: a street or phone line, or any item handed out by Nodes().
class TXMLNode final : public detail::NodeBase<IXMLNode> {
 public:
  using NodeBase::NodeBase;
};

}  // namespace folkroll
