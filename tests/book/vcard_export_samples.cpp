// Writes vCard files as Folkroll exports them, each beside a JSON file of the values every property
// holds, for an independent parser to read back (vcard_vobject_check.py).
//
//   vcard_export_samples <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/book_generator.h"
#include "book/folkroll_types.h"
#include "book/vcard_book.h"
#include "book/vcard_reader.h"
#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Joins each(item) for every item of the list with commas inside brackets; an empty list gives
// "[]".
template <class List, class Each>
std::string JsonList(const List& list, Each each) {
  std::string out = "[";
  bool first = true;
  for (const auto& item : list) {
    if (!first) out += ",";
    first = false;
    out += each(item);
  }
  return out + "]";
}

// Parses the written text with the same reader the import uses. Each card becomes a list of
// property objects, each holding group, name, parameters as a name-to-values object, the unescaped
// text and the structured components.
std::string CardsJson(const std::string& text) {
  return JsonList(ReadVCardList(text), [](const VCard& card) {
    return JsonList(card.properties, [](const VCardProperty& p) {
      std::string params = "{";
      for (std::size_t i = 0; i < p.parameters.size(); ++i) {
        if (i > 0) params += ",";
        params += Json(p.parameters[i].name) + ":" +
                  JsonList(p.parameters[i].values, [](const std::string& v) { return Json(v); });
      }
      params += "}";
      return "{\"group\":" + Json(p.group) + ",\"name\":" + Json(p.name) + ",\"params\":" + params +
             ",\"text\":" + Json(p.Text()) + ",\"components\":" +
             JsonList(p.Components(), [](const std::vector<std::string>& values) {
               return JsonList(values, [](const std::string& v) { return Json(v); });
             }) +
             "}";
    });
  });
}

void WriteSamples(const IXMLFolkrollType& book, const std::filesystem::path& folder,
                  const std::string& name) {
  // UIDs are given before writing, so both versions written from the book carry the same
  // identifiers.
  GiveUIDs(book);
  // Each book is written once per version, to name-4.0.vcf and name-3.0.vcf. Each file sits beside
  // the JSON of what the reader makes of that same text.
  for (const VCardVersion version : {VCardVersion::k40, VCardVersion::k30}) {
    std::string text;
    detail::StringSink sink(text);
    WriteBookVCards(book, version, sink);
    const std::string stem = name + (version == VCardVersion::k40 ? "-4.0" : "-3.0");
    test::WriteBytes(folder / (stem + ".vcf"), text);
    test::WriteBytes(folder / (stem + ".json"), CardsJson(text));
  }
}

}  // namespace
}  // namespace folkroll

int main(int argc, char** argv) {
  using namespace folkroll;
  // The exit code is 2 for wrong usage, 1 when any step throws, and 0 otherwise.
  if (argc != 2) {
    std::cerr << "usage: vcard_export_samples <folder>\n";
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // The generated book is written into the folder and loaded from there by file name. The second
    // book starts empty and is filled by importing the cards fixture.
    test::WriteBytes(folder / "generated.xml", bench::GenerateBook(400, 16));
    TXMLDocument generated;
    generated.SetFileName((folder / "generated.xml").string());
    WriteSamples(GetFolkroll(generated), folder, "generated");

    TXMLDocument cards;
    const IXMLFolkrollType book = GetFolkroll(cards);
    ImportVCards(book, test::FixtureBytes("cards.vcf"), Today());
    WriteSamples(book, folder, "cards");
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
