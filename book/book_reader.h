#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "book/detail/document_tree.h"

namespace folkroll::detail {

// Parse options: declaration, comments, processing instructions and the doctype are kept, the
// doctype is never resolved, only XML's own entities and character references are expanded,
// whitespace between elements is dropped and a text made only of whitespace is kept.
inline constexpr unsigned kBookParseOptions =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute |
    pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype |
    pugi::parse_ws_pcdata_single | pugi::parse_fragment;

// Parses the book's bytes with kBookParseOptions.
void ParseBook(std::string_view bytes, DocumentTree& tree);

// Reads the book file into tree.
void ReadBookFile(const std::string& fileName, DocumentTree& tree);

// A failure to read a book: "<reason>\r\nLine: <line>\r\n<first 40 characters of that line>".
std::string ReadFailureText(std::string_view reason, int line, std::string_view lineText);

}  // namespace folkroll::detail
