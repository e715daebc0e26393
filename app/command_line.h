#pragma once

#include <QString>
#include <QStringList>

namespace folkroll {

// What the command line asks for. Parsing never touches a window system, so every answer that
// needs no window (help, version, a mistake, a headless command) comes without a display.
struct CommandLine {
  enum class Run {
    Window,   // the main window, on bookFile when one is given, else on the remembered book
    Help,     // print output, exit 0
    Version,  // print output, exit 0
    Mistake,  // print output on standard error, exit 2
  };

  Run run = Run::Window;
  // The BOOK argument as an absolute path; empty when none was given.
  QString bookFile;
  // What Help, Version and Mistake print.
  QString output;
};

// The exit status of a command line that the user got wrong.
inline constexpr int kCommandLineMistake = 2;

// Reads the program's arguments (the first one is the program itself). A QCoreApplication must
// exist: the help text names the program from it.
CommandLine ParseCommandLine(const QStringList& arguments);

// True when the command line is answered by the main window; false for a command that runs
// without one.
bool NeedsWindow(const CommandLine& command);

// Carries out a command that needs no window and gives the process's exit status.
int RunWithoutWindow(const CommandLine& command);

}  // namespace folkroll
