#pragma once

#include <QString>
#include <memory>
#include <string>

#include "book/regional_settings.h"
#include "mainwindow/form_main.h"
#include "mainwindow/form_person.h"
#include "tests/support/scripted_dialogs.h"

namespace folkroll::bench {

// The real main window and its person entry window, headless, as the program builds them at
// start-up, in a working folder of their own with a settings file; every question is answered
// from a script.
class WindowSession {
 public:
  // Makes folder the working folder for the session's lifetime. The settings file names bookPath;
  // without one there is no settings file.
  WindowSession(const QString& folder, const QString& bookPath);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  void SetBook(const QString& bookPath);

  // Builds the windows (the main window opens the book named in the settings file), shows the
  // main window and lets it lay out and paint.
  void Open();
  // Closes the windows; the main window saves a changed book.
  void Close();

  TFormMain& Window() const { return *window_; }
  TFormPerson& PersonForm() const { return *formPerson_; }
  test::ScriptedDialogs& Dialogs() { return dialogs_; }

  // Runs the events the last command left behind (layout, painting).
  static void Settle();

  // Throws when the last command asked a question the script did not answer, left an answer
  // unused or showed an error; a message is allowed only when expectMessage is set. Forgets what
  // the dialogs recorded.
  void Check(const std::string& command, bool expectMessage = false);

 private:
  QString oldCurrent_;
  test::ScriptedDialogs dialogs_;
  test::RecordingUrlOpener urlOpener_;
  RegionalSettings regional_;
  std::unique_ptr<TFormMain> window_;
  std::unique_ptr<TFormPerson> formPerson_;
};

}  // namespace folkroll::bench
