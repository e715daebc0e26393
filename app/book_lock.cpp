#include "app/book_lock.h"

namespace folkroll {

// The window takes no lock on its book yet, so there is nothing to find held.
bool TryLockBook(const std::string&) {
  return true;
}

}  // namespace folkroll
