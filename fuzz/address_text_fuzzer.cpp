// Reads an address text file of any bytes, looks up every label of the address sheet in it as
// Import Address does and stores the values into a small book: the values come back unchanged
// from the saved book, and the file, written again as Export Address writes it, reads back with
// the same lines.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/book_error.h"
#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "book/xml_text.h"
#include "fuzz/scratch_folder.h"
#include "mainwindow/address_rows.h"
#include "mainwindow/address_text_file.h"
#include "platform/text8.h"

namespace folkroll::fuzz {
namespace {

constexpr char kSmallBook[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Folkroll><Remark>Small</Remark><Person><FirstName>Ann</FirstName><Middle/>"
    "<LastName>Lee</LastName><Address AddrType=\"Home\"><Town>Springfield</Town></Address>"
    "</Person></Folkroll>\n";

// A field of the address sheet and the value stored into it.
struct Stored {
  const AddressRow* row;
  std::string value;
};

// Stores the file's values into a new address of the book, as the rows of the sheet name them;
// gives what was stored.
std::vector<Stored> StoreAddress(const IXMLFolkrollType& book, const AddressTextFile& file,
                                 const QString& type) {
  const IXMLPersonType person = book.Person().Items(0);
  const IXMLAddressType address = person.Address().Add();
  address.SetAddrType(ToBook(type));
  const RowTarget target{person, address};
  std::vector<Stored> stored;
  for (const AddressRow& row : AddressRows()) {
    const QString label = QString::fromLatin1(row.label);
    if (row.kind == RowKind::PersonField || row.kind == RowKind::AddressField) {
      stored.push_back({&row, ToBook(file.Value(label))});
      WriteField(row, target, stored.back().value);
    } else if (row.kind == RowKind::StreetLines || row.kind == RowKind::PhoneLines) {
      // Every line whose label holds the row's label adds one line, as the import counts them.
      const IXMLString_List lines = RowLines(row, address);
      for (const QString& line : file.Lines())
        if (LineLabel(line).contains(label)) lines.Add("");
      const int count = lines.Count();
      for (int i = 0; i < count; ++i)
        lines.SetItems(i, ToBook(file.Value(LineRowLabel(label, i, count))));
    }
  }
  return stored;
}

void ExpectStored(const std::string& bookFile, const std::vector<Stored>& stored,
                  const std::string& type) {
  TXMLDocument document;
  document.SetFileName(bookFile);
  const IXMLFolkrollType book = GetFolkroll(document);
  const IXMLPersonType person = book.Person().Items(0);
  const IXMLAddressTypeList addresses = person.Address();
  const IXMLAddressType address = addresses.Items(addresses.Count() - 1);
  // The book holds a character XML cannot hold as U+FFFD.
  const auto asHeld = [](const std::string& value) {
    return detail::XmlSafeText(value).value_or(value);
  };
  if (address.AddrType() != asHeld(type))
    Finding("the address type changed on the way to the file");
  const RowTarget target{person, address};
  for (const Stored& field : stored)
    if (ReadField(*field.row, target) != asHeld(field.value))
      Finding(std::string("the field ") + field.row->label + " changed on the way to the file");
}

}  // namespace
}  // namespace folkroll::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folkroll;
  using namespace folkroll::fuzz;
  const QString fileName =
      QString::fromStdString(Scratch().Write("address.txt", InputText(data, size)));
  AddressTextFile file = AddressTextFile::Read(fileName);

  const QString exported = QString::fromStdString(Scratch().File("exported.txt"));
  file.Write(exported);
  if (AddressTextFile::Read(exported).Lines() != file.Lines())
    Finding("the address file reads back with other lines");

  QString type;
  try {
    type = file.TakeValue(QStringLiteral("Type"));
  } catch (const std::runtime_error&) {
    return 0;  // no "Type" line: the import is refused
  }
  const std::string bookFile = Scratch().Write("book.xml", kSmallBook);
  TXMLDocument document;
  document.SetFileName(bookFile);
  const std::vector<Stored> stored = StoreAddress(GetFolkroll(document), file, type);
  document.SaveToFile();
  ExpectStored(bookFile, stored, ToBook(type));
  return 0;
}
