#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "book/detail/text_encoding.h"
#include "book/person_names.h"
#include "book/regional_settings.h"

namespace folkroll::detail {

// Asks the processor to fetch the memory offset bytes on from node's: the parser lays nodes out in
// document order, so that is the memory of nodes further on. Only a hint: no memory is read.
inline void PrefetchNodeMemory(pugi::xml_node node, std::ptrdiff_t offset) {
  __builtin_prefetch(reinterpret_cast<const char*>(node.internal_object()) + offset);
}

// Asks the processor to fetch the memory of an item element and of its first children, which the
// parser places together, far from the item before: a pass over many items in order reads each
// without waiting when it asks a few items ahead.
inline void PrefetchItem(pugi::xml_node item) {
  constexpr int kCacheLines = 8;
  for (int line = 0; line < kCacheLines; ++line) PrefetchNodeMemory(item, 64 * line);
}
inline constexpr std::size_t kPrefetchAhead = 4;

// The Person elements of the root in document order, and where the last pass over them stood.
struct ItemIndex {
  std::vector<pugi::xml_node> items;
  // The number that follows the last item read: a pass in order fetches ahead.
  int nextIndex = -1;
};

// The parsed tree of an open book and what belongs to it. The document component and every typed
// handle share it, so a handle stays valid after its document closes.
struct DocumentTree {
  pugi::xml_document document;
  TextEncoding readEncoding;  // how the file's bytes were encoded; decides the byte order on save
  bool readFromFile = false;
  int changeCount = 0;
  // Set when the file referred to characters XML 1.0 cannot hold; they are replaced on save.
  bool mayHoldNonXmlCharacters = false;
  RegionalSettings settings;

  // The root element: the last element among the document's children; null when there is none.
  pugi::xml_node Root() const;
  // The document's children that belong to the book: all but the holder of removed elements.
  class BookChildRange;
  BookChildRange BookChildren() const;

  // Counts one change made at node, unless node was removed from the book.
  void Changed(pugi::xml_node node);
  // Takes element out of the book (a change). Its memory stays, so handles to it stay valid.
  void Detach(pugi::xml_node element);

  // The index of root's Person elements, which the person list keeps current: built on first use
  // (or seeded by the reader) and kept for the tree's lifetime, so that lists made for each item
  // read find it ready.
  ItemIndex& PersonIndex(pugi::xml_node root);
  // Hands over the index built while the tree was read (the reader walks the persons anyway).
  void SeedPersonIndex(pugi::xml_node root, std::vector<pugi::xml_node> persons);

  // The names of the persons of the seeded index, which the reader gathered on its walk, for the
  // first reading of all names; any change to the tree drops them, as they point into it.
  void KeepReadNames(std::vector<PersonNames> names) { readNames_ = std::move(names); }
  std::vector<PersonNames> TakeReadNames() { return std::exchange(readNames_, {}); }
  void DropReadNames() {
    if (!readNames_.empty()) readNames_ = {};
  }

 private:
  bool InBook(pugi::xml_node node) const;

  pugi::xml_node removed_;
  pugi::xml_node indexedRoot_;
  ItemIndex persons_;
  std::vector<PersonNames> readNames_;
};

class DocumentTree::BookChildRange {
 public:
  class Iterator {
   public:
    Iterator(pugi::xml_node node, pugi::xml_node skipped) : node_(node), skipped_(skipped) {
      Skip();
    }
    pugi::xml_node operator*() const { return node_; }
    Iterator& operator++() {
      node_ = node_.next_sibling();
      Skip();
      return *this;
    }
    bool operator==(const Iterator& other) const { return node_ == other.node_; }

   private:
    void Skip() {
      if (node_ && node_ == skipped_) node_ = node_.next_sibling();
    }
    pugi::xml_node node_;
    pugi::xml_node skipped_;
  };

  BookChildRange(pugi::xml_node first, pugi::xml_node skipped) : first_(first), skipped_(skipped) {}
  Iterator begin() const { return Iterator(first_, skipped_); }
  Iterator end() const { return Iterator(pugi::xml_node(), skipped_); }

 private:
  pugi::xml_node first_;
  pugi::xml_node skipped_;
};

inline DocumentTree::BookChildRange DocumentTree::BookChildren() const {
  return BookChildRange(document.first_child(), removed_);
}

}  // namespace folkroll::detail
