#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace folkroll::test {

// A forked copy of the test process that runs one function and ends. What the function gives is
// passed back through a pipe, so that faults (resource limits, a kill) hit the child alone.
class ChildProcess {
 public:
  // The body writes its report with Report(); a body that throws reports "exception: <what>".
  using Body = std::function<void(ChildProcess& self)>;

  explicit ChildProcess(const Body& body);
  // Kills and reaps a child that is still running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // In the child: sends text to the parent.
  void Report(const std::string& text);
  // In the parent: waits until the child has reported at least one byte; false if it ended first.
  bool WaitForReport();
  // In the parent: SIGKILL.
  void Kill();
  // In the parent: waits for the end and gives everything reported.
  std::string Wait();
  // After Wait(): how the child ended, as waitpid() gave it.
  int Status() const { return status_; }

 private:
  pid_t pid_ = -1;
  int readEnd_ = -1;
  int writeEnd_ = -1;
  int status_ = 0;
  std::string received_;
};

// The exit status of a child that ran its body to the end.
bool EndedNormally(int status);
bool KilledBySigkill(int status);

}  // namespace folkroll::test
