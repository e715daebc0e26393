#include "book/book_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "book/book_error.h"
#include "book/text_encoding.h"
#include "book/xml_names.h"

namespace folkroll::detail {

namespace {

constexpr int kLineTextLength = 40;

// The failure at offset of text: the line number (a line ends at CR LF, a lone CR or a lone LF)
// and the first characters of that line.
[[noreturn]] void FailAt(std::string_view text, std::size_t offset, std::string_view reason) {
  offset = std::min(offset, text.size());
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    }
  }
  std::size_t end = lineStart;
  for (int count = 0; count < kLineTextLength && end < text.size() && text[end] != '\r' &&
                      text[end] != '\n' && NextCodePoint(text, end);
       ++count) {
  }
  throw BookError(ReadFailureText(reason, line, text.substr(lineStart, end - lineStart)));
}

std::size_t OffsetOf(pugi::xml_node node) {
  const std::ptrdiff_t offset = node.offset_debug();
  return offset < 0 ? 0 : static_cast<std::size_t>(offset);
}

// The parser reads fragments so that text outside the root element reaches the tree instead of
// being dropped silently; a book holds exactly one root element and no such text.
void CheckDocumentLevel(const DocumentTree& tree, std::string_view text) {
  int elements = 0;
  for (pugi::xml_node child = tree.document.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      FailAt(text, OffsetOf(child) + std::strspn(child.value(), " \t\r\n"),
             "Text is not allowed outside the root element");
    if (child.type() == pugi::node_element && ++elements > 1)
      FailAt(text, OffsetOf(child), "Only one root element is allowed");
  }
  if (elements == 0) FailAt(text, text.size(), "No document element found");
}

void DropBlankText(pugi::xml_node element) {
  const pugi::xml_node child = element.first_child();
  if (!child || child.next_sibling() || child.type() != pugi::node_pcdata) return;
  const char* value = child.value();
  if (value[std::strspn(value, " \t\r\n")] == '\0') element.remove_child(child);
}

// Whitespace kept as the only content of an element belongs to text fields; in the elements that
// hold fields it would stand beside the fields created later.
void DropBlankContainerText(const DocumentTree& tree) {
  const pugi::xml_node root = tree.Root();
  if (!IsElementNamed(root, "Folkroll")) return;
  DropBlankText(root);
  for (pugi::xml_node person = root.first_child(); person; person = person.next_sibling()) {
    if (!IsElementNamed(person, "Person")) continue;
    DropBlankText(person);
    for (pugi::xml_node address = person.first_child(); address; address = address.next_sibling())
      if (IsElementNamed(address, "Address")) DropBlankText(address);
  }
}

std::string ReadWholeFile(const std::string& fileName) {
  auto fail = [&fileName](int error) {
    throw BookError(
        ReadFailureText("Cannot open file " + fileName + ": " + std::strerror(error), 0, ""));
  };
  const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      fail(error);
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  return bytes;
}

}  // namespace

std::string ReadFailureText(std::string_view reason, int line, std::string_view lineText) {
  return std::string(reason) + "\r\n" + "Line" + ": " + std::to_string(line) + "\r\n" +
         std::string(lineText);
}

void ParseBook(std::string_view bytes, DocumentTree& tree) {
  const DecodedText decoded = DecodeBookBytes(bytes);
  if (!decoded.error.empty()) FailAt(decoded.text, decoded.text.size(), decoded.error);
  const std::string& text = decoded.text;
  const pugi::xml_parse_result result =
      tree.document.load_buffer(text.data(), text.size(), kBookParseOptions, pugi::encoding_utf8);
  if (!result) FailAt(text, static_cast<std::size_t>(result.offset), result.description());
  CheckDocumentLevel(tree, text);
  DropBlankContainerText(tree);
  tree.readEncoding = decoded.encoding;
}

void ReadBookFile(const std::string& fileName, DocumentTree& tree) {
  ParseBook(ReadWholeFile(fileName), tree);
}

}  // namespace folkroll::detail
