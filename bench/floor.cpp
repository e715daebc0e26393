/*
 * Measures the baseline costs: parsing a book with the book's parse options, saving a tree raw
 * into a freshly created file, and copying a file's bytes into a new one. BareSave and PlainCopy
 * share CreateFile, WriteAll and SyncAndClose, so both end with an fsync and count the time to
 * reach the disk. FdWriter gathers pugixml's serializer output into writes of up to 1 MiB. A
 * failed system call becomes a std::system_error carrying errno, and a failed parse becomes a
 * std::runtime_error with pugixml's description.
 */
#include "bench/floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "book/book_reader.h"

namespace folkroll::bench {

namespace {

// errno is read when the exception is built, so this must be called straight after the failing
// call.
[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// A new, empty file (an old one of that name is removed first, as Save writes a new file too).
int CreateFile(const std::string& path) {
  // The unlink's result is ignored, since a missing file is the usual case; any real problem
  // surfaces in the open that follows.
  unlink(path.c_str());
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create " + path);
  return fd;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // An interrupted write is retried, and a partial write only shortens the view, so the loop
      // ends only when every byte is out.
      if (errno == EINTR) continue;
      Fail("cannot write");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SyncAndClose(int fd) {
  if (fsync(fd) != 0 || close(fd) != 0) Fail("cannot flush");
}

// Collects the serializer's small pieces into large writes, as any careful save does.
class FdWriter : public pugi::xml_writer {
 public:
  explicit FdWriter(int fd) : fd_(fd) { buffer_.reserve(kCapacity); }
  void write(const void* data, std::size_t size) override {
    // A piece that would overflow the buffer flushes it first and is then appended whole, so one
    // piece larger than kCapacity still grows the buffer past it. For example, 1,048,000 buffered
    // bytes plus a 1,000-byte piece exceeds 1,048,576 and forces the write.
    if (buffer_.size() + size > kCapacity) Flush();
    buffer_.append(static_cast<const char*>(data), size);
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

}  // namespace

void BareParse(const std::string& path, pugi::xml_document& document) {
  const pugi::xml_parse_result result =
      document.load_file(path.c_str(), detail::kBookParseOptions, pugi::encoding_utf8);
  if (!result) throw std::runtime_error(path + ": " + result.description());
}

void BareSave(const pugi::xml_document& document, const std::string& path) {
  const int fd = CreateFile(path);
  FdWriter writer(fd);
  // The empty indent together with format_raw emits no whitespace, and format_no_declaration
  // leaves out the XML declaration.
  document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  // FdWriter has no destructor that writes, so without this call up to the last 1 MiB of the tree
  // would never reach the file.
  writer.Flush();
  SyncAndClose(fd);
}

void PlainCopy(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail("cannot open " + from);
  const int out = CreateFile(to);
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t count = read(in, buffer.data(), buffer.size());
    // A read of 0 bytes is end of file.
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read " + from);
    }
    WriteAll(out, std::string_view(buffer.data(), static_cast<std::size_t>(count)));
  }
  close(in);
  SyncAndClose(out);
}

}  // namespace folkroll::bench
