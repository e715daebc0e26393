#pragma once

#include <string>

#include "book/folkroll_types.h"

namespace folkroll {

// The bytes of a book copy: the line <?xml version="1.0" encoding="UTF-8" ?>, then the root's XML
// text with every line break as CR LF, every line ended with CR LF, UTF-8 without byte order mark.
std::string BookCopyText(const IXMLFolkrollType& root);

// Writes BookCopyText to fileName, replacing it whole or not at all. Fails with
// "Cannot create file <fileName>" and leaves no copy behind.
void SaveBookCopy(const IXMLFolkrollType& root, const std::string& fileName);

}  // namespace folkroll
