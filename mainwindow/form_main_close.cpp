// Closing the window: the automatic save of the book, with or without someone to answer.
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "mainwindow/form_main.h"
#include "mainwindow/recovery_file.h"
#include "platform/text8.h"

namespace folkroll {

namespace {

void PrintError(const QString& text) {
  std::fprintf(stderr, "Folkroll: %s\n", text.toLocal8Bit().constData());
}

QString DocumentFileName(const TXMLDocument& document) {
  return QFile::decodeName(QByteArray::fromStdString(document.FileName()));
}

}  // namespace

// The flag is set only for the length of close(), so closeEvent takes the path without questions,
// and any later close asks the user again.
void TFormMain::CloseUnattended() {
  unattended_ = true;
  close();
  unattended_ = false;
}

void TFormMain::closeEvent(QCloseEvent* event) {
  CancelSync();
  bool closing = false;
  Guarded(dialogs_, [this, &closing] {
    if (unattended_) {
      CloseBookUnattended();
      closing = true;
    } else {
      closing = CloseBook();
    }
  });
  if (closing) {
    // The book lock is given up only when the window really closes; an ignored close keeps the
    // book locked by this window.
    bookLock_.reset();
    event->accept();
  } else {
    event->ignore();
  }
}

bool TFormMain::CloseBook() {
  // Grid edits the user declines to settle cancel the close before anything is saved.
  if (GridEdited() && !SettleGridEdits()) return false;
  try {
    XMLDocAddr->Close();
  } catch (const std::exception& failure) {
    ReportFailure(QStringLiteral("Error occurred Saving: "), failure);
    const QString bookName = QFileInfo(DocumentFileName(*XMLDocAddr)).fileName();
    // Answering No returns false, so the window stays open with the book and its changes; Yes
    // drops them.
    if (!dialogs_.ConfirmYesNo(QStringLiteral("Close without saving? The changes to ") + bookName +
                               QStringLiteral(" will be lost."))) {
      return false;
    }
    XMLDocAddr->Discard();
  }
  return true;
}

void TFormMain::CloseBookUnattended() {
  // Nobody can answer "Save changes?": what the user typed is kept rather than dropped.
  if (GridEdited()) {
    try {
      // Written into the book before Close, so the automatic save below includes them.
      WriteSheet(FPersonNo, FAddrNo);
    } catch (const std::exception& failure) {
      PrintError(FromBook(failure.what()));
    }
  }
  try {
    XMLDocAddr->Close();
  } catch (const std::exception& failure) {
    PrintError(FromBook(failure.what()));
    try {
      // When saving fails, the book in memory is written elsewhere; either way it is discarded
      // afterwards, so closing always goes on.
      const QString recovered = WriteRecoveryFile(*XMLDocAddr, DocumentFileName(*XMLDocAddr));
      PrintError(QStringLiteral("The whole book was written to ") + recovered);
    } catch (const std::exception& recoveryFailure) {
      PrintError(QStringLiteral("The book could not be written to a recovery file either: ") +
                 FromBook(recoveryFailure.what()));
    }
    XMLDocAddr->Discard();
  }
}

}  // namespace folkroll
