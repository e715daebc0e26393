/*
 * Implements the book tests' helpers: temporary folders, whole-file byte reads and writes, fixture
 * loading, and capturing the text of a thrown BookError.
 */
#include "book_test_support.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "book/book_error.h"

namespace folkroll::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // The process id plus a counter shared by all instances keep folder names apart across processes
  // and within one run. Any leftover folder with the same name is removed first.
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("folkroll-book-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Owner rights are added back first so that folders a test made read-only can still be emptied.
  // Errors are ignored so the destructor never throws.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string TempFolder::File(std::string_view name) const {
  return (path_ / name).string();
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string FixtureBytes(std::string_view name) {
  return ReadBytes(fs::path(FOLKROLL_TEST_DATA) / name);
}

// Only BookError is caught; any other exception passes on to the test.
std::string FailureText(const std::function<void()>& action) {
  try {
    action();
  } catch (const BookError& error) {
    return error.what();
  }
  return "<no failure>";
}

}  // namespace folkroll::test
