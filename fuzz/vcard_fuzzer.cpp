// Reads any bytes as a vCard file, whole and in parts one after the other, which must give the
// same cards or the same fault. A file that reads gives cards that, written as 4.0 and 3.0 and
// read again, are the same cards, in lines of at most 75 octets. Imported into a book and exported,
// its cards give a file that imports and exports to the very same bytes again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/book_error.h"
#include "book/folkroll_types.h"
#include "book/vcard_book.h"
#include "book/vcard_reader.h"
#include "book/vcard_writer.h"
#include "book/xml_document.h"
#include "fuzz/scratch_folder.h"

namespace folkroll::fuzz {
namespace {

const TDateTime kToday{2024, 5, 17};

void ExpectShortLines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) Finding("a written line does not end with CR LF");
    if (end - start > 75) Finding("a written line is longer than 75 octets");
    start = end + 2;
  }
}

// The cards of text, or its fault, read in (at most) parts parts one after the other.
std::string ReadInParts(const std::string& text, std::size_t parts, std::vector<VCard>& cards) {
  try {
    for (const VCardFilePart& part : SplitVCardFile(text, parts))
      ReadVCardPart(part, [&cards](VCard& card) { cards.push_back(card); });
  } catch (const BookError& error) {
    return error.what();
  }
  return {};
}

std::string ImportAndExport(const std::string& text) {
  TXMLDocument document;
  const IXMLFolkrollType book = GetFolkroll(document);
  ImportVCards(book, text, kToday);
  std::string out;
  detail::StringSink sink(out);
  WriteBookVCards(book, VCardVersion::k40, sink);
  return out;
}

}  // namespace
}  // namespace folkroll::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folkroll;
  using namespace folkroll::fuzz;
  const std::string text(InputText(data, size));
  std::vector<VCard> cards;
  const std::string fault = ReadInParts(text, 1, cards);
  for (const std::size_t parts : {2u, 5u}) {
    std::vector<VCard> inParts;
    if (ReadInParts(text, parts, inParts) != fault || (fault.empty() && inParts != cards))
      Finding("read in parts, the file gives other cards or another fault");
  }
  if (!fault.empty()) return 0;  // refused with its line
  for (VCard& card : cards) {
    for (const VCardVersion version : {VCardVersion::k40, VCardVersion::k30}) {
      const std::string written = VCardText(card, version);
      ExpectShortLines(written);
      std::vector<VCard> back = ReadVCardList(written);
      if (back.size() != 1) Finding("a written card does not read back as one card");
      card.version = version == VCardVersion::k40 ? "4.0" : "3.0";
      if (back[0] != card) Finding("a written card reads back with other properties");
    }
  }
  const std::string exported = ImportAndExport(text);
  if (ImportAndExport(exported) != exported)
    Finding("an exported file imports and exports to other bytes");
  return 0;
}
