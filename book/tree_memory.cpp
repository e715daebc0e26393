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

// Where a region's blocks begin, after its bookkeeping.
constexpr std::size_t kRegionStart = 64;
static_assert(sizeof(Region) <= kRegionStart);

std::mutex regionMutex;
Region* current = nullptr;

std::size_t RoundUp(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

// A region of at least size bytes for blocks, aligned to huge pages, which the system is asked
// to back with them; null when the system has no memory to give. Its bookkeeping lies at its
// start, so that nothing of it is on the heap.
Region* NewRegion(std::size_t size) {
  const std::size_t total = RoundUp(kRegionStart + size, kHugePage);
  void* mapped = mmap(nullptr, total + kHugePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* start = static_cast<char*>(mapped);
  char* aligned = reinterpret_cast<char*>(
      RoundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
  if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
  const std::size_t tail = static_cast<std::size_t>(start + total + kHugePage - (aligned + total));
  if (tail > 0) munmap(aligned + total, tail);
  madvise(aligned, total, MADV_HUGEPAGE);
  return new (aligned) Region{aligned + kRegionStart, total - kRegionStart, 0, 0};
}

void DropRegion(Region* region) {
  munmap(region->base - kRegionStart, region->size + kRegionStart);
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
