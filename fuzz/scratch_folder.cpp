/*
 * Gives each fuzzing process its own folder under the system's temporary folder, named with the
 * process id, so that parallel processes do not share files. Scratch holds one folder as a
 * function-local static, made on first call and removed at process exit. Write replaces a file's
 * bytes and throws when they cannot be written, and Finding reports and aborts.
 */
#include "fuzz/scratch_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace folkroll::fuzz {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  const fs::path path = fs::temp_directory_path() / ("folkroll-fuzz-" + std::to_string(getpid()));
  // A folder left by an earlier process with the same id is cleared first.
  fs::remove_all(path);
  fs::create_directories(path);
  path_ = path.string();
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ScratchFolder::File(std::string_view name) const {
  return (fs::path(path_) / name).string();
}

std::string ScratchFolder::Write(std::string_view name, std::string_view bytes) const {
  const std::string file = File(name);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream is checked after close, so a failed final flush is caught as well as a failed
  // write.
  if (!out) throw std::runtime_error("cannot write the fuzzer's input to " + file);
  return file;
}

const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

void Finding(std::string_view what) {
  // The %.*s form prints exactly the view's length, since a string_view need not end in a NUL.
  std::fprintf(stderr, "FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace folkroll::fuzz
