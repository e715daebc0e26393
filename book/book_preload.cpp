#include "book/book_preload.h"

#include <sys/stat.h>

#include <future>
#include <mutex>
#include <optional>

#include "book/book_reader.h"
#include "book/detail/document_tree.h"

namespace folkroll {

namespace {

// What tells a file's version apart: a save puts a new file in the book's place.
struct FileVersion {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  static std::optional<FileVersion> Of(const std::string& fileName) {
    struct stat status {};
    if (stat(fileName.c_str(), &status) != 0) return std::nullopt;
    return FileVersion{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
  }
  bool operator==(const FileVersion& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

struct ReadAhead {
  std::string fileName;
  std::optional<FileVersion> version;
  std::future<std::shared_ptr<detail::DocumentTree>> tree;
};

std::mutex readAheadMutex;
std::optional<ReadAhead> readAhead;

}  // namespace

void ReadBookFileAhead(const std::string& fileName) {
  const std::lock_guard<std::mutex> lock(readAheadMutex);
  readAhead.reset();
  std::optional<FileVersion> version = FileVersion::Of(fileName);
  // A file that is not there is left to the usual reading and its message.
  if (!version) return;
  readAhead = ReadAhead{fileName, version, std::async(std::launch::async, [fileName] {
                          auto tree = std::make_shared<detail::DocumentTree>();
                          detail::ReadBookFile(fileName, *tree);
                          tree->readFromFile = true;
                          return tree;
                        })};
}

namespace detail {

std::shared_ptr<DocumentTree> TakeTreeReadAhead(const std::string& fileName) {
  std::optional<ReadAhead> taken;
  {
    const std::lock_guard<std::mutex> lock(readAheadMutex);
    if (!readAhead || readAhead->fileName != fileName) return nullptr;
    taken = std::move(readAhead);
    readAhead.reset();
  }
  taken->tree.wait();
  // The version is compared after the reading: a file replaced while it was read is read again.
  if (FileVersion::Of(fileName) != taken->version) return nullptr;
  return taken->tree.get();
}

}  // namespace detail

}  // namespace folkroll
