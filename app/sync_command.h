#pragma once

#include <optional>
#include <string>

namespace folkroll {

// folkroll --sync BOOK [--server URL] [--user NAME]: syncs the book with its account without a
// window or a display. --server and --user set or change the account first (saved to the book
// whatever the sync does). Prints the summary on standard output and gives 0, or the reason on
// standard error and 1; a failed sync leaves the book as it was.
int SyncCommand(const std::string& book, const std::optional<std::string>& server,
                const std::optional<std::string>& user);

// When argv asks for --sync, runs it under a QCoreApplication of its own and gives the exit
// status; nothing otherwise.
std::optional<int> RunSyncCommandLine(int argc, char** argv);

}  // namespace folkroll
