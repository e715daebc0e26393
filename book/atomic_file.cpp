#include "book/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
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

fs::path FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Whether path exists and the user may not write it. The superuser may write anything as far as
// the system goes, so for them the write bits decide: what its owner made read-only stays so.
// Anything else that is wrong with path is left for the write itself to report.
bool WriteProtected(const fs::path& path, int accessMode) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  if (access(path.c_str(), accessMode) != 0) return errno == EACCES || errno == EROFS;
  return geteuid() == 0 && (status.st_mode & 0222) == 0;
}

bool RefusesNewFiles(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// A temporary file named after baseName in folder; removed again unless Keep() was called.
class TempFile {
 public:
  TempFile(const fs::path& folder, const std::string& baseName) {
    const std::string pattern = (folder / ("." + baseName + ".XXXXXX")).string();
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

// Collects small pieces into large writes. On Linux the disk is given what is written as it goes,
// so that the flush at the end waits for the last stretch alone, not for the whole file.
class FileSink : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kCapacity); }
  void Write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kCapacity) {
      Flush();
      if (bytes.size() >= kCapacity) {
        WriteOut(bytes);
        return;
      }
    }
    buffer_.append(bytes);
  }
  void Flush() {
    WriteOut(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kCapacity = 1 << 20;

  void WriteOut(std::string_view bytes) {
    WriteAll(fd_, bytes);
    written_ += static_cast<off_t>(bytes.size());
#ifdef __linux__
    // Only a start: it waits for nothing, and a failure shows in the flush at the end.
    sync_file_range(fd_, handedToDisk_, written_ - handedToDisk_, SYNC_FILE_RANGE_WRITE);
    handedToDisk_ = written_;
#endif
  }

  int fd_;
  std::string buffer_;
  off_t written_ = 0;
  [[maybe_unused]] off_t handedToDisk_ = 0;
};

// Makes the rename itself durable; file systems that cannot sync a folder are left as they are.
void SyncFolder(const fs::path& target) {
  const int fd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes the whole content into the open temporary file and flushes it to disk.
void FillTemp(TempFile& temp, const std::function<void(ByteSink&)>& writeContents) {
  FileSink sink(temp.fd());
  writeContents(sink);
  sink.Flush();
  if (fsync(temp.fd()) != 0) ThrowErrno(errno);
}

// Copies the flushed temporary file over target in place, then flushes target.
void CopyOver(TempFile& temp, const fs::path& target) {
  const off_t size = lseek(temp.fd(), 0, SEEK_END);
  if (size < 0 || lseek(temp.fd(), 0, SEEK_SET) != 0) ThrowErrno(errno);
  const int out = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (out < 0) ThrowErrno(errno);
  try {
    std::vector<char> buffer(1 << 20);
    for (;;) {
      const ssize_t count = read(temp.fd(), buffer.data(), buffer.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) ThrowErrno(errno);
      if (count == 0) break;
      WriteAll(out, std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    }
    if (ftruncate(out, size) != 0 || fsync(out) != 0) ThrowErrno(errno);
  } catch (...) {
    close(out);
    throw;
  }
  if (close(out) != 0) ThrowErrno(errno);
}

// The book's folder takes no new file, but the book may be written: the complete new content
// goes to the scratch folder first, so that a failing copy still leaves it whole somewhere.
void ReplaceInPlace(const fs::path& target, const std::function<void(ByteSink&)>& writeContents) {
  const fs::path scratch(ScratchFolder());
  std::error_code ignored;
  fs::create_directories(scratch, ignored);
  TempFile temp(scratch, target.filename().string());
  FillTemp(temp, writeContents);
  try {
    CopyOver(temp, target);
  } catch (const std::system_error& error) {
    temp.Keep();
    throw KeptCopyError(error.code(), temp.name());
  }
}

std::string& ScratchFolderSetting() {
  static std::string folder = fs::temp_directory_path().string();
  return folder;
}

}  // namespace

void ReplaceFile(const std::string& fileName, std::string_view bytes) {
  ReplaceFileWith(fileName, [bytes](ByteSink& sink) { sink.Write(bytes); });
}

void ReplaceFileWith(const std::string& fileName,
                     const std::function<void(ByteSink&)>& writeContents) {
  if (fileName.empty()) ThrowErrno(ENOENT);
  const fs::path target = TargetOf(fileName);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && WriteProtected(target, W_OK)) ThrowErrno(EACCES);
  const fs::path folder = FolderOf(target);
  if (WriteProtected(folder, W_OK | X_OK)) {
    if (!exists) ThrowErrno(EACCES);
    ReplaceInPlace(target, writeContents);
    return;
  }
  std::unique_ptr<TempFile> temp;
  try {
    temp = std::make_unique<TempFile>(folder, target.filename().string());
  } catch (const std::system_error& error) {
    if (!exists || !RefusesNewFiles(error.code().value())) throw;
    ReplaceInPlace(target, writeContents);
    return;
  }
  FillTemp(*temp, writeContents);
  const mode_t mode = exists ? (old.st_mode & 07777) : NewFileMode();
  if (fchmod(temp->fd(), mode) != 0) ThrowErrno(errno);
  temp->Close();
  if (rename(temp->name(), target.c_str()) != 0) ThrowErrno(errno);
  temp->Keep();
  SyncFolder(target);
}

void WriteNewFile(const std::string& fileName,
                  const std::function<void(ByteSink&)>& writeContents) {
  const int fd = open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode());
  if (fd < 0) ThrowErrno(errno);
  try {
    FileSink sink(fd);
    writeContents(sink);
    sink.Flush();
    if (fsync(fd) != 0) ThrowErrno(errno);
  } catch (...) {
    close(fd);
    unlink(fileName.c_str());
    throw;
  }
  if (close(fd) != 0) ThrowErrno(errno);
}

std::string SaveFailureText(const std::string& fileName, const std::system_error& error) {
  std::string text = "Cannot save file " + fileName + ": " + error.code().message();
  if (const auto* kept = dynamic_cast<const KeptCopyError*>(&error)) {
    text += ". The complete new version is kept in " + kept->KeptCopy();
  }
  return text;
}

void SetScratchFolder(const std::string& folder) {
  ScratchFolderSetting() = folder;
}

const std::string& ScratchFolder() {
  return ScratchFolderSetting();
}

}  // namespace folkroll::detail
