// A process that only parses a book file with the bare XML engine, with the book's own parse
// options, and says so: the floor of opening a book as the user sees it, a fresh process each
// time.
//
//   folkroll_bare_parse BOOK      prints "parsed <nodes> <peak kB>" once the tree is built
#include <cstdio>
#include <exception>

#include "bench/floor.h"
#include "platform/process_memory.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: folkroll_bare_parse BOOK\n");
    return 2;
  }
  try {
    pugi::xml_document document;
    folkroll::bench::BareParse(argv[1], document);
    // The root's children, so that the tree is seen to be there.
    long nodes = 0;
    for (pugi::xml_node child = document.document_element().first_child(); child;
         child = child.next_sibling())
      ++nodes;
    std::printf("parsed %ld %ld\n", nodes, folkroll::PeakResidentKb());
    std::fflush(stdout);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "folkroll_bare_parse: %s\n", failure.what());
    return 1;
  }
  return 0;
}
