#pragma once

#include <pugixml.hpp>

#include <string>

namespace folkroll::bench {

// What the XML engine and the file system alone cost: the floor the program's commands are
// measured against.

// Parses the file with the book's own parse options, as the program does.
void BareParse(const std::string& path, pugi::xml_document& document);

// Writes the whole tree raw, as Save does, into a new file and flushes it to disk (fsync).
void BareSave(const pugi::xml_document& document, const std::string& path);

// Copies the file's bytes into a new file and flushes it to disk (fsync).
void PlainCopy(const std::string& from, const std::string& to);

}  // namespace folkroll::bench
