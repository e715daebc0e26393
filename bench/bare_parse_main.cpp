// A process that only parses a book file with the bare XML engine, with the book's own parse
// options, and says so: the floor of opening a book as the user sees it, a fresh process each
// time.
//
//   folkroll_bare_parse BOOK      prints "parsed <nodes> <peak kB>" once the tree is built
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "bench/floor.h"

namespace {

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

}  // namespace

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
    std::printf("parsed %ld %ld\n", nodes, PeakResidentKb());
    std::fflush(stdout);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "folkroll_bare_parse: %s\n", failure.what());
    return 1;
  }
  return 0;
}
