#pragma once

#include <cstddef>

namespace folkroll {

// Memory for parsed trees, taken from the system in large regions that it may back with huge
// pages: a large book's tree is hundreds of megabytes, and handing it out a small page at a time
// costs about as much as parsing it. A region goes back to the system when all its blocks are
// freed. Thread-safe.
void* AllocateTreeMemory(std::size_t size);
void FreeTreeMemory(void* block);

// Makes the XML engine take its memory from AllocateTreeMemory. Called once, at the start of the
// program, before any document exists.
void UseTreeMemoryForDocuments();

}  // namespace folkroll
