/*
 * Turns SIGTERM and SIGINT into a call of the close function from the event loop. The handler only
 * writes one byte to a non-blocking pipe. A QSocketNotifier on the read end wakes the loop, and
 * OnSignal drains the pipe and then closes. The pipe is file-scope state that a handler can reach,
 * so one SignalClose at a time uses it.
 */
#include "app/signal_close.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace folkroll {

namespace {

// The pipe between the signal handler and the event loop: [0] read end, [1] write end.
int signalPipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGINT};

extern "C" void WriteSignalByte(int signal) {
  // write may change errno; restoring it leaves the interrupted code's errno as it was.
  const int savedErrno = errno;
  const char byte = static_cast<char>(signal);
  // A full pipe already holds a pending close; the byte may be dropped.
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

void SetHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes system calls interrupted by the signal resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

SignalClose::SignalClose(std::function<void()> closeWindow) : closeWindow_(std::move(closeWindow)) {
  // O_NONBLOCK keeps the handler from blocking on a full pipe and lets the drain loop stop when
  // the pipe is empty; O_CLOEXEC keeps both ends out of child processes.
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("Cannot create the signal pipe: ") + std::strerror(errno));
  }
  notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalClose::OnSignal);
  for (int signal : kSignals) SetHandler(signal, WriteSignalByte);
}

SignalClose::~SignalClose() {
  // The default handlers come back before the pipe closes, so a late signal never writes to a
  // closed descriptor.
  for (int signal : kSignals) SetHandler(signal, SIG_DFL);
  notifier_.reset();
  close(signalPipe[0]);
  close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
}

void SignalClose::OnSignal() {
  char bytes[16];
  // Reading stops once the non-blocking pipe is empty, so several signals that arrive together
  // cause one close.
  while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
  closeWindow_();
}

}  // namespace folkroll
