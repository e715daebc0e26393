#pragma once

#include <memory>
#include <string>

namespace folkroll {

// Starts reading the book file fileName on a thread of its own, so that reading it and the rest
// of the program's start overlap. The next document that opens fileName takes the tree read
// ahead instead of reading the file again, as long as the file has not changed meanwhile.
void ReadBookFileAhead(const std::string& fileName);

namespace detail {

struct DocumentTree;

// The tree read ahead for fileName, waited for; null when none was read ahead for that name or
// the file changed since. A failure to read it is thrown as reading the file now would throw it.
// What was read ahead is taken once.
std::shared_ptr<DocumentTree> TakeTreeReadAhead(const std::string& fileName);

}  // namespace detail

}  // namespace folkroll
