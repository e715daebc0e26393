#include "book/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace folkroll::detail {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowErrno(int error) {
  throw std::system_error(error, std::generic_category());
}

// A symbolic link is followed, so the book it points at is replaced rather than the link.
fs::path TargetOf(const std::string& fileName) {
  fs::path target(fileName);
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    const fs::path resolved = fs::canonical(target, error);
    if (!error) return resolved;
  }
  return target;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The temporary file; removed again unless Keep() was called.
class TempFile {
 public:
  explicit TempFile(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    name_.assign(pattern.begin(), pattern.end());
    name_.push_back('\0');
    fd_ = mkstemp(name_.data());
    if (fd_ < 0) ThrowErrno(errno);
  }
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!kept_) unlink(name_.data());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  const char* name() const { return name_.data(); }
  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) ThrowErrno(errno);
  }
  void Keep() { kept_ = true; }

 private:
  std::vector<char> name_;
  int fd_ = -1;
  bool kept_ = false;
};

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Collects small pieces into large writes.
class FileSink : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kCapacity); }
  void Write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kCapacity) {
      Flush();
      if (bytes.size() >= kCapacity) {
        WriteAll(fd_, bytes);
        return;
      }
    }
    buffer_.append(bytes);
  }
  void Flush() {
    WriteAll(fd_, buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kCapacity = 1 << 20;
  int fd_;
  std::string buffer_;
};

// Makes the rename itself durable; file systems that cannot sync a folder are left as they are.
void SyncFolder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void ReplaceFile(const std::string& fileName, std::string_view bytes) {
  ReplaceFileWith(fileName, [bytes](ByteSink& sink) { sink.Write(bytes); });
}

void ReplaceFileWith(const std::string& fileName,
                     const std::function<void(ByteSink&)>& writeContents) {
  if (fileName.empty()) ThrowErrno(ENOENT);
  const fs::path target = TargetOf(fileName);
  TempFile temp(target);
  FileSink sink(temp.fd());
  writeContents(sink);
  sink.Flush();
  if (fsync(temp.fd()) != 0) ThrowErrno(errno);
  struct stat old {};
  const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  if (fchmod(temp.fd(), mode) != 0) ThrowErrno(errno);
  temp.Close();
  if (rename(temp.name(), target.c_str()) != 0) ThrowErrno(errno);
  temp.Keep();
  SyncFolder(target);
}

}  // namespace folkroll::detail
