#pragma once

#include <memory>
#include <string>

#include "book/xml_document.h"
#include "platform/book_lock.h"

namespace folkroll {

// What the headless commands share: a book opened without a window, and its lock.

// The book opened in the locale's regional format; fails with BookError
// "Error occurred loading <book>: <reason>".
std::unique_ptr<TXMLDocument> OpenBook(const std::string& book);

// "<book> is open in another Folkroll window. Close it there first"
std::string LockedMessage(const std::string& book);

// The book's lock, held until the command is done, or null when a running Folkroll has it open.
std::unique_ptr<BookLock> LockBook(const std::string& book);

// Writes "folkroll: <message>" to standard error and gives the failure status, 1.
int Fail(const std::string& message);

}  // namespace folkroll
