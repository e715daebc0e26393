#pragma once

#include <string>

namespace folkroll::test {

// Notices every opening of one file from the moment it is constructed (Linux inotify), to prove
// that a hostile file did not make the program read another one.
class FileAccessWatch {
 public:
  explicit FileAccessWatch(const std::string& fileName);
  ~FileAccessWatch();
  FileAccessWatch(const FileAccessWatch&) = delete;
  FileAccessWatch& operator=(const FileAccessWatch&) = delete;

  // True when the file was opened or read since the watch began.
  bool Touched();

 private:
  int fd_ = -1;
  bool touched_ = false;
};

}  // namespace folkroll::test
