/*
 * Helpers shared by the headless commands: opening a book in the locale's regional format, taking
 * its lock, building the locked-book message, and reporting a failure on standard error with
 * status 1.
 */
#include "app/headless_book.h"

#include <QFile>
#include <iostream>

#include "book/book_error.h"
#include "book/folkroll_types.h"
#include "platform/regional_locale.h"

namespace folkroll {

std::unique_ptr<TXMLDocument> OpenBook(const std::string& book) {
  auto document = std::make_unique<TXMLDocument>(RegionalSettingsFromLocale());
  document->SetFileName(book);
  try {
    // Reaching the root makes a book that cannot be read fail here. Its BookError is then rethrown
    // with the book's name put in front.
    GetFolkroll(*document);
  } catch (const BookError& error) {
    throw BookError("Error occurred loading " + book + ": " + error.what());
  }
  return document;
}

std::string LockedMessage(const std::string& book) {
  return BookLockedMessage(QFile::decodeName(book.c_str())).toStdString() +
         " Close it there first";
}

std::unique_ptr<BookLock> LockBook(const std::string& book) {
  // decodeName turns the local 8-bit path into the QString that the lock works on.
  return BookLock::TryTake(QFile::decodeName(book.c_str()));
}

int Fail(const std::string& message) {
  std::cerr << "folkroll: " << message << '\n';
  return 1;
}

}  // namespace folkroll
