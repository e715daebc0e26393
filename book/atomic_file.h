#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "book/byte_sink.h"

namespace folkroll::detail {

// Replaces the file's contents whole or not at all: writes a temporary file in the same folder,
// flushes it to disk, gives it the permission bits of the file it replaces and renames it over that
// file (a symbolic link's target is replaced, the link stays). On failure throws std::system_error
// with the system's reason; the old file is untouched and no temporary file is left behind.
void ReplaceFile(const std::string& fileName, std::string_view bytes);

// ReplaceFile with the new contents handed by writeContents to the sink piece by piece, straight
// into the temporary file: a large book is never held in memory a second time. Whatever
// writeContents throws is passed on, with the old file untouched and no temporary file left.
void ReplaceFileWith(const std::string& fileName,
                     const std::function<void(ByteSink&)>& writeContents);

}  // namespace folkroll::detail
