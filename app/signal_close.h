#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QWidget>
#include <memory>

namespace folkroll {

// Closes a window the normal way when the process receives SIGTERM or SIGINT, so that whatever
// closing it does (saving the book) runs as when the user closes it. The signal handler only
// writes a byte to a pipe; the window is closed from the event loop.
class SignalClose : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers for the one window; fails with a message when the pipe cannot be made.
  explicit SignalClose(QWidget& window);
  // Puts the default handlers back.
  ~SignalClose() override;

  SignalClose(const SignalClose&) = delete;
  SignalClose& operator=(const SignalClose&) = delete;

 private:
  void OnSignal();

  QWidget& window_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace folkroll
