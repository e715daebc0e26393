#pragma once

#include <pugixml.hpp>

#include <string>

#include "book/byte_sink.h"
#include "book/detail/document_tree.h"

namespace folkroll::detail {

// The node and everything in it as XML text (UTF-8), with no indentation or line breaks added.
std::string NodeXml(pugi::xml_node node);
// The same text handed to sink piece by piece.
void WriteNodeXml(pugi::xml_node node, ByteSink& sink);

// The bytes Save writes: every node of the document (declaration, root, comments and processing
// instructions around it) on a line of its own, in the encoding the declaration names (UTF-8 where
// it names none). Throws BookError with the reason when the tree cannot be written that way.
std::string DocumentBytes(const DocumentTree& tree);

// Hands the bytes of DocumentBytes to sink piece by piece; a book in UTF-8 is never held in memory
// whole.
void WriteDocument(const DocumentTree& tree, ByteSink& sink);

}  // namespace folkroll::detail
