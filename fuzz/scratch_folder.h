#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace folkroll::fuzz {

// A folder of this fuzzing process under the system's temporary folder (TMPDIR), emptied when the
// process starts and removed when it ends; the targets hand their inputs to the readers as files
// there, because the readers take file names.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The path of name in the folder.
  std::string File(std::string_view name) const;
  // Writes bytes to name, replacing it, and gives its path.
  std::string Write(std::string_view name, std::string_view bytes) const;

 private:
  std::string path_;
};

// The process's scratch folder.
const ScratchFolder& Scratch();

// The fuzzer's input as text.
inline std::string_view InputText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Ends the process with a finding that libFuzzer records with the input that caused it.
[[noreturn]] void Finding(std::string_view what);

}  // namespace folkroll::fuzz
