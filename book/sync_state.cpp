/*
 * Reads and writes a book's sync state as attributes of the root's Sync element and its Card
 * children. Reading yields nothing when there is no Sync element or when its Server attribute is
 * empty. Writing builds a fresh Sync element in the old one's place and marks the root changed.
 */
#include "book/sync_state.h"

#include <pugixml.hpp>

#include "book/book_error.h"
#include "book/detail/xml_names.h"
#include "book/folkroll_types.h"
#include "book/xml_text.h"

namespace folkroll {

namespace {

constexpr char kSync[] = "Sync";
constexpr char kCard[] = "Card";

pugi::xml_node RootOf(const IXMLFolkrollType& book) {
  // Both entry points throw for a book that has no root node.
  if (!book.Node()) throw BookError("The book is not open");
  return book.Node();
}

std::string Attribute(pugi::xml_node element, const char* name) {
  // A null pugixml attribute reads as an empty string.
  return detail::FindAttribute(element, name).value();
}

void SetAttribute(pugi::xml_node element, const char* name, const std::string& value) {
  // Text that XmlSafeText rewrites is stored in its rewritten form; any other value is stored as
  // given.
  const std::optional<std::string> safe = detail::XmlSafeText(value);
  element.append_attribute(name).set_value((safe ? *safe : value).c_str());
}

}  // namespace

std::optional<SyncState> ReadSyncState(const IXMLFolkrollType& book) {
  const pugi::xml_node sync = detail::FirstChildNamed(RootOf(book), kSync);
  if (!sync) return std::nullopt;
  SyncState state;
  state.account.server = Attribute(sync, "Server");
  state.account.user = Attribute(sync, "User");
  state.account.addressBook = Attribute(sync, "AddressBook");
  state.token = Attribute(sync, "Token");
  if (state.account.server.empty()) return std::nullopt;
  for (pugi::xml_node card = sync.first_child(); card; card = card.next_sibling()) {
    // Children other than Card elements are skipped.
    if (!detail::IsElementNamed(card, kCard)) continue;
    state.cards.push_back({Attribute(card, "UID"), Attribute(card, "Href"), Attribute(card, "ETag"),
                           Attribute(card, "Fingerprint")});
  }
  return state;
}

void WriteSyncState(const IXMLFolkrollType& book, const SyncState& state) {
  pugi::xml_node root = RootOf(book);
  const pugi::xml_node old = detail::FirstChildNamed(root, kSync);
  pugi::xml_node sync;
  if (old) {
    // The new element is inserted before the old one is removed, so it takes exactly the old
    // position. All the old Card entries are dropped along with the old element.
    sync = root.insert_child_before(kSync, old);
    root.remove_child(old);
  } else {
    sync = root.append_child(kSync);
  }
  SetAttribute(sync, "Server", state.account.server);
  SetAttribute(sync, "User", state.account.user);
  SetAttribute(sync, "AddressBook", state.account.addressBook);
  SetAttribute(sync, "Token", state.token);
  for (const SyncedCard& card : state.cards) {
    pugi::xml_node element = sync.append_child(kCard);
    SetAttribute(element, "UID", card.uid);
    SetAttribute(element, "Href", card.href);
    SetAttribute(element, "ETag", card.etag);
    SetAttribute(element, "Fingerprint", card.fingerprint);
  }
  book.Tree().Changed(root);
}

}  // namespace folkroll
