/*
 * Reads and writes element text, fields and attributes in the tree, and escapes text for writing
 * XML. Characters XML cannot hold are control bytes other than tab, LF and CR, and U+FFFE and
 * U+FFFF. They are replaced by U+FFFD when text is stored through these writers, and across the
 * whole tree before a save. Every writer calls tree.Changed. Some readers do too: reading a
 * missing field or attribute creates it. ParseInto appends a parsed fragment to a parent and
 * returns the first node it added.
 */
#include "book/xml_text.h"

#include <array>
#include <cstddef>

#include "book/book_error.h"
#include "book/detail/xml_names.h"

namespace folkroll::detail {

namespace {

// The element's one text node, a null node when it has no child; throws for anything else.
pugi::xml_node SingleTextNode(pugi::xml_node element) {
  // Every field of every person is read here on a pass over a book: the node's type, which is
  // node_null for no node, is all that is asked of it.
  const pugi::xml_node child = element.first_child();
  // A null node's type is node_null, so no separate null test is needed.
  const pugi::xml_node_type type = child.type();
  if (type == pugi::node_null) return {};
  // Text followed by any sibling, or a first child that is not text, is refused.
  if (type != pugi::node_pcdata || child.next_sibling().type() != pugi::node_null)
    throw BookError("Element does not contain a single text node");
  return child;
}

}  // namespace

// A linear walk with NameMatches; a null attribute when none matches.
pugi::xml_attribute FindAttribute(pugi::xml_node element, std::string_view name) {
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute())
    if (NameMatches(attribute.name(), name)) return attribute;
  return {};
}

namespace {

// U+FFFD in UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the character XML cannot hold at text[at], or 0.
std::size_t NonXmlCharacterAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  // Tab, LF and CR are kept; any other byte below 0x20 is one character to replace.
  if (byte < 0x20) return byte == '\t' || byte == '\n' || byte == '\r' ? 0 : 1;
  // Checks that three bytes exist before looking at them: for "A\xEF\xBF\xBF", at = 1 gives 3,
  // while a trailing "\xEF" alone gives 0.
  if (byte == 0xEF && at + 2 < text.size() && text[at + 1] == '\xBF' &&
      (text[at + 2] == '\xBE' || text[at + 2] == '\xBF'))
    return 3;
  return 0;
}

// Sets value through set when it holds a character XML cannot hold.
template <class Setter>
void MakeXmlSafe(const char* value, Setter set) {
  if (std::optional<std::string> safe = XmlSafeText(value)) set(safe->c_str());
}

}  // namespace

std::optional<std::string> XmlSafeText(std::string_view text) {
  // Stays empty when nothing is replaced, so callers keep the original text without a copy.
  std::optional<std::string> safe;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::size_t length = NonXmlCharacterAt(text, at);
    if (length == 0) continue;
    if (!safe) safe.emplace();
    // For "a\x01b": at = 1 appends "a" and the replacement, copied becomes 2, and the tail "b" is
    // added after the loop.
    safe->append(text.substr(copied, at - copied)).append(kReplacement);
    // Skips the rest of a three-byte sequence; the loop's ++at moves past it.
    at += length - 1;
    copied = at + 1;
  }
  if (safe) safe->append(text.substr(copied));
  return safe;
}

void ReplaceNonXmlCharacters(DocumentTree& tree) {
  // The flag lets a save skip the walk when the tree is known to hold no such characters; it is
  // cleared after the walk.
  if (!tree.mayHoldNonXmlCharacters) return;
  tree.DropReadNames();
  struct Walker : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node& node) override {
      // MakeXmlSafe calls set only when a replacement was made, so clean values are not rewritten.
      MakeXmlSafe(node.value(), [&node](const char* safe) { node.set_value(safe); });
      for (pugi::xml_attribute attribute : node.attributes()) {
        MakeXmlSafe(attribute.value(),
                    [&attribute](const char* safe) { attribute.set_value(safe); });
      }
      return true;
    }
  } walker;
  tree.document.traverse(walker);
  tree.mayHoldNonXmlCharacters = false;
}

// Copies the text out of the tree, unlike ElementText, which returns a pointer into it.
std::string ReadElementText(pugi::xml_node element) {
  return ElementText(element);
}

const char* ElementText(pugi::xml_node element) {
  // A null node's value is "".
  return SingleTextNode(element).value();
}

void WriteElementText(DocumentTree& tree, pugi::xml_node element, std::string_view value) {
  pugi::xml_node text = SingleTextNode(element);
  // An empty value removes the text node instead of storing empty text, so the element has no
  // children, which SingleTextNode reads as "".
  if (value.empty()) {
    if (text) element.remove_child(text);
  } else {
    if (!text) text = element.append_child(pugi::node_pcdata);
    const std::optional<std::string> safe = XmlSafeText(value);
    const std::string_view stored = safe ? std::string_view(*safe) : value;
    text.set_value(stored.data(), stored.size());
  }
  // Marked as a change even when the value is equal.
  tree.Changed(element);
}

pugi::xml_node AppendTextElement(DocumentTree& tree, pugi::xml_node parent, const char* name,
                                 std::string_view value) {
  pugi::xml_node element = parent.append_child(name);
  // An empty value leaves the new element without children.
  if (!value.empty()) {
    const std::optional<std::string> safe = XmlSafeText(value);
    const std::string_view stored = safe ? std::string_view(*safe) : value;
    element.append_child(pugi::node_pcdata).set_value(stored.data(), stored.size());
  }
  tree.Changed(parent);
  return element;
}

pugi::xml_node FieldElement(DocumentTree& tree, pugi::xml_node parent, const char* name) {
  // Finding the field is no change, but creating a missing one is, so even ReadField can raise the
  // change count.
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
  // Reading a missing attribute adds it empty and counts as a change.
  element.append_attribute(name);
  tree.Changed(element);
  return {};
}

void WriteAttribute(DocumentTree& tree, pugi::xml_node element, const char* name,
                    std::string_view value) {
  pugi::xml_attribute attribute = FindAttribute(element, name);
  if (!attribute) attribute = element.append_attribute(name);
  const std::optional<std::string> safe = XmlSafeText(value);
  const std::string_view stored = safe ? std::string_view(*safe) : value;
  attribute.set_value(stored.data(), stored.size());
  tree.Changed(element);
}

namespace {

// The bytes that text cannot keep as they are in XML: markup, line breaks and tabs (kept as
// references, so an attribute's value keeps them too), control characters and the first byte of
// U+FFFE and U+FFFF (which are replaced).
constexpr auto kXmlSpecial = [] {
  // The table covers every byte below 0x20 and the markup characters. It also covers 0xEF, which
  // starts many ordinary characters too; the default branch lets those through.
  std::array<bool, 256> special{};
  for (int c = 0; c < 0x20; ++c) special[static_cast<std::size_t>(c)] = true;
  for (const unsigned char c : {'&', '<', '>', '"', '\xEF'}) special[c] = true;
  return special;
}();

// Appends text escaped; false, with xml as it was, when it holds characters to replace first.
bool AppendXmlEscaped(std::string& xml, std::string_view text) {
  // Remembered so a failure can undo the part already appended.
  const std::size_t size = xml.size();
  std::size_t plain = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!kXmlSpecial[static_cast<unsigned char>(text[at])]) continue;
    const char* reference = nullptr;
    switch (text[at]) {
      case '&':
        reference = "&amp;";
        break;
      case '<':
        reference = "&lt;";
        break;
      case '>':
        reference = "&gt;";
        break;
      case '"':
        reference = "&quot;";
        break;
      case '\r':
        reference = "&#13;";
        break;
      case '\n':
        reference = "&#10;";
        break;
      case '\t':
        reference = "&#9;";
        break;
      default:
        // An ordinary character starting with 0xEF, or any other kept byte, is left for the next
        // plain run to copy.
        if (NonXmlCharacterAt(text, at) == 0) continue;
        xml.resize(size);
        return false;
    }
    xml.append(text.substr(plain, at - plain)).append(reference);
    plain = at + 1;
  }
  xml.append(text.substr(plain));
  return true;
}

}  // namespace

void AppendXmlText(std::string& xml, std::string_view text) {
  // The retry cannot fail: the first pass fails only where XmlSafeText finds something to replace,
  // so the optional holds a value. The replacement EF BF BD is not taken as U+FFFE or U+FFFF.
  if (!AppendXmlEscaped(xml, text)) AppendXmlEscaped(xml, *XmlSafeText(text));
}

void AppendXmlTextElement(std::string& xml, std::string_view name, std::string_view text) {
  xml += '<';
  xml += name;
  if (text.empty()) {
    // Empty text gives a self-closing element.
    xml += "/>";
    return;
  }
  xml += '>';
  AppendXmlText(xml, text);
  xml += "</";
  xml += name;
  xml += '>';
}

pugi::xml_node ParseInto(pugi::xml_node parent, std::string_view xml) {
  if (xml.empty()) return {};
  // Remembered so the first appended node can be found after parsing.
  const pugi::xml_node last = parent.last_child();
  // Text exactly as written: references resolved, blanks and line ends kept.
  constexpr unsigned kOptions = pugi::parse_escapes | pugi::parse_ws_pcdata | pugi::parse_fragment;
  const pugi::xml_parse_result result =
      parent.append_buffer(xml.data(), xml.size(), kOptions, pugi::encoding_utf8);
  if (!result) throw BookError(std::string("Cannot add to the book: ") + result.description());
  // With children [a] and fragment "<b/><c/>", this returns b; for a parent without children it
  // returns the first child.
  return last ? last.next_sibling() : parent.first_child();
}

pugi::xml_node ParseAppend(DocumentTree& tree, pugi::xml_node parent, std::string_view xml) {
  if (xml.empty()) return {};
  const pugi::xml_node first = ParseInto(parent, xml);
  // Reached only after a successful parse, so a failed parse does not count as a change.
  tree.Changed(parent);
  return first;
}

}  // namespace folkroll::detail
