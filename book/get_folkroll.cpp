/*
 * Opens the document and returns its root as the book type. An empty document gets a new Folkroll
 * root.
 */
#include "book/book_error.h"
#include "book/detail/document_tree.h"
#include "book/detail/xml_names.h"
#include "book/folkroll_types.h"
#include "book/xml_document.h"

namespace folkroll {

TXMLFolkrollType GetFolkroll(TXMLDocument& document) {
  document.Open();
  const std::shared_ptr<detail::DocumentTree>& tree = document.Tree();
  pugi::xml_node root = tree->Root();
  if (!root) {
    root = tree->document.append_child("Folkroll");
    tree->Changed(root);
  }
  // A root of any other name is refused, not wrapped.
  if (!detail::NameMatches(root.name(), "Folkroll")) throw BookError("Interface not supported");
  return TXMLFolkrollType(tree, root);
}

}  // namespace folkroll
