// Folkroll: a contact book kept in one XML file.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QStandardPaths>
#include <memory>

#include "app/command_line.h"
#include "app/first_paint_report.h"
#include "app/signal_close.h"
#include "app/sync_command.h"
#include "app/vcard_commands.h"
#include "book/book_preload.h"
#include "book/tree_memory.h"
#include "book/xml_document.h"
#include "help/about_box.h"
#include "help/form_doc.h"
#include "help/program_info.h"
#include "mainwindow/form_main.h"
#include "mainwindow/form_person.h"
#include "mainwindow/settings_file.h"
#include "platform/qt_dialogs.h"
#include "platform/regional_locale.h"

namespace {

// The names that decide the user's config folder and the desktop entry the windows belong to.
void NameTheProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("folkroll"));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(folkroll::kProgramVersion));
}

int RunWindow(int& argc, char** argv, const folkroll::CommandLine& command) {
  QApplication application(argc, argv);
  NameTheProgram();
  QGuiApplication::setDesktopFileName(QStringLiteral("org.folkroll.Folkroll"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.folkroll.Folkroll"),
                                               QIcon(QStringLiteral(":/folkroll/icon.png"))));
  // A book whose folder takes no new files is saved through the user's cache folder.
  folkroll::SetScratchFolder(
      QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
          .toStdString());
  folkroll::QtDialogs dialogs;
  folkroll::QtUrlOpener urlOpener;
  const folkroll::RegionalSettings regional = folkroll::RegionalSettingsFromLocale();

  // Creating the main window opens the book, reporting its own failures.
  auto FormMain =
      std::make_unique<folkroll::TFormMain>(dialogs, urlOpener, regional, command.bookFile);
  dialogs.SetParent(FormMain.get());
  // The secondary windows belong to the main window, which deletes them with itself.
  FormMain->SetFormPerson(new folkroll::TFormPerson(dialogs, FormMain.get()));
  FormMain->SetHelpWindows(new folkroll::TFormDoc(FormMain.get()),
                           new folkroll::TAboutBox(urlOpener, FormMain.get()));

  int result = 0;
  {
    folkroll::SignalClose signalClose([&FormMain] { FormMain->CloseUnattended(); });
    folkroll::ReportFirstPaint(*FormMain);
    FormMain->show();
    result = application.exec();
  }

  // The event loop can end without the window closing (the session ended under it): the book is
  // then closed as when nobody can answer, so nothing typed is lost.
  if (FormMain->isVisible()) FormMain->CloseUnattended();
  // The windows go while the application still runs.
  dialogs.SetParent(nullptr);
  FormMain.reset();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any document exists: every tree lives in that memory.
  folkroll::UseTreeMemoryForDocuments();
  // The headless vCard and sync commands run without a window system.
  if (const std::optional<int> status = folkroll::RunVCardCommandLine(argc, argv)) return *status;
  if (const std::optional<int> status = folkroll::RunSyncCommandLine(argc, argv)) return *status;
  folkroll::CommandLine command;
  {
    // The command line is read before any window system is touched, so what needs no window
    // (--help, --version, a mistake) works without a display too.
    QCoreApplication reader(argc, argv);
    NameTheProgram();
    command = folkroll::ParseCommandLine(QCoreApplication::arguments());
    if (!folkroll::NeedsWindow(command)) return folkroll::RunWithoutWindow(command);
    // The book is read while the window system starts; the window takes the tree when it opens
    // the same file.
    if (const std::optional<QString> book = folkroll::StartupBookFile(command.bookFile))
      folkroll::ReadBookFileAhead(QFile::encodeName(*book).toStdString());
  }
  return RunWindow(argc, argv, command);
}
