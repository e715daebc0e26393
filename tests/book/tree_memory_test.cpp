// The memory parsed trees live in: blocks of every size the XML engine asks for, aligned as
// malloc's, holding what is written to them while other blocks come and go.
#include "book/tree_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace folkroll {
namespace {

struct Block {
  unsigned char* data;
  std::size_t size;
  unsigned char fill;
};

TEST(TreeMemory, BlocksKeepTheirBytesWhileOthersAreFreedAndMade) {
  std::mt19937 random(7);
  // Small nodes, the engine's pages, a long text, a whole book file of its own region.
  const std::vector<std::size_t> sizes{1, 24, 100, 32 * 1024 + 40, 3 << 20, 20 << 20};
  std::vector<Block> blocks;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 200; ++i) {
      const std::size_t size = sizes[random() % (i % 50 == 0 ? sizes.size() : 4)];
      auto* data = static_cast<unsigned char*>(AllocateTreeMemory(size));
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 16, 0U);
      const auto fill = static_cast<unsigned char>(random());
      std::memset(data, fill, size);
      blocks.push_back({data, size, fill});
    }
    std::shuffle(blocks.begin(), blocks.end(), random);
    // Half go; the others must be untouched by everything made since.
    for (std::size_t i = 0; i < blocks.size() / 2; ++i) FreeTreeMemory(blocks[i].data);
    blocks.erase(blocks.begin(), blocks.begin() + static_cast<long>(blocks.size() / 2));
    for (const Block& block : blocks) {
      ASSERT_EQ(block.data[0], block.fill);
      ASSERT_EQ(block.data[block.size - 1], block.fill);
    }
  }
  for (const Block& block : blocks) FreeTreeMemory(block.data);
  FreeTreeMemory(nullptr);
}

}  // namespace
}  // namespace folkroll
