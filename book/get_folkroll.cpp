#include "book/book_error.h"
#include "book/document_tree.h"
#include "book/folkroll_types.h"
#include "book/typed_nodes.h"
#include "book/xml_document.h"
#include "book/xml_names.h"

namespace folkroll {

std::shared_ptr<IXMLFolkrollType> GetFolkroll(TXMLDocument& document) {
  document.Open();
  const std::shared_ptr<detail::DocumentTree>& tree = document.Tree();
  pugi::xml_node root = tree->Root();
  if (!root) {
    root = tree->document.append_child("Folkroll");
    tree->Changed(root);
  }
  if (!detail::NameMatches(root.name(), "Folkroll")) throw BookError("Interface not supported");
  return std::make_shared<TXMLFolkrollType>(tree, root);
}

}  // namespace folkroll
