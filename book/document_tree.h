#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "book/person_names.h"
#include "book/regional_settings.h"
#include "book/text_encoding.h"

namespace folkroll::detail {

// Asks the processor to fetch the memory of an item element and of its first children, which the
// parser places together, far from the item before: a pass over many items in order reads each
// without waiting when it asks a few items ahead.
inline void PrefetchItem(pugi::xml_node item) {
  constexpr int kCacheLines = 8;
  const auto* memory = reinterpret_cast<const char*>(item.internal_object());
  for (int line = 0; line < kCacheLines; ++line) __builtin_prefetch(memory + 64 * line);
}
inline constexpr std::size_t kPrefetchAhead = 4;

// The item elements of one name under one parent, in document order.
struct ItemIndex {
  std::vector<pugi::xml_node> items;
};

// The parsed tree of an open book and what belongs to it. The document component and every typed
// wrapper share it, so a wrapper stays valid after its document closes.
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
  // False for the holder of removed elements, which is a child of the document but not of the book.
  bool IsBookNode(pugi::xml_node documentChild) const { return documentChild != removed_; }

  // Counts one change made at node, unless node was removed from the book.
  void Changed(pugi::xml_node node);
  // Takes element out of the book (a change). Its memory stays, so handles to it stay valid.
  void Detach(pugi::xml_node element);

  // The index of parent's child elements named itemName, built on first request and shared by
  // every list over them while any of them uses it; the lists keep it current.
  std::shared_ptr<ItemIndex> IndexOf(pugi::xml_node parent, const std::string& itemName);
  // Hands over an index built while the tree was read (the reader walks the persons anyway), so
  // that the first list over those items finds it ready; the tree keeps it for its lifetime.
  void SeedIndex(pugi::xml_node parent, const std::string& itemName,
                 std::vector<pugi::xml_node> items);

  // The names of the persons of the seeded index, which the reader gathered on its walk, for the
  // first reading of all names; any change to the tree drops them, as they point into it.
  void KeepReadNames(std::vector<PersonNames> names) { readNames_ = std::move(names); }
  std::vector<PersonNames> TakeReadNames() { return std::exchange(readNames_, {}); }
  void DropReadNames() {
    if (!readNames_.empty()) readNames_ = {};
  }

 private:
  struct IndexKey {
    const void* parent;
    std::string itemName;
    bool operator==(const IndexKey&) const = default;
  };
  struct IndexKeyHash {
    std::size_t operator()(const IndexKey& key) const;
  };

  bool InBook(pugi::xml_node node) const;

  pugi::xml_node removed_;
  std::unordered_map<IndexKey, std::weak_ptr<ItemIndex>, IndexKeyHash> indexes_;
  std::shared_ptr<ItemIndex> seeded_;
  std::vector<PersonNames> readNames_;
  std::size_t purgeAt_ = 64;
};

}  // namespace folkroll::detail
