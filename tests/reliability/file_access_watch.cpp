/*
 * Watches one file through a non-blocking inotify descriptor and remembers whether any open or
 * access event arrived. Touched drains every pending event, then returns the flag, which stays
 * true once set.
 */
#include "file_access_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace folkroll::test {

FileAccessWatch::FileAccessWatch(const std::string& fileName) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0 || inotify_add_watch(fd_, fileName.c_str(), IN_OPEN | IN_ACCESS) < 0)
    throw std::system_error(errno, std::generic_category(), "inotify " + fileName);
}

FileAccessWatch::~FileAccessWatch() {
  if (fd_ >= 0) close(fd_);
}

bool FileAccessWatch::Touched() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd_, buffer, sizeof buffer);
    if (count > 0) {
      for (ssize_t at = 0; at < count;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & (IN_OPEN | IN_ACCESS)) touched_ = true;
        // Each event is followed by len bytes of name, so the next event starts after both.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    return touched_;
  }
}

}  // namespace folkroll::test
