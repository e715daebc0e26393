#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace folkroll {

// Runs the closing of the program's window when the process receives SIGTERM or SIGINT, so that
// whatever closing does (saving the book) runs from the event loop as when the user closes it.
// The signal handler only writes a byte to a pipe.
class SignalClose : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers, which run closeWindow; fails with a message when the pipe cannot be
  // made.
  explicit SignalClose(std::function<void()> closeWindow);
  // Puts the default handlers back.
  ~SignalClose() override;

  SignalClose(const SignalClose&) = delete;
  SignalClose& operator=(const SignalClose&) = delete;

 private:
  void OnSignal();

  std::function<void()> closeWindow_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace folkroll
