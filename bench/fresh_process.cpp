/*
 * Times how long a freshly spawned program takes to print its first line of output. TimeFirstLine
 * builds argv and an environment (via ChildEnvironment and Pointers), spawns the program with its
 * standard output redirected into a pipe and its working folder changed, and then polls the pipe
 * against a deadline counted from just before the spawn. A Child object kills and reaps the
 * process on every way out of the function, whether after a line arrives or when it throws. The
 * text up to the first newline is split into words.
 */
#include "bench/fresh_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <system_error>

// environ is the POSIX global from which the benchmark's own environment is read.
extern char** environ;

namespace folkroll::bench {

namespace {

// The benchmark's environment with the given assignments taking the place of equal names.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& assignments) {
  std::vector<std::string> result;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    // An entry without '=' gets npos from find, so its whole text counts as the name.
    const std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // Any assignment with the same name drops the inherited entry, and the assignments are
    // appended afterwards. For example, an inherited LANG=C and an assignment LANG=de_DE.UTF-8
    // leave only the latter.
    for (const std::string& assignment : assignments)
      replaced = replaced || std::string_view(assignment).substr(0, assignment.find('=')) == name;
    if (!replaced) result.emplace_back(entry);
  }
  result.insert(result.end(), assignments.begin(), assignments.end());
  return result;
}

// The pointers point into the strings' own buffers, so texts must outlive the result and stay
// unchanged; the trailing null ends the array, as posix_spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Owns a child process: kills and reaps it unless it was reaped already.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  // The process is killed even if it already exited; the kill then does nothing harmful, and
  // waitpid, retried on EINTR, reaps it either way.
  ~Child() {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

 private:
  pid_t pid_;
};

}  // namespace

FirstLine TimeFirstLine(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& folder, const std::vector<std::string>& environment,
                        int timeoutMs) {
  int pipeEnds[2];
  // O_CLOEXEC keeps both ends out of the child; only the dup2'd copy on standard output survives
  // the exec, since dup2 does not carry the flag over.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = ChildEnvironment(environment);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envpPointers = Pointers(envp);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  // The clock starts before the spawn, so the figure includes process creation, and the timeout is
  // counted from here as well.
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(),
                                  envpPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write end at once; otherwise a child that exits without output would
  // never produce end of file on the read end.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    throw std::system_error(spawned, std::generic_category(), "cannot start " + program);
  }
  // From here on, every return or throw kills and reaps the child.
  const Child child(pid);

  std::string output;
  for (;;) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    pollfd readable{pipeEnds[0], POLLIN, 0};
    // The remaining time is clamped at 0: with timeoutMs 5000 and 5200 ms already waited, poll
    // returns at once.
    const int ready = poll(&readable, 1, static_cast<int>(std::max<long>(0, timeoutMs - waited)));
    if (ready < 0 && errno == EINTR) continue;
    char buffer[256];
    // A timeout (ready 0) or a poll error other than EINTR yields count 0, which falls into the
    // throw below; ready distinguishes the two messages.
    const ssize_t count = ready > 0 ? read(pipeEnds[0], buffer, sizeof buffer) : 0;
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      close(pipeEnds[0]);
      throw std::runtime_error(program + (ready == 0 ? " said nothing in time" : " ended silently"));
    }
    output.append(buffer, static_cast<std::size_t>(count));
    // Only the first newline matters; anything read after it in the same chunk is dropped when the
    // line is cut out.
    if (output.find('\n') != std::string::npos) break;
  }
  // The end time is taken before the pipe is closed and before the destructor tears the child
  // down.
  const auto end = std::chrono::steady_clock::now();
  close(pipeEnds[0]);

  FirstLine line;
  line.ms = std::chrono::duration<double, std::milli>(end - start).count();
  // A first line such as "ready 12 34" gives the words "ready", "12" and "34".
  std::istringstream words(output.substr(0, output.find('\n')));
  for (std::string word; words >> word;) line.words.push_back(word);
  return line;
}

}  // namespace folkroll::bench
