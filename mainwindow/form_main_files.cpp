// Start-up and teardown, the book file commands and the book title.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "book/book_copy.h"
#include "book/book_error.h"
#include "mainwindow/form_main.h"
#include "mainwindow/settings_file.h"
#include "platform/text8.h"

namespace folkroll {

namespace {

// A file name as the book layer takes it: the bytes the file system knows it by.
std::string FileSystemName(const QString& fileName) {
  return QFile::encodeName(fileName).toStdString();
}

// Load Book and Save Book As start in folder, showing book files first.
FileDialogOptions BookFileDialog(const QString& folder) {
  return {folder, QStringLiteral("Folkroll XML (*.xml)|*.xml|All files (*.*)|*.*"),
          QStringLiteral("xml")};
}

}  // namespace

void TFormMain::FormCreate() {
  // An empty list, with its hint while no book is open.
  FillPersonList(RadioGroupSort->ItemIndex() == 0);
  // A book named on the command line is opened this time only; the settings stay as they are.
  const std::optional<QString> book = StartupBookFile(startBook_);
  if (!book) return;
  FBookFileName = *book;
  LoadBook(FBookFileName);
}

void TFormMain::FormDestroy() {
  FNameIndex.Clear();
  FShownRows.clear();
}

bool TFormMain::LoadBook(const QString& fileName) {
  bool opened = false;
  try {
    if (!BindBook(fileName)) return false;
    opened = true;
  } catch (const std::exception& failure) {
    ReportFailure(QStringLiteral("Error occurred loading: "), failure);
  }
  FFilter.BookReplaced();
  FillPersonList(RadioGroupSort->ItemIndex() == 0);
  FOtherOrderPending = true;
  if (ListBox->count() > 0) {
    FPersonNo = PersonNoOfRow(0);
    FAddrNo = 0;
    ShowAddress(FPersonNo, FAddrNo);
  } else {
    ClearSheet();
    // A book from a file shows its title also without a person to show, never the title of the
    // book open before.
    if (!XMLDocAddr->FileName().empty()) ShowCaption();
  }
  // Filling the grid marked it edited; a freshly shown book has nothing pending.
  FEdited = false;
  if (opened) SyncAfterOpening();
  return opened;
}

bool TFormMain::BindBook(const QString& fileName) {
  const std::string name = FileSystemName(fileName);
  if (XMLDocAddr->Active() && name == XMLDocAddr->FileName()) {
    // The same file: the book in memory is bound again, unsaved changes and all.
    FBook = GetFolkroll(*XMLDocAddr);
    return true;
  }
  // A book another program has open stays with it: both would overwrite each other's changes.
  // The lock this window holds already covers the same file reached by another name.
  const bool lockHeld = bookLock_ && bookLock_->Covers(fileName);
  std::unique_ptr<BookLock> lock;
  if (!fileName.isEmpty() && !lockHeld) {
    lock = BookLock::TryTake(fileName);
    if (!lock) {
      dialogs_.Message(BookLockedMessage(fileName));
      return false;
    }
  }
  // The automatic save of the open book comes first. When it fails, the book stays open with its
  // changes and nothing is loaded.
  if (XMLDocAddr->Active() && XMLDocAddr->ReadFromFile() && XMLDocAddr->Modified()) {
    try {
      XMLDocAddr->SaveToFile();
    } catch (const std::exception& failure) {
      ReportFailure(QStringLiteral("Error occurred Saving: "), failure);
      return false;
    }
  }
  // The new book is read into a document of its own and replaces the open one only when it could
  // be bound, so a failed load leaves the open book bound to its own file.
  auto document = std::make_unique<TXMLDocument>(regional_);
  document->SetFileName(name);
  IXMLFolkrollType book = GetFolkroll(*document);
  XMLDocAddr.swap(document);
  FBook = std::move(book);
  if (!lockHeld) bookLock_ = std::move(lock);
  // The book given up goes with document: it was saved above, or has no file to save to.
  return true;
}

void TFormMain::SaveBook() {
  if (XMLDocAddr->Active() && XMLDocAddr->FileName().empty()) {
    throw BookError("The book has no file yet, so there is nothing to save it to");
  }
  XMLDocAddr->SaveToFile();
}

bool TFormMain::SaveBookReporting() {
  try {
    SaveBook();
    return true;
  } catch (const std::exception& failure) {
    ReportFailure(QStringLiteral("Error occurred Saving: "), failure);
    return false;
  }
}

void TFormMain::NewBook1Click() {
  if (GridEdited() && !SettleGridEdits()) return;
  const std::optional<QString> chosen = dialogs_.SaveFile(
      {BookFolder(), QStringLiteral("Folkroll book (*.xml)|*.xml"), QStringLiteral("xml")});
  if (!chosen) return;
  // Replacing the open book's own file would have its automatic save write it back over the new
  // one.
  if (XMLDocAddr->Active() && !XMLDocAddr->FileName().empty() &&
      QFileInfo(*chosen) == QFileInfo(QFile::decodeName(XMLDocAddr->FileName().c_str()))) {
    throw BookError("The book " + ToBook(QDir::toNativeSeparators(*chosen)) +
                    " is open; a new book needs a file of its own");
  }
  const std::optional<QString> title =
      dialogs_.InputQuery(QStringLiteral("Book Title"), QStringLiteral("Enter New Title"),
                          QFileInfo(*chosen).completeBaseName());
  if (!title) return;

  // An empty document gets the book's root element when it is bound; the copy of it is the whole
  // new file, written as a Save Book As copy is.
  TXMLDocument document(regional_);
  const IXMLFolkrollType book = GetFolkroll(document);
  book.SetRemark(ToBook(*title));
  SaveBookCopy(book, FileSystemName(*chosen));

  if (!LoadBook(*chosen)) return;
  FBookFileName = *chosen;
  RecordBookInSettings(FBookFileName);
}

void TFormMain::Load1Click() {
  if (GridEdited() && !SettleGridEdits()) return;
  const std::optional<QString> chosen = dialogs_.OpenFile(BookFileDialog(BookFolder()));
  if (!chosen) return;
  // Only a book that opened is remembered: the next start must not meet a broken one.
  if (!LoadBook(*chosen)) return;
  FBookFileName = *chosen;
  RecordBookInSettings(FBookFileName);
}

void TFormMain::Save1Click() {
  SaveBook();
}

void TFormMain::SaveAs1Click() {
  if (!FBook) return;
  const std::optional<QString> chosen = dialogs_.SaveFile(BookFileDialog(BookFolder()));
  if (!chosen) return;
  SaveBookCopy(*FBook, FileSystemName(*chosen));
}

void TFormMain::ChangeTitle1Click() {
  if (!FBook) return;
  const std::optional<QString> title = dialogs_.InputQuery(
      QStringLiteral("Book Title"), QStringLiteral("Enter New Title"), FromBook(FBook->Remark()));
  if (!title) return;
  FBook->SetRemark(ToBook(*title));
  FEdited = true;
  ShowCaption();
}

void TFormMain::Quit1Click() {
  close();
}

QString TFormMain::BookFolder() const {
  if (XMLDocAddr->Active() && !XMLDocAddr->FileName().empty()) {
    return QFileInfo(QFile::decodeName(XMLDocAddr->FileName().c_str())).absolutePath();
  }
  return QDir::currentPath();
}

}  // namespace folkroll
