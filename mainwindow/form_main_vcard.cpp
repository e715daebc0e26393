// Import vCard, Export vCard and Export as vCard: the whole book, or one person, as vCard files.
#include <QFile>
#include <functional>
#include <system_error>

#include "book/atomic_file.h"
#include "book/book_error.h"
#include "book/vcard_book.h"
#include "book/vcard_writer.h"
#include "mainwindow/form_main.h"
#include "platform/text8.h"

namespace folkroll {

namespace {

// Both dialogs start in the program's folder, as the other file commands do. The export's filters
// are its choice of version, 4.0 first.
// vCard files come and go beside the book: the program's own folder is no place for the user's
// files once it is installed.
FileDialogOptions ImportDialog(const QString& folder) {
  return {folder, QStringLiteral("vCard (*.vcf)|*.vcf|All files (*.*)|*.*"),
          QStringLiteral("vcf")};
}

FileDialogOptions ExportDialog(const QString& folder) {
  return {folder, QStringLiteral("vCard 4.0 (*.vcf)|*.vcf|vCard 3.0 (*.vcf)|*.vcf"),
          QStringLiteral("vcf")};
}

std::string FileSystemName(const QString& fileName) {
  return QFile::encodeName(fileName).toStdString();
}

QString ImportSummary(const VCardImportCounts& counts) {
  const int total = counts.added + counts.updated;
  return QStringLiteral("Imported %1 %2: %3 new, %4 updated.")
      .arg(total)
      .arg(total == 1 ? QStringLiteral("person") : QStringLiteral("persons"))
      .arg(counts.added)
      .arg(counts.updated);
}

}  // namespace

void TFormMain::ImportVCard1Click() {
  if (!FBook) return;
  const std::optional<QString> chosen = dialogs_.OpenFile(ImportDialog(BookFolder()));
  if (!chosen) return;
  if (GridEdited() && !SettleGridEdits()) return;

  QFile file(*chosen);
  if (!file.open(QIODevice::ReadOnly))
    throw BookError(ToBook(QStringLiteral("Cannot open file %1: %2").arg(*chosen, file.errorString())));
  const QByteArray bytes = file.readAll();
  VCardImportCounts counts;
  try {
    counts = ImportVCards(*FBook, std::string_view(bytes.constData(), bytes.size()), CurrentDate());
  } catch (const BookError& error) {
    throw BookError(ToBook(*chosen) + ": " + error.what());
  }

  ShowBookAgain();
  if (!SaveBookReporting()) return;
  dialogs_.Message(ImportSummary(counts));
}

void TFormMain::ShowBookAgain() {
  // The list and the sheet show the book as the command left it, the same person as before; any
  // person may have changed, so the search reads them all again.
  FFilter.BookReplaced();
  FillPersonList(RadioGroupSort->ItemIndex() == 0);
  if (FBook->Person().Count() > 0) {
    if (FPersonNo >= FBook->Person().Count()) FPersonNo = PersonNoOfRow(0);
    FAddrNo = 0;
    ShowAddress(FPersonNo, FAddrNo);
  } else {
    ClearSheet();
  }
  FEdited = false;
}

void TFormMain::ExportVCard1Click() {
  ExportVCards(-1);
}

void TFormMain::ExportAsVCard1Click() {
  const int personNo = PersonNoOfRow(ListBox->currentRow());
  if (personNo < 0) return;
  ExportVCards(personNo);
}

void TFormMain::ExportVCards(int personNo) {
  if (!FBook) return;
  const std::optional<QString> chosen = dialogs_.SaveFile(ExportDialog(BookFolder()));
  if (!chosen) return;
  const VCardVersion version =
      dialogs_.ChosenSaveFilter() == 1 ? VCardVersion::k30 : VCardVersion::k40;
  if (GridEdited() && !SettleGridEdits()) return;

  const bool given = personNo < 0 ? GiveUIDs(*FBook) > 0 : GiveUID(FBook->Person().Items(personNo));
  const std::function<void(detail::ByteSink&)> write = [&](detail::ByteSink& sink) {
    if (personNo < 0) {
      WriteBookVCards(*FBook, version, sink);
    } else {
      WriteVCard(CardOfBookPerson(FBook->Person().Items(personNo)), version, sink);
    }
  };
  try {
    detail::ReplaceFileWith(FileSystemName(*chosen), write);
  } catch (const std::system_error&) {
    throw BookError(ToBook(QStringLiteral("Cannot create file %1").arg(*chosen)));
  }
  // The UIDs just given are what the file knows the persons by: they go to the book at once.
  if (given) SaveBookReporting();
}

}  // namespace folkroll
