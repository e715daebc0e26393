/*
 * Carries out the headless vCard export and import. RunVCardCommandLine scans the arguments for
 * the command, the version and the two operands, then calls ExportVCardCommand or
 * ImportVCardCommand under a QCoreApplication of its own. Export writes to standard output through
 * StdoutSink, or to a file through detail::ReplaceFileWith. It takes the book's lock only when new
 * UIDs must be saved. Import reads its whole input before locking the book and saves once at the
 * end.
 */
#include "app/vcard_commands.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/headless_book.h"
#include "book/atomic_file.h"
#include "book/book_error.h"
#include "book/folkroll_types.h"
#include "book/vcard_book.h"
#include "book/xml_document.h"

namespace folkroll {

namespace {

// Sends the bytes of WriteBookVCards to standard output; a short write becomes a system_error,
// handled like a file failure.
class StdoutSink : public detail::ByteSink {
 public:
  void Write(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
      throw std::system_error(errno, std::generic_category());
  }
};

}  // namespace

int ExportVCardCommand(const std::string& out, const std::string& book, VCardVersion version) {
  try {
    std::unique_ptr<TXMLDocument> document = OpenBook(book);
    const IXMLFolkrollType root = GetFolkroll(*document);
    // Persons without a UID get one now; the book must keep it, so it is saved below.
    std::unique_ptr<BookLock> lock;
    // The lock is taken only when GiveUIDs reports persons it gave a UID, so a plain export still
    // works on a book open elsewhere. The assignment inside the condition keeps the lock held
    // until the function returns.
    if (GiveUIDs(root) > 0 && !(lock = LockBook(book))) {
      document->Discard();  // given up unsaved: the running Folkroll owns the book
      return Fail(LockedMessage(book) + " (some persons need their UID written to it)");
    }
    try {
      if (out == "-") {
        StdoutSink sink;
        WriteBookVCards(root, version, sink);
        std::fflush(stdout);
      } else {
        detail::ReplaceFileWith(
            out, [&](detail::ByteSink& sink) { WriteBookVCards(root, version, sink); });
      }
    } catch (const std::system_error& error) {
      // Both ways of writing report I/O failures as system_error, rethrown naming the output, for
      // example "Cannot create file cards.vcf: No space left on device".
      throw BookError("Cannot create file " + out + ": " + error.code().message());
    }
    // The save happens only when the document was modified, as by the UIDs given above, and only
    // after the cards were written.
    if (document->Modified()) document->SaveToFile();
    return 0;
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}

int ImportVCardCommand(const std::string& in, const std::string& book) {
  QFile file(QFile::decodeName(in.c_str()));
  if (!file.open(QIODevice::ReadOnly))
    return Fail("Cannot open file " + in + ": " + file.errorString().toStdString());
  // The input is read whole before the lock is taken, so an unreadable file fails without the book
  // being touched.
  const QByteArray bytes = file.readAll();
  const std::unique_ptr<BookLock> lock = LockBook(book);
  if (!lock) return Fail(LockedMessage(book));
  std::unique_ptr<TXMLDocument> document;
  try {
    document = OpenBook(book);
    const VCardImportCounts counts = ImportVCards(
        GetFolkroll(*document), std::string_view(bytes.constData(), bytes.size()), Today());
    // One save after every card is in, so a card that fails midway leaves the file unchanged.
    document->SaveToFile();
    // With 2 added and 1 updated, this prints "Imported 3 persons: 2 new, 1 updated." on standard
    // error.
    std::cerr << "Imported " << counts.added + counts.updated
              << (counts.added + counts.updated == 1 ? " person: " : " persons: ") << counts.added
              << " new, " << counts.updated << " updated.\n";
    return 0;
  } catch (const std::exception& error) {
    // A failed import must not reach the book: the document goes without its automatic save.
    if (document) document->Discard();
    return Fail(in + ": " + error.what());
  }
}

std::optional<int> RunVCardCommandLine(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto has = [&args](std::string_view option) {
    for (const std::string& arg : args)
      if (arg == option) return true;
    return false;
  };
  if (!has("--export-vcard") && !has("--import-vcard")) return std::nullopt;

  QCoreApplication application(argc, argv);
  std::string command;
  std::vector<std::string> operands;
  VCardVersion version = VCardVersion::k40;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--export-vcard" || args[i] == "--import-vcard") {
      // Giving both options, or one option twice, fails.
      if (!command.empty()) return Fail("give one of --export-vcard and --import-vcard");
      command = args[i];
    } else if (args[i] == "--vcard-version") {
      if (i + 1 == args.size()) return Fail("--vcard-version needs 3.0 or 4.0");
      const std::string& value = args[++i];
      // Only "3.0" and "4.0" are accepted, and the version stays 4.0 without the option.
      if (value == "3.0") {
        version = VCardVersion::k30;
      } else if (value != "4.0") {
        return Fail("--vcard-version needs 3.0 or 4.0, not " + value);
      }
    } else {
      operands.push_back(args[i]);
    }
  }
  // Every other word is an operand, an unknown option included. "--export-vcard out.vcf book.xml"
  // gives out.vcf as OUT and book.xml as BOOK.
  if (operands.size() != 2)
    return Fail("usage: folkroll --export-vcard OUT BOOK [--vcard-version 3.0] | "
                "folkroll --import-vcard IN BOOK");
  if (command == "--export-vcard") return ExportVCardCommand(operands[0], operands[1], version);
  // The check at the start guarantees that one of the two options was seen, so anything but export
  // is import.
  return ImportVCardCommand(operands[0], operands[1]);
}

}  // namespace folkroll
