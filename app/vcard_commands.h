#pragma once

#include <optional>
#include <string>

#include "book/vcard_card.h"

namespace folkroll {

// The headless vCard commands. Each needs a QCoreApplication (for the locale's date format), never
// a display; writes its messages to standard error and gives the exit status: 0 on success, 1 with
// the reason on failure.

// Writes the cards of every person of book to out ("-": standard output). Persons without a UID get
// one, saved to the book, which then must not be open in a running Folkroll.
int ExportVCardCommand(const std::string& out, const std::string& book, VCardVersion version);

// Imports the cards of in into book (new persons, or updates of those with the card's UID) and
// saves it once, whole or not at all; refuses a book that a running Folkroll has open. On failure
// the book is left as it was.
int ImportVCardCommand(const std::string& in, const std::string& book);

// When argv asks for --export-vcard OUT BOOK [--vcard-version 3.0|4.0] or --import-vcard IN BOOK,
// runs it under a QCoreApplication of its own and gives the exit status; nothing otherwise.
std::optional<int> RunVCardCommandLine(int argc, char** argv);

}  // namespace folkroll
