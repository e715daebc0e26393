#include "book/tree_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <pugixml.hpp>

namespace folkroll {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kRegionSize = std::size_t{64} << 20;
// A block this large gets a region of its own: the file a book is parsed in, a huge text.
constexpr std::size_t kOwnRegionFrom = kRegionSize / 4;

struct Region {
  char* base = nullptr;
  std::size_t size = 0;
  std::size_t used = 0;
  std::size_t live = 0;  // blocks handed out and not yet freed
};

// Before every block: the region it lies in. Its size keeps blocks aligned as malloc's are.
struct alignas(16) Header {
  Region* region;
};

std::mutex regionMutex;
Region* current = nullptr;

std::size_t RoundUp(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

// A region of at least size bytes, aligned to huge pages, which the system is asked to back
// with them; null when the system has no memory to give.
Region* NewRegion(std::size_t size) {
  size = RoundUp(size, kHugePage);
  void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* start = static_cast<char*>(mapped);
  char* aligned = reinterpret_cast<char*>(
      RoundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
  if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
  const std::size_t tail = static_cast<std::size_t>(start + size + kHugePage - (aligned + size));
  if (tail > 0) munmap(aligned + size, tail);
  madvise(aligned, size, MADV_HUGEPAGE);
  auto* region = new (std::nothrow) Region{aligned, size, 0, 0};
  if (region == nullptr) munmap(aligned, size);
  return region;
}

void DropRegion(Region* region) {
  munmap(region->base, region->size);
  delete region;
}

}  // namespace

void* AllocateTreeMemory(std::size_t size) {
  const std::size_t need = sizeof(Header) + RoundUp(size, alignof(Header));
  const std::lock_guard<std::mutex> lock(regionMutex);
  Region* region = nullptr;
  if (need >= kOwnRegionFrom) {
    region = NewRegion(need);
  } else {
    if (current == nullptr || current->used + need > current->size) {
      // A region all of whose blocks were freed is used again from its start.
      if (current != nullptr && current->live == 0) {
        current->used = 0;
      } else {
        Region* fresh = NewRegion(kRegionSize);
        if (fresh == nullptr) return nullptr;
        // The region given up goes back once its last block is freed.
        current = fresh;
      }
    }
    region = current;
  }
  if (region == nullptr) return nullptr;
  auto* header = reinterpret_cast<Header*>(region->base + region->used);
  region->used += need;
  ++region->live;
  header->region = region;
  return header + 1;
}

void FreeTreeMemory(void* block) {
  if (block == nullptr) return;
  Region* region = (static_cast<Header*>(block) - 1)->region;
  const std::lock_guard<std::mutex> lock(regionMutex);
  if (--region->live == 0 && region != current) DropRegion(region);
}

void UseTreeMemoryForDocuments() {
  pugi::set_memory_management_functions(AllocateTreeMemory, FreeTreeMemory);
}

}  // namespace folkroll
