#include "book/xml_text.h"

#include "book/book_error.h"
#include "book/xml_names.h"

namespace folkroll::detail {

namespace {

// The element's one text node, a null node when it has no child; throws for anything else.
pugi::xml_node SingleTextNode(pugi::xml_node element) {
  const pugi::xml_node child = element.first_child();
  if (!child) return {};
  if (child.type() != pugi::node_pcdata || child.next_sibling())
    throw BookError("Element does not contain a single text node");
  return child;
}

}  // namespace

pugi::xml_attribute FindAttribute(pugi::xml_node element, std::string_view name) {
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute())
    if (NameMatches(attribute.name(), name)) return attribute;
  return {};
}

std::string ReadElementText(pugi::xml_node element) {
  const pugi::xml_node text = SingleTextNode(element);
  return text ? text.value() : std::string();
}

void WriteElementText(DocumentTree& tree, pugi::xml_node element, std::string_view value) {
  pugi::xml_node text = SingleTextNode(element);
  if (value.empty()) {
    if (text) element.remove_child(text);
  } else {
    if (!text) text = element.append_child(pugi::node_pcdata);
    text.set_value(value.data(), value.size());
  }
  tree.Changed(element);
}

pugi::xml_node FieldElement(DocumentTree& tree, pugi::xml_node parent, const char* name) {
  if (const pugi::xml_node field = FirstChildNamed(parent, name)) return field;
  tree.Changed(parent);
  return parent.append_child(name);
}

std::string ReadField(DocumentTree& tree, pugi::xml_node parent, const char* name) {
  return ReadElementText(FieldElement(tree, parent, name));
}

void WriteField(DocumentTree& tree, pugi::xml_node parent, const char* name,
                std::string_view value) {
  WriteElementText(tree, FieldElement(tree, parent, name), value);
}

std::string ReadAttribute(DocumentTree& tree, pugi::xml_node element, const char* name) {
  if (const pugi::xml_attribute attribute = FindAttribute(element, name)) return attribute.value();
  element.append_attribute(name);
  tree.Changed(element);
  return {};
}

void WriteAttribute(DocumentTree& tree, pugi::xml_node element, const char* name,
                    std::string_view value) {
  pugi::xml_attribute attribute = FindAttribute(element, name);
  if (!attribute) attribute = element.append_attribute(name);
  attribute.set_value(value.data(), value.size());
  tree.Changed(element);
}

}  // namespace folkroll::detail
