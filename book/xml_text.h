#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "book/detail/document_tree.h"

namespace folkroll::detail {

// The read and write rules of text fields. Failures throw BookError and leave the tree as it was.

// An element's text: empty when it has no child (the empty text node a reader gives such an
// element is implied, not stored, and is no change), the text of its one text node, else
// "Element does not contain a single text node".
std::string ReadElementText(pugi::xml_node element);
// The same text as it lies in the tree, valid while the element is unchanged.
const char* ElementText(pugi::xml_node element);
// Replaces the element's text, a change even when the value is equal. Empty text leaves the
// element without children, so it is written as an empty-element tag.
void WriteElementText(DocumentTree& tree, pugi::xml_node element, std::string_view value);
// Appends a new element of that name to parent, holding value as WriteElementText writes it.
pugi::xml_node AppendTextElement(DocumentTree& tree, pugi::xml_node parent, const char* name,
                                 std::string_view value);

// The first child element of that name; a missing one is created, empty, after the parent's last
// child (a change).
pugi::xml_node FieldElement(DocumentTree& tree, pugi::xml_node parent, const char* name);
std::string ReadField(DocumentTree& tree, pugi::xml_node parent, const char* name);
void WriteField(DocumentTree& tree, pugi::xml_node parent, const char* name,
                std::string_view value);

// The attribute of that name, or a null attribute.
pugi::xml_attribute FindAttribute(pugi::xml_node element, std::string_view name);

// An attribute's value; a missing one is created with an empty value (a change).
std::string ReadAttribute(DocumentTree& tree, pugi::xml_node element, const char* name);
// Sets the attribute, creating it where missing (a change).
void WriteAttribute(DocumentTree& tree, pugi::xml_node element, const char* name,
                    std::string_view value);

// The text with each character XML 1.0 cannot hold (a control character other than tab, LF and
// CR; U+FFFE; U+FFFF) replaced by U+FFFD, so that no file we write needs a reference that strict
// XML readers refuse; nothing when the text holds none.
std::optional<std::string> XmlSafeText(std::string_view text);

// Many new elements at once: XML text that the XML engine parses and appends to a parent, which
// is far quicker than making the same elements one by one. The text is built with the two
// functions below; ParseAppend gives the first element it appended (null when none).
//
// Appends text to xml as an element's text or an attribute's value that reads back as
// WriteElementText and WriteAttribute store it (characters XML cannot hold replaced).
void AppendXmlText(std::string& xml, std::string_view text);
// Appends an element holding text as AppendTextElement makes it: <name>text</name>, or <name/>
// for empty text.
void AppendXmlTextElement(std::string& xml, std::string_view name, std::string_view text);
pugi::xml_node ParseAppend(DocumentTree& tree, pugi::xml_node parent, std::string_view xml);
// The same for a parent outside the book, which counts no change.
pugi::xml_node ParseInto(pugi::xml_node parent, std::string_view xml);

// Replaces those characters in every text, attribute, comment and processing instruction of a
// tree that may hold them (one read from a file with references to them), once.
void ReplaceNonXmlCharacters(DocumentTree& tree);

}  // namespace folkroll::detail
