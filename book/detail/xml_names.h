#pragma once

#include <cstring>
#include <pugixml.hpp>
#include <string_view>

namespace folkroll::detail {

// How the book finds elements and attributes: by exact name, letter case counting, or for a
// prefixed name ("x:Town") by the part after the colon.
inline bool NameMatches(std::string_view nodeName, std::string_view name) {
  if (nodeName == name) return true;
  const std::size_t colon = nodeName.find(':');
  return colon != std::string_view::npos && nodeName.substr(colon + 1) == name;
}

// The same for a name as the parser holds it, without measuring its length first: the list and
// the address sheet look up every field of every person this way.
inline bool NameMatches(const char* nodeName, std::string_view name) {
  std::size_t i = 0;
  while (i < name.size() && nodeName[i] == name[i]) ++i;
  if (i == name.size() && nodeName[i] == '\0') return true;
  const char* colon = std::strchr(nodeName, ':');
  return colon != nullptr && std::string_view(colon + 1) == name;
}

inline bool IsElementNamed(pugi::xml_node node, std::string_view name) {
  return node.type() == pugi::node_element && NameMatches(node.name(), name);
}

// The first child element of parent with that name, or a null node.
inline pugi::xml_node FirstChildNamed(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (IsElementNamed(child, name)) return child;
  return {};
}

}  // namespace folkroll::detail
