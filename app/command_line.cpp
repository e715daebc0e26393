/*
 * Turns the program's arguments into a CommandLine that says whether the main window runs or a
 * text is printed. ParseCommandLine builds a QCommandLineParser that also lists the headless
 * options, so that help shows them. It then decides in a fixed order: a parse error, help,
 * version, account options given without --sync, and finally the BOOK argument. The caller asks
 * NeedsWindow first, and hands only a command that needs no window to RunWithoutWindow, which
 * prints and gives the exit status.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "help/program_info.h"

namespace folkroll {

namespace {

// Builds the two-line error in the usual shape. Program "folkroll" with reason "No such book:
// x.xml" gives "folkroll: No such book: x.xml\nTry 'folkroll --help' for more information.\n".
CommandLine Mistake(const QString& program, const QString& reason) {
  CommandLine command;
  command.run = CommandLine::Run::Mistake;
  command.output = program + QStringLiteral(": ") + reason + QStringLiteral("\nTry '") + program +
                   QStringLiteral(" --help' for more information.\n");
  return command;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  // Only the file name of the first argument is used, so "/usr/bin/folkroll" shows as "folkroll"
  // in messages; an empty list falls back to that name.
  const QString program =
      arguments.isEmpty() ? QStringLiteral("folkroll") : QFileInfo(arguments.first()).fileName();
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Folkroll keeps a contact book in one XML file. Without BOOK it opens the "
                     "book opened last."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  // Run by their own reader before this one, listed here so that --help tells of them.
  parser.addOption({QStringLiteral("export-vcard"),
                    QStringLiteral("Write every person of BOOK as vCard to OUT (- for standard "
                                   "output), without a window."),
                    QStringLiteral("OUT")});
  parser.addOption({QStringLiteral("vcard-version"),
                    QStringLiteral("With --export-vcard: 4.0 (the default) or 3.0."),
                    QStringLiteral("VERSION")});
  parser.addOption({QStringLiteral("import-vcard"),
                    QStringLiteral("Add or update the persons of the vCard file IN in BOOK, without "
                                   "a window."),
                    QStringLiteral("IN")});
  parser.addOption({QStringLiteral("sync"),
                    QStringLiteral("Sync BOOK with its CardDAV address book, without a window; the "
                                   "password comes from the keyring or FOLKROLL_CARDDAV_PASSWORD.")});
  parser.addOption({QStringLiteral("server"),
                    QStringLiteral("With --sync: set the account's server (its root, or an "
                                   "address book's own URL) first."),
                    QStringLiteral("URL")});
  parser.addOption({QStringLiteral("user"),
                    QStringLiteral("With --sync: set the account's user name first."),
                    QStringLiteral("NAME")});
  parser.addPositionalArgument(
      QStringLiteral("BOOK"),
      QStringLiteral("The book file to open this time; the book opened next time stays the same."),
      QStringLiteral("[BOOK]"));

  // parse(), unlike process(), prints nothing and exits nowhere by itself, so unknown options,
  // missing values, help and version are all turned into output here and below.
  if (!parser.parse(arguments)) return Mistake(program, parser.errorText());

  CommandLine command;
  // --help-all, which the parser adds, shows the same: the window system's own options are not
  // ours to explain.
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    command.run = CommandLine::Run::Help;
    command.output = parser.helpText();
    return command;
  }
  if (parser.isSet(version)) {
    command.run = CommandLine::Run::Version;
    // The program name and version joined by one space, ended by a newline.
    command.output = QString::fromUtf8(kProgramName) + u' ' + QString::fromUtf8(kProgramVersion) +
                     u'\n';
    return command;
  }

  // Without --sync (which its own reader runs first) the account options have nothing to set.
  for (const char* option : {"server", "user"}) {
    // For example "folkroll --user ann" gives the reason "--user goes with --sync" and exit status
    // 2.
    if (parser.isSet(QString::fromLatin1(option)))
      return Mistake(program, QStringLiteral("--%1 goes with --sync").arg(QLatin1String(option)));
  }

  const QStringList books = parser.positionalArguments();
  if (books.size() > 1) {
    // Two books such as "a.xml b.xml" give "One book at a time: a.xml b.xml".
    return Mistake(program, QStringLiteral("One book at a time: ") + books.join(u' '));
  }
  if (books.size() == 1) {
    const QFileInfo book(books.first());
    // The path is checked before any window system starts, so a wrong BOOK ends with status 2
    // instead of opening a window.
    if (!book.exists()) return Mistake(program, QStringLiteral("No such book: ") + books.first());
    if (book.isDir()) {
      return Mistake(program, books.first() + QStringLiteral(" is a folder, not a book file"));
    }
    // Resolved against the current folder now, so the window gets a path that no later change of
    // folder alters.
    command.bookFile = book.absoluteFilePath();
  }
  // Anything that reached this point keeps run at its Window default.
  return command;
}

bool NeedsWindow(const CommandLine& command) {
  return command.run == CommandLine::Run::Window;
}

int RunWithoutWindow(const CommandLine& command) {
  // A Window command is not expected here; if one arrives, nothing is printed and the status is 0.
  switch (command.run) {
    case CommandLine::Run::Help:
    case CommandLine::Run::Version:
      // toLocal8Bit converts the text to the encoding of the locale before it is written.
      std::fputs(command.output.toLocal8Bit().constData(), stdout);
      return 0;
    case CommandLine::Run::Mistake:
      std::fputs(command.output.toLocal8Bit().constData(), stderr);
      return kCommandLineMistake;
    case CommandLine::Run::Window:
      break;
  }
  return 0;
}

}  // namespace folkroll
