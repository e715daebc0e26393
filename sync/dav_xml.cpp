/*
 * Builds the request bodies for PROPFIND, sync-collection and addressbook-multiget, and reads
 * multistatus answers with pugixml. pugixml keeps prefixed names as they are, so each element is
 * matched by its local name and by the namespace found by walking up to its xmlns declaration.
 * "D:href", "d:href" and an unprefixed href under a default DAV: namespace therefore all match.
 * ParseMultistatus gives one DavResource per response, takes properties only from propstats with a
 * 2xx status, and keeps the sync-token.
 */
#include "sync/dav_xml.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace folkroll {

namespace {

constexpr std::string_view kDav = "DAV:";
constexpr std::string_view kCardDav = "urn:ietf:params:xml:ns:carddav";

// "D:href" gives "href"; an unprefixed name is returned whole.
std::string_view LocalName(pugi::xml_node node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The namespace of an element: its prefix's (or the default) declaration, nearest first.
std::string_view NamespaceOf(pugi::xml_node node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  // "D:href" looks for xmlns:D; "href" looks for xmlns.
  const std::string attribute =
      colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
  // Starting at the element itself and walking up finds the nearest declaration first, as XML
  // scoping requires; the returned view points into the parsed document.
  for (pugi::xml_node at = node; at; at = at.parent())
    if (const pugi::xml_attribute declared = at.attribute(attribute.c_str())) return declared.value();
  // An undeclared prefix gives empty text, which matches neither namespace.
  return {};
}

bool Is(pugi::xml_node node, std::string_view ns, std::string_view local) {
  return node.type() == pugi::node_element && LocalName(node) == local && NamespaceOf(node) == ns;
}

pugi::xml_node Child(pugi::xml_node parent, std::string_view ns, std::string_view local) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (Is(child, ns, local)) return child;
  return {};
}

// Joins the direct text and CDATA children, so a value given as CDATA reads the same as plain
// text; a null node gives empty text.
std::string TextOf(pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  return text;
}

// Servers often pretty-print hrefs and ETags with newlines and indentation around them.
std::string Trimmed(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

// "HTTP/1.1 404 Not Found" -> 404; 0 when it reads as no status.
int StatusCode(const std::string& line) {
  // "HTTP/1.1 200 OK" gives 200. A line without a space gives 0, which the 2xx check in
  // ParseMultistatus rejects.
  const std::size_t blank = line.find(' ');
  return blank == std::string::npos ? 0 : std::atoi(line.c_str() + blank + 1);
}

std::string HrefIn(pugi::xml_node property) {
  return Trimmed(TextOf(Child(property, kDav, "href")));
}

void ReadProperties(pugi::xml_node prop, DavResource& resource) {
  for (pugi::xml_node p = prop.first_child(); p; p = p.next_sibling()) {
    if (Is(p, kDav, "getetag")) {
      resource.etag = Trimmed(TextOf(p));
    } else if (Is(p, kCardDav, "address-data")) {
      // Card text is not trimmed, so the vCard reaches its reader exactly as sent.
      resource.addressData = TextOf(p);
    } else if (Is(p, kDav, "resourcetype")) {
      // True only when the resource type contains a CardDAV addressbook; a plain collection stays
      // false.
      resource.isAddressBook = static_cast<bool>(Child(p, kCardDav, "addressbook"));
    } else if (Is(p, kDav, "displayname")) {
      resource.displayName = Trimmed(TextOf(p));
    } else if (Is(p, kDav, "current-user-principal")) {
      resource.principal = HrefIn(p);
    } else if (Is(p, kCardDav, "addressbook-home-set")) {
      resource.addressBookHome = HrefIn(p);
    }
  }
}

// Escapes only &, < and >, which is enough because the text goes into element content, never into
// an attribute.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

}  // namespace

DavMultistatus ParseMultistatus(std::string_view xml) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed)
    throw DavFormatError(std::string("the answer is not XML (") + parsed.description() + ")");
  const pugi::xml_node root = document.document_element();
  if (!Is(root, kDav, "multistatus"))
    throw DavFormatError("the answer is not a WebDAV multistatus");
  DavMultistatus result;
  for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
    if (Is(node, kDav, "sync-token")) {
      result.syncToken = Trimmed(TextOf(node));
      continue;
    }
    if (!Is(node, kDav, "response")) continue;
    DavResource resource;
    resource.href = Trimmed(TextOf(Child(node, kDav, "href")));
    // A response without an href cannot be tied to any card, so the whole answer is refused rather
    // than partly read.
    if (resource.href.empty()) throw DavFormatError("a response of the answer names no resource");
    // A response-level status, such as 404 for a card deleted since the last sync token, replaces
    // the default of 200.
    if (const pugi::xml_node status = Child(node, kDav, "status"))
      resource.status = StatusCode(Trimmed(TextOf(status)));
    for (pugi::xml_node propstat = node.first_child(); propstat;
         propstat = propstat.next_sibling()) {
      if (!Is(propstat, kDav, "propstat")) continue;
      // A propstat such as "HTTP/1.1 404 Not Found" lists properties the server lacks, so its
      // empty elements must not overwrite values.
      if (StatusCode(Trimmed(TextOf(Child(propstat, kDav, "status")))) / 100 != 2) continue;
      ReadProperties(Child(propstat, kDav, "prop"), resource);
    }
    result.resources.push_back(std::move(resource));
  }
  return result;
}

std::string PropfindBody() {
  return std::string(kHeader) +
         "<D:propfind xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
         "<D:prop><D:resourcetype/><D:displayname/><D:current-user-principal/>"
         "<C:addressbook-home-set/></D:prop></D:propfind>\n";
}

std::string SyncCollectionBody(const std::string& token) {
  // An empty sync-token element asks for a full listing; a known token asks only for the changes
  // since it.
  return std::string(kHeader) + "<D:sync-collection xmlns:D=\"DAV:\">" +
         (token.empty() ? "<D:sync-token/>" : "<D:sync-token>" + Escaped(token) + "</D:sync-token>") +
         "<D:sync-level>1</D:sync-level><D:prop><D:getetag/></D:prop></D:sync-collection>\n";
}

std::string MultigetBody(const std::vector<std::string>& hrefs) {
  std::string body = std::string(kHeader) +
                     "<C:addressbook-multiget xmlns:D=\"DAV:\" "
                     "xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
                     "<D:prop><D:getetag/><C:address-data/></D:prop>";
  for (const std::string& href : hrefs) body += "<D:href>" + Escaped(href) + "</D:href>";
  return body + "</C:addressbook-multiget>\n";
}

}  // namespace folkroll
