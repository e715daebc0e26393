/*
 * Runs a test body in a forked child and carries its report back through a pipe. The child runs
 * the body, reports a thrown std::exception and leaves with _exit(0), while the parent keeps only
 * the read end. Wait reads until the pipe closes, then reaps the child and keeps its status. The
 * destructor kills and reaps a child not yet waited for.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <system_error>

namespace folkroll::test {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

ChildProcess::ChildProcess(const Body& body) {
  int ends[2];
  // O_CLOEXEC keeps both pipe ends out of any program that is exec'd.
  if (pipe2(ends, O_CLOEXEC) != 0) Fail("pipe");
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  pid_ = fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0) {
    close(readEnd_);
    try {
      body(*this);
    } catch (const std::exception& error) {
      Report(std::string("exception: ") + error.what());
    }
    // No exit handlers or destructors of the parent's objects run in the copy.
    _exit(0);
  }
  // The parent closes its write end so that its reads see end of file once the child's copy
  // closes.
  close(writeEnd_);
  writeEnd_ = -1;
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (readEnd_ >= 0) close(readEnd_);
}

void ChildProcess::Report(const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = write(writeEnd_, data, left);
    if (written < 0 && errno == EINTR) continue;
    // On a write error or a zero write, the rest of the report is dropped.
    if (written <= 0) return;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

bool ChildProcess::WaitForReport() {
  char byte;
  for (;;) {
    const ssize_t count = read(readEnd_, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    received_ += byte;
    return true;
  }
}

void ChildProcess::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL);
}

std::string ChildProcess::Wait() {
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(readEnd_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    received_.append(buffer, static_cast<std::size_t>(count));
  }
  while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return received_;
}

bool EndedNormally(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool KilledBySigkill(int status) {
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace folkroll::test
