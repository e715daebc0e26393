#pragma once

#include <string>
#include <vector>

namespace folkroll::bench {

// A program started afresh and timed until it says it is ready.
struct FirstLine {
  double ms = 0;                   // from the start of the process to its first line of output
  std::vector<std::string> words;  // that line, split at blanks
};

// Starts program with arguments in the working folder folder, its environment the benchmark's
// own with the assignments "NAME=value" of environment added, and waits for its first line on
// standard output (at most timeoutMs). The process is then killed unless it ended by itself: the
// figure is the start, not the teardown. Throws when it gives no line in time.
FirstLine TimeFirstLine(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& folder, const std::vector<std::string>& environment,
                        int timeoutMs);

}  // namespace folkroll::bench
