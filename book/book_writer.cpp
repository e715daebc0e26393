#include "book/detail/book_writer.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "book/book_error.h"
#include "book/detail/text_encoding.h"

namespace folkroll::detail {

namespace {

// Passes what the serializer writes on to a sink.
class SinkWriter : public pugi::xml_writer {
 public:
  explicit SinkWriter(ByteSink& sink) : sink_(sink) {}
  void write(const void* data, std::size_t size) override {
    sink_.Write(std::string_view(static_cast<const char*>(data), size));
  }

 private:
  ByteSink& sink_;
};

TextEncoding SaveEncoding(const DocumentTree& tree) {
  std::string declared;
  for (pugi::xml_node child = tree.document.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_declaration) {
      declared = child.attribute("encoding").value();
      break;
    }
  }
  std::optional<TextEncoding> encoding = EncodingNamed(declared);
  if (!encoding) throw BookError("the encoding \"" + declared + "\" is not supported");
  const TextEncoding& read = tree.readEncoding;
  if (encoding->kind == TextEncoding::Kind::kUtf16 && !encoding->fixedOrder) {
    // Plain "UTF-16" needs a byte order mark; keep the byte order the file had.
    encoding->bigEndian = read.kind == TextEncoding::Kind::kUtf16 && read.bigEndian;
    encoding->byteOrderMark = true;
  } else if (encoding->kind == TextEncoding::Kind::kUtf8) {
    encoding->byteOrderMark = read.kind == TextEncoding::Kind::kUtf8 && read.byteOrderMark;
  }
  return *encoding;
}

// Character references stand in for missing characters only in text and attribute values; a name,
// comment or the like holding one cannot be written without changing it. The walk keeps no stack
// of its own: a hand-written book may nest elements deeper than the call stack could follow.
void CheckEncodable(pugi::xml_node top, const TextEncoding& encoding) {
  auto check = [&encoding](const char* text) {
    if (const std::optional<char32_t> missing = FirstUnencodable(text, encoding)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<std::uint32_t>(*missing));
      throw BookError(std::string("the character ") + code +
                      " in a name, comment or CDATA section cannot be written in " + encoding.name);
    }
  };
  pugi::xml_node node = top;
  for (;;) {
    if (node.type() != pugi::node_pcdata) {
      check(node.name());
      check(node.value());
    }
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute())
      check(attribute.name());
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != top && !node.next_sibling()) node = node.parent();
    if (node == top) return;
    node = node.next_sibling();
  }
}

}  // namespace

void WriteNodeXml(pugi::xml_node node, ByteSink& sink) {
  SinkWriter writer(sink);
  node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

std::string NodeXml(pugi::xml_node node) {
  std::string text;
  StringSink sink(text);
  WriteNodeXml(node, sink);
  return text;
}

std::string DocumentBytes(const DocumentTree& tree) {
  const TextEncoding encoding = SaveEncoding(tree);
  std::string text;
  for (const pugi::xml_node child : tree.BookChildren()) {
    if (encoding.kind == TextEncoding::Kind::kEightBit) CheckEncodable(child, encoding);
    text += NodeXml(child);
    text += '\n';
  }
  return EncodeBookText(text, encoding);
}

void WriteDocument(const DocumentTree& tree, ByteSink& sink) {
  const TextEncoding encoding = SaveEncoding(tree);
  if (encoding.kind != TextEncoding::Kind::kUtf8) {
    sink.Write(DocumentBytes(tree));
    return;
  }
  // UTF-8 is how the tree holds its text: it goes out as it is, node by node.
  if (encoding.byteOrderMark) sink.Write("\xEF\xBB\xBF");
  for (const pugi::xml_node child : tree.BookChildren()) {
    WriteNodeXml(child, sink);
    sink.Write("\n");
  }
}

}  // namespace folkroll::detail
