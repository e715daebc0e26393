// Opens a book file of any bytes, reads every field of every person and address as the person
// list and the address sheet do (writing blank fields back), saves it and opens it again. A book
// that was saved must open again with the same tree, and so must its copy.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "book/book_copy.h"
#include "book/book_error.h"
#include "book/date_time.h"
#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "fuzz/scratch_folder.h"
#include "mainwindow/address_rows.h"
#include "mainwindow/launch_targets.h"

namespace folkroll::fuzz {
namespace {

std::string Utf8(const QString& text) {
  return text.toStdString();
}

// The person list reads the three names of every person.
void ReadNames(const IXMLFolkrollType& book) {
  const IXMLPersonTypeList persons = book.Person();
  for (int i = 0; i < persons.Count(); ++i) {
    const IXMLPersonType person = persons.Items(i);
    try {
      person.FirstName();
      person.Middle();
      person.LastName();
    } catch (const BookError&) {
      // The list shows the error and goes on without the person.
    }
  }
}

// What the address sheet does to show one address (or the person alone when it has none).
void ShowSheet(const IXMLFolkrollType& book, const IXMLPersonType& person,
               const IXMLAddressType& address, bool showAll) {
  const IXMLAddressTypeList addresses = person.Address();
  for (int i = 0; i < addresses.Count(); ++i) addresses.Items(i).AddrType();
  book.Remark();
  const RowTarget target{person, address};
  for (const AddressRow& row : AddressRows()) {
    if (!RowApplies(row, target)) continue;
    switch (row.kind) {
      case RowKind::PersonField:
      case RowKind::AddressField:
        if (IsBlank(QString::fromStdString(ReadField(row, target))))
          WriteField(row, target, showAll ? " " : "");
        ReadField(row, target);
        break;
      case RowKind::StreetLines:
      case RowKind::PhoneLines: {
        const IXMLString_List lines = RowLines(row, address);
        const int count = lines.Count();
        for (int i = 0; i < count; ++i) {
          Utf8(LineRowLabel(QString::fromLatin1(row.label), i, count));
          lines.Items(i);
        }
        break;
      }
      case RowKind::Modified:
        try {
          const TDateTime modified = address.Modified();
          FormatDateTime(modified, RegionalSettings{});
        } catch (const BookError&) {
          address.SetModified(Today());
        }
        break;
    }
  }
}

void ShowEveryAddress(const IXMLFolkrollType& book, bool showAll) {
  const IXMLPersonTypeList persons = book.Person();
  for (int p = 0; p < persons.Count(); ++p) {
    const IXMLPersonType person = persons.Items(p);
    const IXMLAddressTypeList addresses = person.Address();
    const int count = addresses.Count();
    for (int a = 0; a < (count == 0 ? 1 : count); ++a) {
      try {
        ShowSheet(book, person, count == 0 ? IXMLAddressType() : addresses.Items(a), showAll);
      } catch (const BookError&) {
        // A field that is not a single text node: the sheet shows the error and stops there.
      }
    }
  }
}

// The XML text as it reads back from a file: a carriage return in text is written as it is (the
// writer escapes it only in attribute values), so it reads back as a line feed, and a text between
// elements that was only blanks and line breaks then is dropped like any such text.
std::string AsReadBack(std::string_view xml) {
  std::string lines;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] != '\r') {
      lines += xml[i];
    } else if (i + 1 == xml.size() || xml[i + 1] != '\n') {
      lines += '\n';
    }
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (lines[i] != '>') continue;
    const std::size_t end = lines.find_first_not_of(" \t\n", i + 1);
    if (end != std::string::npos && end > i + 1 && lines[end] == '<') i = end - 1;
  }
  return out;
}

// The file must open as a book whose root has the XML text expected.
void ExpectBook(const std::string& fileName, const std::string& expected, std::string_view what) {
  TXMLDocument document;
  document.SetFileName(fileName);
  std::string found;
  try {
    found = GetFolkroll(document).XML();
  } catch (const BookError& error) {
    Finding(std::string(what) + " does not open again: " + error.what());
  }
  if (AsReadBack(found) != AsReadBack(expected))
    Finding(std::string(what) + " opens with another tree");
}

}  // namespace
}  // namespace folkroll::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folkroll;
  using namespace folkroll::fuzz;
  const std::string bookFile = Scratch().Write("book.xml", InputText(data, size));
  TXMLDocument document;
  document.SetFileName(bookFile);
  IXMLFolkrollType book;
  try {
    book = GetFolkroll(document);
  } catch (const BookError&) {
    return 0;  // not a book: the window shows the message
  }
  ReadNames(book);
  ShowEveryAddress(book, (size & 1) != 0);

  // Writing the copy replaces the characters XML cannot hold in the book too; what is compared
  // is the book as it then is.
  const std::string copyFile = Scratch().File("copy.xml");
  SaveBookCopy(book, copyFile);
  const std::string tree = book.XML();
  ExpectBook(copyFile, tree, "the copy");
  try {
    document.SaveToFile();
  } catch (const BookError&) {
    return 0;  // a character the declared encoding cannot hold outside text: the save says so
  }
  ExpectBook(bookFile, tree, "the saved book");
  return 0;
}
