/*
 * Checks the size, alignment, failure and moves of LargeBlock, with sizes on both sides of
 * kHugeFrom, where blocks begin to be aligned to that same size. A block that holds no memory
 * tests false and has size 0, whether its allocation failed or it was moved from.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/large_block.h"

namespace {

using platform::LargeBlock;

// Every byte of the block holds what was written to it.
bool HoldsWrittenBytes(const LargeBlock& block) {
  // The pattern repeats only after 256 bytes, because 7 is odd, so neighbouring bytes differ.
  for (std::size_t n = 0; n < block.size(); ++n) block.get()[n] = static_cast<std::uint8_t>(n * 7 + 1);
  for (std::size_t n = 0; n < block.size(); ++n) {
    if (block.get()[n] != static_cast<std::uint8_t>(n * 7 + 1)) return false;
  }
  return true;
}

TEST(LargeBlockTest, SmallAndHugePageBlocksHoldTheirWholeSize) {
  constexpr std::size_t kHuge = LargeBlock::kHugeFrom;
  struct Case {
    std::size_t asked;
    std::size_t size;
  };
  // A request for 0 bytes still yields a block of 1, and 3 * kHuge + 5 shows that size() is not
  // rounded up to whole pages.
  const Case cases[] = {{0, 1}, {100, 100}, {kHuge - 1, kHuge - 1}, {kHuge, kHuge}, {3 * kHuge + 5, 3 * kHuge + 5}};
  for (const Case& c : cases) {
    const LargeBlock block(c.asked);
    ASSERT_TRUE(block) << c.asked;
    EXPECT_EQ(block.size(), c.size) << c.asked;
    EXPECT_TRUE(HoldsWrittenBytes(block)) << c.asked;
    // A huge page block begins on a huge page.
    if (c.asked >= kHuge) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % kHuge, 0u) << c.asked;
    }
  }
}

TEST(LargeBlockTest, ABlockNoMemoryHoldsIsNone) {
  const LargeBlock block(std::numeric_limits<std::size_t>::max());
  EXPECT_FALSE(block);
  EXPECT_EQ(block.get(), nullptr);
  EXPECT_EQ(block.size(), 0u);
}

TEST(LargeBlockTest, AMovedBlockKeepsItsBytesAndLeavesNone) {
  LargeBlock huge(LargeBlock::kHugeFrom + 1);
  ASSERT_TRUE(huge);
  std::memset(huge.get(), 0x5A, huge.size());
  std::uint8_t* const bytes = huge.get();
  LargeBlock taken(std::move(huge));
  EXPECT_FALSE(huge);
  EXPECT_EQ(huge.size(), 0u);
  EXPECT_EQ(taken.get(), bytes);
  // This is the last byte of the block, at index size() - 1.
  EXPECT_EQ(taken.get()[LargeBlock::kHugeFrom], 0x5A);
  LargeBlock small(16);
  // The target already owns 16 bytes, so this covers assignment over a live block.
  small = std::move(taken);
  EXPECT_FALSE(taken);
  EXPECT_EQ(small.get(), bytes);
  EXPECT_EQ(small.size(), LargeBlock::kHugeFrom + 1);
}

}  // namespace
