#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace folkroll {

// One element of the book's tree, as the typed view hands it out. Handles are cheap to create
// and every read and write goes straight to the tree, so two handles of one element always agree.
class IXMLNode {
 public:
  virtual ~IXMLNode() = default;

  virtual std::string NodeName() const = 0;
  // The element's text by the read rule: an element without children gets one empty text node;
  // anything but one text node fails with "Element does not contain a single text node".
  virtual std::string Text() = 0;
  // Replaces the element's single text node (a change, even when the value is equal).
  virtual void SetText(std::string_view value) = 0;
  // The element and everything in it as XML text, as Save writes it.
  virtual std::string XML() const = 0;
  // True when both handles stand for the same element.
  virtual bool IsSameNode(const IXMLNode& other) const = 0;
};
using IXMLNodePtr = std::shared_ptr<IXMLNode>;

// The children of one element that carry one name, as a numbered list (0-based, document order,
// other children skipped). Numbers outside the list fail with "List index out of bounds (<n>)".
class IXMLNodeCollection {
 public:
  virtual ~IXMLNodeCollection() = default;

  virtual int Count() = 0;
  virtual IXMLNodePtr Nodes(int index) = 0;
  // Removes every item element.
  virtual void Clear() = 0;
  // Removes the item's element with everything in it; later items move down by one.
  virtual void Delete(int index) = 0;
  // As Delete, for the given item; gives its former number, or -1 when it is not an item.
  virtual int Remove(const IXMLNodePtr& item) = 0;
};

}  // namespace folkroll
