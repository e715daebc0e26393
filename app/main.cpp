// Folkroll: a contact book kept in one XML file.
#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <memory>

#include "app/signal_close.h"
#include "book/xml_document.h"
#include "app/vcard_commands.h"
#include "help/about_box.h"
#include "help/form_doc.h"
#include "mainwindow/form_main.h"
#include "mainwindow/form_person.h"
#include "platform/qt_dialogs.h"
#include "platform/regional_locale.h"

int main(int argc, char** argv) {
  // The headless vCard commands run without a window system, before any QApplication.
  if (const std::optional<int> status = folkroll::RunVCardCommandLine(argc, argv)) return *status;

  QApplication application(argc, argv);
  // A book whose folder takes no new files is saved through the user's cache folder.
  folkroll::SetScratchFolder(
      QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
          .toStdString());
  folkroll::QtDialogs dialogs;
  folkroll::QtUrlOpener urlOpener;
  const folkroll::RegionalSettings regional = folkroll::RegionalSettingsFromLocale();

  // Creating the main window opens the last book, reporting its own failures.
  auto FormMain = std::make_unique<folkroll::TFormMain>(dialogs, urlOpener, regional);
  dialogs.SetParent(FormMain.get());
  auto FormPerson = std::make_unique<folkroll::TFormPerson>(dialogs, FormMain.get());
  auto FormDoc = std::make_unique<folkroll::TFormDoc>(FormMain.get());
  auto AboutBox = std::make_unique<folkroll::TAboutBox>(urlOpener, FormMain.get());
  FormMain->SetFormPerson(FormPerson.get());
  FormMain->SetHelpWindows(FormDoc.get(), AboutBox.get());

  int result = 0;
  {
    folkroll::SignalClose signalClose([&FormMain] { FormMain->CloseUnattended(); });
    FormMain->show();
    result = application.exec();
  }

  // The main window goes while the application still runs, so the book's automatic save, and a
  // message about its failure, can still show.
  dialogs.SetParent(nullptr);
  AboutBox.reset();
  FormDoc.reset();
  FormPerson.reset();
  FormMain.reset();
  return result;
}
