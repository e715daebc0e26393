#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "book/byte_sink.h"

namespace folkroll::detail {

// A save that could not copy its complete new content over the file: the content is kept whole
// in keptCopy, in the scratch folder.
class KeptCopyError : public std::system_error {
 public:
  KeptCopyError(std::error_code code, std::string keptCopy)
      : std::system_error(code), keptCopy_(std::move(keptCopy)) {}
  const std::string& KeptCopy() const { return keptCopy_; }

 private:
  std::string keptCopy_;
};

// Replaces the file's contents whole or not at all: writes a temporary file in the same folder,
// flushes it to disk, gives it the permission bits of the file it replaces and renames it over that
// file (a symbolic link's target is replaced, the link stays). On failure throws std::system_error
// with the system's reason; the old file is untouched and no temporary file is left behind.
// A file its owner has made read-only is never replaced: that fails with EACCES before anything is
// written, for the superuser too, who the system itself would let through. When the folder refuses
// new files but the file itself may be written, the new content goes to a temporary file in the
// scratch folder first and is then copied over the file in place; when that copy fails,
// KeptCopyError names the temporary file, which is kept.
void ReplaceFile(const std::string& fileName, std::string_view bytes);

// ReplaceFile with the new contents handed by writeContents to the sink piece by piece, straight
// into the temporary file: a large book is never held in memory a second time. Whatever
// writeContents throws is passed on, with the old file untouched and no temporary file left.
void ReplaceFileWith(const std::string& fileName,
                     const std::function<void(ByteSink&)>& writeContents);

// "Cannot save file <fileName>: <the system's reason>", naming the kept copy where there is one.
std::string SaveFailureText(const std::string& fileName, const std::system_error& error);

// Writes a new file that must not exist yet, flushed to disk; used for copies kept aside.
void WriteNewFile(const std::string& fileName, const std::function<void(ByteSink&)>& writeContents);

// The folder for temporary files when a book's own folder refuses them; the system's temporary
// folder until set. The program sets the user's cache folder.
void SetScratchFolder(const std::string& folder);
const std::string& ScratchFolder();

}  // namespace folkroll::detail
