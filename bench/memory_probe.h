#pragma once

#include <QString>

namespace folkroll::bench {

// Memory is measured in a process of its own for each kind of opening, so that memory the
// allocator kept from earlier work cannot hide what an opening needs.

// How much memory opening a book took, in kilobytes: the peak resident size while opening above
// the resident size before it.
struct MemoryUse {
  long peakKb = 0;
};

// The child's side: "window" opens the book in the main window (the settings file naming it, the
// list filled and shown, the first address shown) after an empty window was built once; "parse"
// parses it with the bare XML engine. Prints the result on standard output.
int RunMemoryProbe(const QString& kind, const QString& bookPath);

// The parent's side: runs the benchmark program itself as the child and reads its answer.
MemoryUse ProbeMemory(const QString& kind, const QString& bookPath);

}  // namespace folkroll::bench
