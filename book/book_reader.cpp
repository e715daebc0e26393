#include "book/book_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <vector>

#include "book/book_error.h"
#include "book/detail/text_encoding.h"
#include "book/detail/xml_names.h"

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

// A way in which a parsed document is not a book, found on the tree alone; the offset is reported
// on the parsed text, whose end stands for the offset atEnd.
struct Failure {
  std::size_t offset = 0;
  std::string reason;
  bool atEnd = false;
};

// The parser reads fragments so that text outside the root element reaches the tree instead of
// being dropped silently; a book holds exactly one root element and no such text.
std::optional<Failure> DocumentLevelFailure(const DocumentTree& tree) {
  int elements = 0;
  for (pugi::xml_node child = tree.document.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      return Failure{OffsetOf(child) + std::strspn(child.value(), " \t\r\n"),
                     "Text is not allowed outside the root element"};
    if (child.type() == pugi::node_element && ++elements > 1)
      return Failure{OffsetOf(child), "Only one root element is allowed"};
  }
  if (elements == 0) return Failure{0, "No document element found", true};
  return std::nullopt;
}

void DropBlankText(pugi::xml_node element) {
  const pugi::xml_node child = element.first_child();
  if (!child || child.next_sibling() || child.type() != pugi::node_pcdata) return;
  const char* value = child.value();
  if (value[std::strspn(value, " \t\r\n")] == '\0') element.remove_child(child);
}

// Whitespace kept as the only content of an element belongs to text fields; in the elements that
// hold fields it would stand beside the fields created later. The same walk gathers what the
// person list needs first: the persons, which become the tree's index of them, and their names.
void DropBlankContainerText(DocumentTree& tree) {
  const pugi::xml_node root = tree.Root();
  if (!IsElementNamed(root, "Folkroll")) return;
  DropBlankText(root);
  std::vector<pugi::xml_node> persons;
  for (pugi::xml_node person = root.first_child(); person; person = person.next_sibling())
    if (IsElementNamed(person, "Person")) persons.push_back(person);
  std::vector<PersonNames> names(persons.size());
  for (std::size_t i = 0; i < persons.size(); ++i) {
    if (i + kPrefetchAhead < persons.size()) PrefetchItem(persons[i + kPrefetchAhead]);
    DropBlankText(persons[i]);
    PersonNamesReader reader;
    for (pugi::xml_node child = persons[i].first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (NameMatches(child.name(), "Address")) {
        DropBlankText(child);
      } else if (!reader.Complete()) {
        reader.Element(child);
      }
    }
    names[i] = reader.Names();
  }
  tree.SeedPersonIndex(root, std::move(persons));
  tree.KeepReadNames(std::move(names));
}

// A file's bytes in memory from the parser's allocator, so that the tree can take them over.
class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes() {
    if (data_ != nullptr) pugi::get_memory_deallocation_function()(data_);
  }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::string_view View() const { return {data_, size_}; }
  // False for a pipe or a device, whose bytes cannot be read a second time.
  bool regularFile = false;

  // Room for at least capacity bytes, the bytes read so far kept.
  void Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    auto* grown = static_cast<char*>(pugi::get_memory_allocation_function()(capacity));
    if (grown == nullptr) throw std::bad_alloc();
    if (size_ > 0) std::memcpy(grown, data_, size_);
    if (data_ != nullptr) pugi::get_memory_deallocation_function()(data_);
    data_ = grown;
    capacity_ = capacity;
  }
  char* Free() const { return data_ + size_; }
  std::size_t Room() const { return capacity_ - size_; }
  void Grow(std::size_t count) { size_ += count; }
  // Hands the memory over; the object is empty afterwards.
  char* Release() {
    char* data = data_;
    data_ = nullptr;
    size_ = capacity_ = 0;
    return data;
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

void ReadWholeFile(const std::string& fileName, FileBytes& bytes) {
  auto fail = [&fileName](int error) {
    throw BookError(
        ReadFailureText("Cannot open file " + fileName + ": " + std::strerror(error), 0, ""));
  };
  const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno);
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    bytes.regularFile = true;
    // One more byte than the size, so that reaching the end needs no second buffer.
    bytes.Reserve(static_cast<std::size_t>(status.st_size) + 1);
  }
  for (;;) {
    if (bytes.Room() == 0) bytes.Reserve(std::max<std::size_t>(65536, 2 * bytes.View().size()));
    const ssize_t count = read(fd, bytes.Free(), bytes.Room());
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      fail(error);
    }
    bytes.Grow(static_cast<std::size_t>(count));
  }
  close(fd);
}

// The character references of a book's text: where the first one that names no character the
// tree can hold is (U+0000, which XML forbids and which would silently end its text, a surrogate,
// or a number past U+10FFFF, which the parser would turn into bytes that are no UTF-8), and whether
// any refers to another character XML 1.0 cannot hold, which the tree keeps until it is saved.
struct ReferenceScan {
  std::optional<std::size_t> invalidAt;
  bool nonXml = false;
};

bool IsNonXmlCodePoint(unsigned long codePoint) {
  return (codePoint < 0x20 && codePoint != '\t' && codePoint != '\n' && codePoint != '\r') ||
         codePoint == 0xFFFE || codePoint == 0xFFFF;
}

bool IsNoCharacter(unsigned long codePoint) {
  return codePoint == 0 || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF;
}

// The offsets of every "&#" in text.
std::vector<std::size_t> ReferenceStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2))
    starts.push_back(at);
  return starts;
}

// Reads the references that start at the offsets starts of text, each at "&#".
ReferenceScan ScanCharacterReferences(std::string_view text,
                                      const std::vector<std::size_t>& starts) {
  ReferenceScan scan;
  constexpr unsigned long kPastLast = 0x110000;
  for (const std::size_t at : starts) {
    std::size_t i = at + 2;
    const bool hex = i < text.size() && text[i] == 'x';
    if (hex) ++i;
    // A number of any length is read; past the last character it stays there.
    unsigned long codePoint = 0;
    const std::size_t digits = i;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      int value = -1;
      if (c >= '0' && c <= '9')
        value = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
      if (value < 0) break;
      codePoint =
          std::min(kPastLast, codePoint * (hex ? 16 : 10) + static_cast<unsigned long>(value));
    }
    if (i == digits || i >= text.size() || text[i] != ';') continue;
    if (IsNoCharacter(codePoint)) {
      scan.invalidAt = at;
      return scan;
    }
    if (IsNonXmlCodePoint(codePoint)) scan.nonXml = true;
  }
  return scan;
}

void CheckCharacterReferences(std::string_view text, const std::vector<std::size_t>& starts,
                              DocumentTree& tree) {
  const ReferenceScan scan = ScanCharacterReferences(text, starts);
  if (scan.invalidAt) FailAt(text, *scan.invalidAt, "Invalid character reference");
  tree.mayHoldNonXmlCharacters = scan.nonXml;
}

// Checks the parsed tree and readies it; a failure is reported on text(), the text the parser
// read, which is only built then.
void FinishParse(DocumentTree& tree, const pugi::xml_parse_result& result,
                 const TextEncoding& encoding, const std::function<std::string()>& text) {
  const std::optional<Failure> failure =
      result ? DocumentLevelFailure(tree)
             : Failure{static_cast<std::size_t>(result.offset), result.description()};
  if (failure) {
    const std::string parsed = text();
    FailAt(parsed, failure->atEnd ? parsed.size() : failure->offset, failure->reason);
  }
  DropBlankContainerText(tree);
  tree.readEncoding = encoding;
}

}  // namespace

std::string ReadFailureText(std::string_view reason, int line, std::string_view lineText) {
  return std::string(reason) + "\r\n" + "Line" + ": " + std::to_string(line) + "\r\n" +
         std::string(lineText);
}

void ParseBook(std::string_view bytes, DocumentTree& tree) {
  std::vector<std::size_t> references;
  if (IsPlainUtf8Book(bytes, &references)) {
    CheckCharacterReferences(bytes, references, tree);
    const pugi::xml_parse_result result = tree.document.load_buffer(
        bytes.data(), bytes.size(), kBookParseOptions, pugi::encoding_utf8);
    FinishParse(tree, result, PlainUtf8Encoding(), [bytes] { return std::string(bytes); });
    return;
  }
  const DecodedText decoded = DecodeBookBytes(bytes);
  if (!decoded.error.empty()) FailAt(decoded.text, decoded.text.size(), decoded.error);
  const std::string& text = decoded.text;
  CheckCharacterReferences(text, ReferenceStarts(text), tree);
  const pugi::xml_parse_result result =
      tree.document.load_buffer(text.data(), text.size(), kBookParseOptions, pugi::encoding_utf8);
  FinishParse(tree, result, decoded.encoding, [&text] { return text; });
}

void ReadBookFile(const std::string& fileName, DocumentTree& tree) {
  FileBytes bytes;
  ReadWholeFile(fileName, bytes);
  // One pass checks the UTF-8 and finds the character references.
  std::vector<std::size_t> references;
  if (!bytes.regularFile || !IsPlainUtf8Book(bytes.View(), &references)) {
    ParseBook(bytes.View(), tree);
    return;
  }
  // Most books: the tree takes the file's bytes over and is parsed in them, with no copy. The
  // parser changes them, so a failure is shown on the file read again.
  CheckCharacterReferences(bytes.View(), references, tree);
  const std::size_t size = bytes.View().size();
  const pugi::xml_parse_result result = tree.document.load_buffer_inplace_own(
      bytes.Release(), size, kBookParseOptions, pugi::encoding_utf8);
  FinishParse(tree, result, PlainUtf8Encoding(), [&fileName] {
    FileBytes again;
    ReadWholeFile(fileName, again);
    return std::string(again.View());
  });
}

}  // namespace folkroll::detail
