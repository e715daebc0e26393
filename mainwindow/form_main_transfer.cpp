// Export Address and Import Address: one address as a small label=value text file.
#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <vector>

#include "mainwindow/address_text_file.h"
#include "mainwindow/form_main.h"
#include "mainwindow/form_person.h"
#include "platform/text8.h"

namespace folkroll {

namespace {

const QString kTypeLabel = QStringLiteral("Type");

// Import starts in the working folder, where Export writes, showing address files first.
FileDialogOptions AddressFileDialog() {
  return {QDir::currentPath(),
          QStringLiteral("Address (*.txt)|*.txt|All files (*.*)|*.*"), QStringLiteral("txt")};
}

// The name key of a file: its first, middle and last name joined, as they stand.
QString FileNameKey(const AddressTextFile& file) {
  return file.Value(QString::fromLatin1(kFirstNameLabel)) +
         file.Value(QString::fromLatin1(kMiddleLabel)) +
         file.Value(QString::fromLatin1(kLastNameLabel));
}

}  // namespace

void TFormMain::Export1Click() {
  // The file is written from the grid, so the grid shows the first address first; edits pending
  // there are dropped.
  if (!FBook || !ShowSelectedPerson()) return;

  const QString type = ComboBoxAddr->itemText(ComboBoxAddr->currentIndex());
  QStringList lines = ValueAddrEditor->Lines();
  lines.prepend(kTypeLabel + u'=' + type);
  const QString fileName =
      ExportFileName(ValueAddrEditor->Value(QString::fromLatin1(kFirstNameLabel)),
                     ValueAddrEditor->Value(QString::fromLatin1(kMiddleLabel)),
                     ValueAddrEditor->Value(QString::fromLatin1(kLastNameLabel)), type);
  // A bare name: the file goes to the working folder.
  AddressTextFile(lines).Write(fileName);
}

void TFormMain::Import1Click() {
  if (!FBook) return;
  const std::optional<QString> chosen = dialogs_.OpenFile(AddressFileDialog());
  if (!chosen) return;

  AddressTextFile file = AddressTextFile::Read(*chosen);
  const QString key = FileNameKey(file);
  // Refused before the search below, which may create missing name elements in the book.
  const QString type = file.TakeValue(kTypeLabel);
  const int found = FindPersonByName(key);
  if (found < 0) {
    AddImportedPerson(file, type);
  } else {
    AddImportedAddress(found, type);
  }
  FillImportedAddress(file);
}

void TFormMain::AddImportedPerson(const AddressTextFile& file, const QString& type) {
  AppendPerson({file.Value(QString::fromLatin1(kFirstNameLabel)),
                file.Value(QString::fromLatin1(kMiddleLabel)),
                file.Value(QString::fromLatin1(kLastNameLabel)),
                file.Value(QString::fromLatin1(kBirthdayLabel)), type});
  // The new person is the last one. It is not looked up by its key again: with Show All on,
  // showing an address gives an empty middle name a blank, both the new person's (whose key then
  // no longer matches) and that of the person shown before (whose key then may).
  FPersonNo = FBook->Person().Count() - 1;
  FAddrNo = 0;
  // The new address keeps only the lines the file brings.
  const IXMLAddressType first = AddressAt(FPersonNo, FAddrNo);
  first.Street().Clear();
  first.Phone().Clear();
}

void TFormMain::AddImportedAddress(int personNo, QString type) {
  FPersonNo = personNo;
  const IXMLAddressTypeList addresses = PersonAt(personNo).Address();
  const int count = addresses.Count();
  QStringList types;
  // One pass: each match lengthens the type that the later addresses are compared with.
  for (int i = 0; i < count; ++i) {
    types.append(FromBook(addresses.Items(i).AddrType()));
    if (types.back() == type) type += u'2';
  }
  types.append(type);
  ComboBoxAddr->clear();
  ComboBoxAddr->addItems(types);
  // The imported address is the one the grid is about to show.
  ComboBoxAddr->setCurrentIndex(count);
  addresses.Add();
  FAddrNo = count;
}

void TFormMain::FillImportedAddress(const AddressTextFile& file) {
  const IXMLAddressType imported = AddressAt(FPersonNo, FAddrNo);
  const QString streetLabel = QString::fromLatin1(kStreetAddrLabel);
  const QString phoneLabel = QString::fromLatin1(kPhoneLabel);
  // Street and phone lines are taken in the file's order, numbered or not; each becomes a line of
  // the address and gets the row label the store below looks for.
  const QStringList& lines = file.Lines();
  const auto countOf = [&lines](const QString& base) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&base](const QString& line) {
      return LineLabel(line).contains(base);
    }));
  };
  const int streetCount = countOf(streetLabel);
  const int phoneCount = countOf(phoneLabel);
  int streetNo = 0;
  int phoneNo = 0;
  ValueAddrEditor->ClearRows();
  for (const QString& line : lines) {
    const QString label = LineLabel(line);
    const QString value = line.mid(label.size() + 1);
    if (label.contains(streetLabel)) {
      imported.Street().Add(ToBook(value));
      ValueAddrEditor->AddLine(LineRowLabel(streetLabel, streetNo++, streetCount) + u'=' + value);
    } else if (label.contains(phoneLabel)) {
      imported.Phone().Add(ToBook(value));
      ValueAddrEditor->AddLine(LineRowLabel(phoneLabel, phoneNo++, phoneCount) + u'=' + value);
    } else {
      ValueAddrEditor->AddLine(line);
    }
  }
  FEdited = true;
  StoreAddress(FPersonNo, FAddrNo);
}

int TFormMain::FindPersonByName(const QString& key) {
  if (!FBook) return -1;
  const std::string wanted = ToBook(key);
  const IXMLPersonTypeList persons = FBook->Person();
  const int personCount = persons.Count();
  // The index row of each listed person; a person without a row is never found. The search box
  // hides no one here: a file for a person the list does not show still adds to that person.
  std::vector<int> rowOfPerson(static_cast<std::size_t>(personCount), -1);
  const int rows = FNameIndex.Count();
  for (int row = 0; row < rows; ++row) {
    const int personNo = FNameIndex.At(row).personNo;
    if (personNo >= 0 && personNo < personCount)
      rowOfPerson[static_cast<std::size_t>(personNo)] = row;
  }
  // The persons are read in the book's order, which is far quicker on a large book than the
  // list's; of those that match, the one listed first wins.
  int foundRow = -1;
  int found = -1;
  for (int personNo = 0; personNo < personCount; ++personNo) {
    const int row = rowOfPerson[static_cast<std::size_t>(personNo)];
    if (row < 0 || (foundRow >= 0 && row > foundRow)) continue;
    const IXMLPersonType person = persons.Items(personNo);
    if (person.FirstName() + person.Middle() + person.LastName() != wanted) continue;
    foundRow = row;
    found = personNo;
  }
  return found;
}

}  // namespace folkroll
