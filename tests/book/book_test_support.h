#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace folkroll::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of a file in the folder, as the book layer takes file names.
  std::string File(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
// A fixture from the tests' data folder.
std::string FixtureBytes(std::string_view name);

// The text of the BookError that action throws, or "<no failure>".
std::string FailureText(const std::function<void()>& action);

}  // namespace folkroll::test
