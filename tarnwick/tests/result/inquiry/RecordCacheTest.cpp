// The record cache of recent inquiries: at most 16 keys, the oldest stored
// going first; storing again under a key keeps its place; clearing empties
// it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "result/inquiry/record_cache.h"

namespace {

// A list of n empty records, told apart by its size.
std::shared_ptr<vqm::AddressRecordList> RecordListOf(std::size_t n) {
  auto list = std::make_shared<vqm::AddressRecordList>();
  for (std::size_t i = 0; i < n; ++i) list->push_back(std::make_shared<vqm::AddressRecord>());
  return list;
}

TEST(RecordCacheTest, TheCapacityIsSixteenOnceUsed) {
  RecordCache cache;
  EXPECT_EQ(cache.Capacity(), RecordCache::kCapacityUnset);
  EXPECT_EQ(cache.Get(1), nullptr);
  EXPECT_EQ(cache.Capacity(), 16u);
}

TEST(RecordCacheTest, SeventeenStoresDropTheFirstKey) {
  RecordCache cache;
  for (std::uint32_t key = 1; key <= 17; ++key) cache.Put(key, RecordListOf(key));
  EXPECT_EQ(cache.Size(), 16u);
  EXPECT_EQ(cache.Get(1), nullptr);
  for (std::uint32_t key = 2; key <= 17; ++key) {
    const auto list = cache.Get(key);
    ASSERT_NE(list, nullptr) << key;
    EXPECT_EQ(list->size(), key);
  }
}

TEST(RecordCacheTest, StoringAgainKeepsThePlaceAndTakesTheNewList) {
  RecordCache cache;
  cache.Put(1, RecordListOf(1));
  cache.Put(1, RecordListOf(5));
  ASSERT_NE(cache.Get(1), nullptr);
  EXPECT_EQ(cache.Get(1)->size(), 5u);
  // Key 1 is still the oldest: the seventeenth key pushes it out, and
  // neither it nor the 15 after it took a second place in the queue.
  for (std::uint32_t key = 2; key <= 16; ++key) cache.Put(key, RecordListOf(0));
  cache.Put(1, RecordListOf(2));
  EXPECT_EQ(cache.Size(), 16u);
  cache.Put(17, RecordListOf(0));
  EXPECT_EQ(cache.Get(1), nullptr);
  EXPECT_NE(cache.Get(2), nullptr);
  EXPECT_NE(cache.Get(17), nullptr);
}

TEST(RecordCacheTest, AHolderKeepsAListTheCacheDropped) {
  RecordCache cache;
  cache.Put(1, RecordListOf(3));
  const std::shared_ptr<vqm::AddressRecordList> held = cache.Get(1);
  cache.Clear();
  EXPECT_EQ(cache.Get(1), nullptr);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->size(), 3u);
}

TEST(RecordCacheTest, ClearingEmptiesEveryKeyAndKeepsTheCapacity) {
  RecordCache cache;
  for (std::uint32_t key = 1; key <= 20; ++key) cache.Put(key, RecordListOf(1));
  cache.Clear();
  EXPECT_EQ(cache.Size(), 0u);
  for (std::uint32_t key = 1; key <= 20; ++key) EXPECT_EQ(cache.Get(key), nullptr) << key;
  EXPECT_EQ(cache.Capacity(), 16u);
  // A cleared cache fills again from empty.
  for (std::uint32_t key = 21; key <= 36; ++key) cache.Put(key, RecordListOf(1));
  EXPECT_NE(cache.Get(21), nullptr);
}

TEST(RecordCacheTest, TheProcessCacheServesTheSharedEntryCalls) {
  const std::uint32_t key = 0xFFFF0001u;
  PutSharedCacheEntry(key, RecordListOf(4));
  ASSERT_NE(GetSharedCacheEntry(key), nullptr);
  EXPECT_EQ(GetSharedCacheEntry(key)->size(), 4u);
  ClearSharedCache();
  EXPECT_EQ(GetSharedCacheEntry(key), nullptr);
}

}  // namespace
