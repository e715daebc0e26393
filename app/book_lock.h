#pragma once

#include <string>

namespace folkroll {

// Takes the lock that tells a running Folkroll and the headless commands apart from each other for
// the book at path, held until the process ends; false when another process holds it.
bool TryLockBook(const std::string& path);

}  // namespace folkroll
