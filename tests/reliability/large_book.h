#pragma once

#include <string>

#include "book/folkroll_types.h"

namespace folkroll::test {

// The text of a book of persons persons, each with every field and one address holding every
// field, so that a change of every person touches the whole file.
std::string LargeBookText(int persons);

// Writes version into the title and into every person's comment, so that two versions of a book
// differ from the first person to the last.
void MarkVersion(const IXMLFolkrollType& book, char version);

}  // namespace folkroll::test
